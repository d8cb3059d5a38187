/*
 * Counts a level's time down and ends the level when it runs out. Starter loads the limit for the
 * stored level number, and each update takes off the frame time while the HUD's isTime is set. The
 * remaining time and its flags are class-wide, so Starter has to set them again for each new
 * level.
 */
#include "level/TimeController.h"

#include <cmath>
#include <cstddef>
#include <string>

#include "hud/GamePlayUIController.h"
#include "level/SceneSteps.h"
#include "platform/core/World.h"
#include "platform/settings/Settings.h"
#include "progress/ProgressKeys.h"

namespace ts {

namespace {

constexpr int kTimeOverPanel = 3;

// Truncates toward zero; stays inside the int range whatever the scene's limits.
int wholeSeconds(float seconds) {
    // NaN is the one value unequal to itself; it is caught here because casting it to int is
    // undefined.
    if (!(seconds == seconds)) return 0;
    const double t = std::trunc(static_cast<double>(seconds));
    if (t >= 2147483647.0) return 2147483647;
    if (t <= -2147483648.0) return -2147483647 - 1;
    return static_cast<int>(t);
}

}  // namespace

void TimeController::onStart() {
    GameObject* camera = findWithTag("MainCamera");
    mainCamAudio = camera ? camera->getComponent<AudioSource>() : nullptr;
    GameObject* hud = findWithTag("GameControllerUI");
    gpuicScript = hud ? hud->getComponent<GamePlayUIController>() : nullptr;
    Starter();
}

void TimeController::onUpdate() {
    if (!GamePlayUIController::isTime) return;
    int limit = 0;
    // No limit for this level number (the level controller is repairing it): nothing to count.
    if (!levelLimit(limit)) return;
    // Counting stops at the first value below zero; -0.01, say, is still shown as 0 because the
    // fraction is cut off.
    if (timeToCompleteLevel >= 0.0f && !isGamePaused) timeToCompleteLevel -= time::deltaTime();
    // The time stays below zero on later frames, so isTimeOver is what limits the panel, sound and
    // freeze to one run.
    if (timeToCompleteLevel < 0.0f && !isTimeOver) {
        setChildActive(allPanels, kTimeOverPanel, true);
        if (AudioSource* a = mainCamAudio.get()) {
            a->stop();
            a->playOneShot(failSound);
        }
        if (GamePlayUIController* hud = gpuicScript.get()) hud->HideControls();
        isTimeOver = true;
        time::setTimeScale(0.0f);
    }
    if (Text* t = timeText.get())
        t->text = std::to_string(wholeSeconds(timeToCompleteLevel)) + "/" + std::to_string(limit);
}

void TimeController::Starter() {
    lvlNo = Settings::getInt(kLevelNo, 0);
    int limit = 0;
    if (levelLimit(limit)) timeToCompleteLevel = static_cast<float>(limit);
    checkIt = false;
    counter = 1;
    isTimeOver = false;
    isGamePaused = false;
}

bool TimeController::levelLimit(int& seconds) const {
    if (!isValidLevel(lvlNo)) return false;
    const std::size_t entry = static_cast<std::size_t>(lvlNo - 1);
    // Level 2 reads entry 1, 180 in the default list; a list too short for the level yields no
    // limit.
    if (entry >= timeToCompleteLevels.size()) return false;
    seconds = timeToCompleteLevels[entry];
    return true;
}

}  // namespace ts
