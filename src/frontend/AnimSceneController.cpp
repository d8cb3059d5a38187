/*
 * Runs the briefing as a chain: `Opening` waits, a delayed call runs `Starter`, and that begins
 * `Typing`, which adds one letter and starts itself again for the next. The position `l` is shared
 * along the chain, and `isMissionTyping` ends it. Fading is split in two: `Fade` sets the
 * direction on a timer, while `onUpdate` moves the opacity.
 */
#include "frontend/AnimSceneController.h"

#include <iterator>
#include <string>

#include "level/SceneSteps.h"
#include "platform/core/World.h"
#include "platform/log/Log.h"
#include "platform/settings/Settings.h"
#include "progress/ProgressKeys.h"

namespace ts {

namespace {

// The objective names the level's quota of enemies, in words.
std::string inWords(int n) {
    constexpr const char* kWords[] = {"zero",  "one",   "two",  "three", "four",   "five",  "six",
                                      "seven", "eight", "nine", "ten",   "eleven", "twelve"};
    // 12 gives "twelve"; 13 and negative numbers come out as digits.
    return n >= 0 && n < static_cast<int>(std::size(kWords)) ? kWords[n] : std::to_string(n);
}

}  // namespace

std::string AnimSceneController::missionTextFor(int level) {
    if (!isValidLevel(level)) return "";
    return "Level " + std::to_string(level) + "\r\nDestroy " + inWords(levelQuota(level)) +
           " enemy sharks to win the level.";
}

void AnimSceneController::onCreate() {
    Settings::setInt(kMode, 0);
    (void)Settings::getInt(kMode, 0);
    lvlNo = Settings::getInt(kLevelNo, 0);
    const bool day1 = lvlNo == 3 || lvlNo == 4 || lvlNo == 7 || lvlNo == 8;
    Log::info((day1 ? "Day1 :" : "Day2 :") + std::to_string(lvlNo));
}

void AnimSceneController::onStart() {
    lvlNo = Settings::getInt(kLevelNo, 0);
    time::setTimeScale(1.0f);
    startSequence(Opening());
}

void AnimSceneController::onUpdate() {
    // Per frame, not per second; the opacity may count past 1 (drawn opaque) or dip below 0.
    GameObject* panel = fadePanel.get();
    Image* image = panel ? panel->getComponent<Image>() : nullptr;
    if (!image) return;
    if (isFade) {
        // The surplus above 1 has to be counted down before the panel starts to clear. At 60
        // frames a second, 0.55 s is 33 steps, from 0 up to 2.475; about 30 falling steps bring
        // that below 1 and 50 bring it to zero, within the 54 frames of the 0.9 s wait in `Fade`.
        if (image->color.a < 255.0f) image->color.a += 0.075f;
    } else if (image->color.a > 0.0f) {
        image->color.a -= 0.05f;
    }
}

void AnimSceneController::Starter() {
    lvlNo = Settings::getInt(kLevelNo, 0);
    if (!isValidLevel(lvlNo)) return;
    mission1 = missionTextFor(lvlNo);
    StartMissionMessage(0.1, mission1);
}

void AnimSceneController::StartMissionMessage(double showtime, const std::string& str) {
    // Ends an earlier typing chain, so two never add letters at once; a fade under way stops with
    // it.
    stopAllSequences();
    isMissionTyping = false;
    startSequence(Typing(showtime, str));
}

void AnimSceneController::missionOne(const std::string& st) {
    if (l < static_cast<int>(st.size())) {
        // The length comes from `st` but the letter from `mission1`, so a caller must pass equal
        // texts, as `Starter` does.
        if (Text* t = missionText.get()) t->text += mission1[static_cast<std::size_t>(l)];
        ++l;
    } else {
        // Despite its name, the flag goes up when the text has run out, and `Typing` takes it as
        // the sign to stop.
        isMissionTyping = true;
    }
}

void AnimSceneController::OnButtonOK() {
    playOnce(gameObject().getComponent<AudioSource>(), btnPress);
    time::setTimeScale(1.0f);
    // Must come before the new `Fade`, which it would otherwise stop too, and before the text is
    // cleared, or typing could go on.
    stopAllSequences();
    if (Text* t = missionText.get()) {
        t->text.clear();
        t->gameObject().setActive(false);
    }
    if (GameObject* p = missionPanel.get()) p->setActive(false);
    startSequence(Fade());
    if (GameObject* p = loadingPanel.get()) p->setActive(true);
    loadScene("Game_Play");
}

void AnimSceneController::OnFade() {
    startSequence(Fade());
}

Sequence AnimSceneController::Opening() {
    co_await waitSeconds(0.75);
    invoke([this] { Starter(); }, 0.3);
}

Sequence AnimSceneController::Fade() {
    if (GameObject* p = fadePanel.get()) p->setActive(true);
    isFade = true;
    co_await waitSeconds(0.55);
    isFade = false;
    co_await waitSeconds(0.9);
    if (GameObject* p = fadePanel.get()) p->setActive(false);
}

// The text is taken by value because the sequence outlives the call that starts it.
Sequence AnimSceneController::Typing(double t, std::string str) {
    if (isMissionTyping) co_return;
    co_await waitSeconds(t);
    playOnce(gameObject().getComponent<AudioSource>(), clip);
    missionOne(str);
    startSequence(Typing(t, str));
}

}  // namespace ts
