/*
 * Shows the player's options as rows of text and edits them in place. The option handlers change
 * the shared GameOptions::current() and end in commit(), which announces, saves and redraws.
 * Rebinding is a small state machine: Rebind puts a row in waiting_ and turns input capture on,
 * onUpdate polls keys and then pad buttons, takeKey or takePad stores an accepted input, and
 * stopWaiting ends the capture. refresh() rebuilds actions_ from `shipped` and the saved remaps,
 * so `shipped` must be filled for the rows to be right.
 */
#include "frontend/OptionsMenu.h"

#include <cmath>

#include "platform/application/GameOptions.h"
#include "platform/input/GamePad.h"
#include "platform/input/Input.h"

namespace ts {
namespace {

// Rounds to the nearest whole number, so a float just under its step, such as 0.699999, shows as
// 70% where a plain cast would give 69%.
std::string percent(float v) {
    return std::to_string(static_cast<int>(std::lround(v * 100.0f))) + "%";
}

const char* onOff(bool on) {
    return on ? "On" : "Off";
}

std::string keysText(const std::vector<Key>& keys) {
    std::string s;
    for (Key k : keys) s += (s.empty() ? "" : ", ") + Input::keyLabel(k);
    return s.empty() ? "-" : s;
}

std::string padText(const std::vector<PadInput>& pad) {
    std::string s;
    for (const auto& p : pad) s += (s.empty() ? "" : ", ") + p.name();
    return s.empty() ? "-" : s;
}

// The new input in place of the row's first one; its other inputs (the arrow keys beside W A S D)
// stay, none twice.
template <class T, class Name>
std::vector<std::string> withFirst(const T& first, const std::vector<T>& now, Name name) {
    std::vector<std::string> out{name(first)};
    for (std::size_t i = 1; i < now.size(); ++i)
        if (!(now[i] == first)) out.push_back(name(now[i]));
    return out;
}

}  // namespace

void OptionsMenu::onCreate() {
    refresh();
}

// Ends a pending rebind, so that input capture does not outlast the menu.
void OptionsMenu::onDisable() {
    stopWaiting();
}

void OptionsMenu::Open() {
    if (GameObject* s = screen.get()) s->setActive(true);
    ShowGeneral();
}

void OptionsMenu::Close() {
    stopWaiting();
    if (GameObject* s = screen.get()) s->setActive(false);
}

void OptionsMenu::ShowGeneral() {
    stopWaiting();
    if (generalPage) generalPage->setActive(true);
    if (controlsPage) controlsPage->setActive(false);
    refresh();
}

void OptionsMenu::ShowControls() {
    if (generalPage) generalPage->setActive(false);
    if (controlsPage) controlsPage->setActive(true);
    refresh();
}

// `which` is 0 for master, 1 for music and anything else for effects. A step up from 0.72 makes
// 0.82, which rounds to 0.8; a step down from 0 makes -0.1 and is clamped back to 0.
void OptionsMenu::stepVolume(int which, float step) {
    GameOptions& o = GameOptions::current();
    float& v = which == 0 ? o.masterVolume : which == 1 ? o.musicVolume : o.effectsVolume;
    // Whole steps, so ten presses down from any value reach silence exactly.
    v = std::clamp(std::round((v + step) * 10.0f) / 10.0f, 0.0f, 1.0f);
    commit();
}

void OptionsMenu::ToggleFullscreen() {
    GameOptions::current().fullscreen = !GameOptions::current().fullscreen;
    commit();
}

// Steps through kSizes and wraps round: 2560 x 1440 at index 3 goes to (3 + 1) % 4 = 0. A current
// size that is not in the list matches nothing, so `next` stays 0 and 1280 x 720 is chosen.
void OptionsMenu::NextSize() {
    GameOptions& o = GameOptions::current();
    std::size_t next = 0;
    for (std::size_t i = 0; i < std::size(kSizes); ++i)
        if (kSizes[i].width == o.width && kSizes[i].height == o.height) next = (i + 1) % std::size(kSizes);
    o.width = kSizes[next].width;
    o.height = kSizes[next].height;
    commit();
}

void OptionsMenu::ToggleVsync() {
    GameOptions::current().vsync = !GameOptions::current().vsync;
    commit();
}

void OptionsMenu::ToggleFps() {
    GameOptions::current().showFps = !GameOptions::current().showFps;
    commit();
}

void OptionsMenu::TogglePauseOnFocusLoss() {
    GameOptions::current().pauseOnFocusLoss = !GameOptions::current().pauseOnFocusLoss;
    commit();
}

void OptionsMenu::ResetDefaults() {
    // The wait ends first, or the redraw in commit() would still show a row as waiting.
    stopWaiting();
    // Replaces the whole object, so the key and pad remaps go as well as the switches and volumes.
    GameOptions::current() = GameOptions{};
    commit();
    if (message) message->text = "Every option is back to its default.";
}

void OptionsMenu::Rebind(int row) {
    // Rows index actions_ as refresh() last built it; a number outside it is ignored.
    if (row < 0 || row >= static_cast<int>(actions_.size())) return;
    waiting_ = row;
    padWasHeld_ = true;  // the pad button that pressed this row is not the answer
    InputBindings::setCapturing(true);
    if (message)
        message->text = "Press a key or a controller button for " +
                        actions_[static_cast<std::size_t>(row)].label + " (Escape: keep it as it is)";
    refresh();
}

void OptionsMenu::onUpdate() {
    if (waiting_ < 0) return;
    // Escape is handled before the scan, so it cancels the wait and is not offered as a binding.
    if (Input::getKeyDown(Key::Escape)) {
        stopWaiting();
        if (message) message->text = "";
        refresh();
        return;
    }
    for (int k = static_cast<int>(Key::Unknown) + 1; k < static_cast<int>(Key::Count); ++k) {
        Key key = static_cast<Key>(k);
        // A refused key leaves the row waiting, and the scan goes on to other keys pressed in the
        // same frame.
        if (key != Key::Escape && Input::getKeyDown(key) && takeKey(key)) return;
    }
    bool anyHeld = false;
    for (int b = 0; b < static_cast<int>(PadButton::Count); ++b) {
        auto button = static_cast<PadButton>(b);
        if (!GamePad::button(button)) continue;
        anyHeld = true;
        // A pad button counts only after a frame with none held. If A pressed the row, the flag
        // stays set while A is down, the first frame with nothing held clears it, and the next
        // press is taken.
        if (padWasHeld_) continue;
        PadInput input;
        input.button = button;
        if (takePad(input)) return;
    }
    padWasHeld_ = anyHeld;
}

// Returns true once the key is stored and the wait is over. On false the row keeps waiting and
// `message`, if present, tells the player why.
bool OptionsMenu::takeKey(Key key) {
    const RemapAction& a = actions_[static_cast<std::size_t>(waiting_)];
    if (!isBindableKey(key)) {
        if (message) message->text = Input::keyLabel(key) + " belongs to the window; choose another key";
        return false;
    }
    // Conflicts are looked up in the bindings with the player's remaps applied, not in the shipped
    // ones alone.
    BindingTable now = remapped(shipped, GameOptions::current().keys, GameOptions::current().pad);
    if (auto other = keyConflict(now, a.id, key)) {
        if (message)
            message->text = Input::keyLabel(key) + " is already used for " + *other + "; press another key";
        return false;
    }
    // `a` points into actions_, which the refresh in commit() replaces, so every use of it has to
    // come before that call.
    GameOptions::current().keys[a.id] = withFirst(key, a.keys, [](Key k) { return std::string(keyName(k)); });
    if (message) message->text = a.label + ": " + Input::keyLabel(key);
    // Clearing waiting_ before commit() lets the redraw show the new key in place of "...".
    stopWaiting();
    commit();
    return true;
}

// Works as takeKey does, but writes to the pad table, so the row's keys stay as they are.
bool OptionsMenu::takePad(const PadInput& input) {
    const RemapAction& a = actions_[static_cast<std::size_t>(waiting_)];
    BindingTable now = remapped(shipped, GameOptions::current().keys, GameOptions::current().pad);
    if (auto other = padConflict(now, a.id, input)) {
        if (message)
            message->text = "Pad " + input.name() + " is already used for " + *other + "; press another";
        // Makes the caller's loop pass over other buttons held in this frame; the player must let
        // go before another press counts.
        padWasHeld_ = true;
        return false;
    }
    GameOptions::current().pad[a.id] = withFirst(input, a.pad, [](const PadInput& p) { return p.name(); });
    if (message) message->text = a.label + ": pad " + input.name();
    stopWaiting();
    commit();
    return true;
}

// Capture is switched off only if a row was waiting, so callers can use this at any time without
// knowing the state.
void OptionsMenu::stopWaiting() {
    if (waiting_ >= 0) InputBindings::setCapturing(false);
    waiting_ = -1;
}

void OptionsMenu::commit() {
    GameOptions::changed();
    GameOptions::save();
    refresh();
}

void OptionsMenu::refresh() {
    const GameOptions& o = GameOptions::current();
    auto set = [](const Ref<Text>& t, const std::string& s) {
        if (Text* p = t.get()) p->text = s;
    };
    set(masterText, percent(o.masterVolume));
    set(musicText, percent(o.musicVolume));
    set(effectsText, percent(o.effectsVolume));
    set(fullscreenText, onOff(o.fullscreen));
    set(sizeText, std::to_string(o.width) + " x " + std::to_string(o.height));
    set(vsyncText, onOff(o.vsync));
    set(fpsText, onOff(o.showFps));
    set(focusText, onOff(o.pauseOnFocusLoss));
    // The rows are rebuilt before they are drawn, so the texts below reflect a remap that was just
    // stored.
    actions_ = remapActions(remapped(shipped, o.keys, o.pad));
    // Stops at the shorter of the two lists, and padTexts may be shorter still. The waiting row
    // shows "..." for its keys and nothing for its pad.
    for (std::size_t i = 0; i < keyTexts.size() && i < actions_.size(); ++i) {
        bool waiting = static_cast<int>(i) == waiting_;
        set(keyTexts[i], waiting ? "..." : keysText(actions_[i].keys));
        if (i < padTexts.size()) set(padTexts[i], waiting ? "" : padText(actions_[i].pad));
    }
}

}  // namespace ts
