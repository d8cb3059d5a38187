/*
 * Lets the keyboard and a game pad work the buttons of the topmost menu. update() does the work:
 * it turns pad input into the same moves and presses the keys give, checks that the focus still
 * belongs to the active scope, then passes moves to move() and presses to the focused button. Both
 * rely on focusable(), which picks the scope drawn last and lists its pressable buttons. The
 * focus, the press in progress and the previous pad state sit in one static FocusState, so edges
 * are found by comparing one update with the one before.
 */
#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/input/Bindings.h"
#include "platform/input/GamePad.h"
#include "platform/input/Input.h"
#include "platform/ui/Ui.h"

namespace ts {

namespace {

struct FocusState {
    Ref<Button> focus;
    Ref<Button> keyPressed;  // pressed by Return, Space or pad A, released when the key comes up
    Ref<FocusScope> scope;   // the scope the focus was last placed in
    // Pad state as of the last update; padDirs runs up, down, left, right.
    bool padA = false, padB = false, padDirs[4] = {};
    // Set while an Escape press sent for pad B is still to be released.
    bool backFromPad = false;
};

FocusState& st() {
    static FocusState s;
    return s;
}

// A button without a UiRect counts as sitting at the origin.
Vec2 centreOf(const Button& b) {
    auto* r = b.gameObject().getComponent<UiRect>();
    return r ? r->area().center() : Vec2(0.0f);
}

// Edge of a held direction: true on the frame it starts.
bool edge(bool now, bool& before) {
    bool fired = now && !before;
    before = now;
    return fired;
}

}  // namespace

bool Button::focused() const {
    return UiFocus::focused() == this;
}

// A later component in draw order overwrites the scope found before it, so the scope drawn on top
// wins. A button belongs to its nearest FocusScope only, which keeps the buttons of a nested scope
// out of the outer one's list. An object can appear in the order once per drawn component, hence
// the duplicate check. Without an active scope the list is empty and scopeOut receives null.
std::vector<Button*> UiFocus::focusable(FocusScope** scopeOut) {
    std::vector<Component*> order = UiSystem::drawOrder();
    FocusScope* scope = nullptr;
    for (Component* c : order)
        if (auto* s = c->gameObject().getComponentInParent<FocusScope>(); s && s->isActiveAndEnabled())
            scope = s;
    std::vector<Button*> out;
    if (scope) {
        for (Component* c : order) {
            auto* b = c->gameObject().getComponent<Button>();
            if (!b || !b->canPress() || std::find(out.begin(), out.end(), b) != out.end()) continue;
            if (b->gameObject().getComponentInParent<FocusScope>() == scope) out.push_back(b);
        }
    }
    if (scopeOut) *scopeOut = scope;
    return out;
}

Button* UiFocus::focused() {
    return st().focus.get();
}

// The button is not checked here; the next update() drops or replaces it if it isn't among the
// active scope's pressable buttons.
void UiFocus::setFocus(Button* b) {
    st().focus = b;
}

void UiFocus::reset() {
    st() = FocusState{};
}

void UiFocus::move(Move m) {
    FocusScope* scope = nullptr;
    std::vector<Button*> all = focusable(&scope);
    if (all.empty()) return;
    Button* cur = st().focus.get();
    auto at = std::find(all.begin(), all.end(), cur);
    if (at == all.end()) {
        // Nothing focused here yet: the first move only shows where the focus is.
        Button* first =
            scope && scope->firstFocus && scope->firstFocus->canPress() ? scope->firstFocus.get() : all[0];
        st().focus = first;
        st().scope = scope;
        return;
    }
    std::size_t i = static_cast<std::size_t>(at - all.begin());
    if (m == Move::Next) {
        st().focus = all[(i + 1) % all.size()];
        return;
    }
    if (m == Move::Previous) {
        // Adding the size before subtracting keeps the unsigned index from wrapping below zero:
        // from 0 of 3 buttons, (0 + 3 - 1) % 3 gives 2.
        st().focus = all[(i + all.size() - 1) % all.size()];
        return;
    }
    Vec2 dir = m == Move::Up     ? Vec2(0, 1)
               : m == Move::Down ? Vec2(0, -1)
               : m == Move::Left ? Vec2(-1, 0)
                                 : Vec2(1, 0);
    Vec2 from = centreOf(*cur);
    Button* best = nullptr;
    float bestScore = 0.0f;
    // Lowest score wins, with sideways distance counted double. Moving right, a button 100 along
    // and 40 across scores 180 and loses to one 150 straight ahead. With no candidate the focus
    // stays put.
    for (Button* b : all) {
        if (b == cur) continue;
        Vec2 d = centreOf(*b) - from;
        float along = d.x * dir.x + d.y * dir.y;
        if (along <= 1.0f) continue;
        float across = std::abs(d.x * dir.y - d.y * dir.x);
        if (across > along * 3.0f) continue;  // far off to the side: not "that way"
        float score = along + across * 2.0f;
        if (!best || score < bestScore) {
            best = b;
            bestScore = score;
        }
    }
    if (best) st().focus = best;
}

void UiFocus::update() {
    // A menu waiting for the key a player binds takes that key for itself.
    if (InputBindings::capturing()) return;
    FocusState& s = st();
    FocusScope* scope = nullptr;
    std::vector<Button*> all = focusable(&scope);
    // Pad B stands for the back key while a menu holds the focus.
    bool padB = GamePad::button(PadButton::B);
    // Runs before the return for a missing scope, so Escape is still released when its press
    // closed the menu.
    if (padB != s.padB) {
        if (padB && scope) {
            Input::press(Key::Escape);
            s.backFromPad = true;
        } else if (!padB && s.backFromPad) {
            Input::release(Key::Escape);
            s.backFromPad = false;
        }
        s.padB = padB;
    }
    bool padA = GamePad::button(PadButton::A);
    // Has to be read before edge() overwrites s.padA with the new state.
    bool padAUp = !padA && s.padA;
    bool padADown = edge(padA, s.padA);
    float lx = GamePad::axis(PadAxis::LeftX), ly = GamePad::axis(PadAxis::LeftY);
    // D-pad and stick are joined before the edge test, so a held direction moves once and must be
    // let go, or the stick brought back to half way, before it moves again.
    bool up = edge(GamePad::button(PadButton::DpadUp) || ly > 0.5f, s.padDirs[0]);
    bool down = edge(GamePad::button(PadButton::DpadDown) || ly < -0.5f, s.padDirs[1]);
    bool left = edge(GamePad::button(PadButton::DpadLeft) || lx < -0.5f, s.padDirs[2]);
    bool right = edge(GamePad::button(PadButton::DpadRight) || lx > 0.5f, s.padDirs[3]);
    if (!scope) {
        s.focus = nullptr;
        return;
    }

    // A new panel over the menu takes the focus along when the keys were in use.
    Button* cur = s.focus.get();
    if (cur && std::find(all.begin(), all.end(), cur) == all.end()) {
        s.focus = nullptr;
        // s.scope still holds the previous update's scope here. If the scope is unchanged, the
        // focused button merely stopped being pressable, and the focus stays empty until the next
        // move.
        if (s.scope.get() != scope && !all.empty())
            s.focus = scope->firstFocus && scope->firstFocus->canPress() ? scope->firstFocus.get() : all[0];
    }
    s.scope = scope;

    bool shift = Input::getKey(Key::LeftShift) || Input::getKey(Key::RightShift);
    if (Input::getKeyDown(Key::Tab)) move(shift ? Move::Previous : Move::Next);
    if (Input::getKeyDown(Key::Up) || up) move(Move::Up);
    if (Input::getKeyDown(Key::Down) || down) move(Move::Down);
    if (Input::getKeyDown(Key::Left) || left) move(Move::Left);
    if (Input::getKeyDown(Key::Right) || right) move(Move::Right);

    bool confirmDown = Input::getKeyDown(Key::Return) || Input::getKeyDown(Key::Space) || padADown;
    if (confirmDown && !s.focus) {
        move(Move::Next);  // the first press shows the focus
    } else if (confirmDown && s.focus->canPress()) {
        s.keyPressed = s.focus;
        s.focus->pointerDown();
    }
    bool confirmUp = Input::getKeyUp(Key::Return) || Input::getKeyUp(Key::Space) || padAUp;
    if (confirmUp && s.keyPressed) {
        Button* b = s.keyPressed.get();
        // Cleared before pointerUp(), so nothing that call sets off finds the press still pending.
        // The argument is false when the focus moved away while the key was held.
        s.keyPressed = nullptr;
        b->pointerUp(b == s.focus.get());
    }
}

}  // namespace ts
