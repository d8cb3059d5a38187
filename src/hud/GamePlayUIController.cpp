/*
 * Runs the HUD of a level: it reads the saved level numbers, picks a control layout, keeps the
 * cash label current and hands the panel buttons to the shared HudPanelSteps, passing itself
 * along. `check` selects the layout; onCreate sets it before onStart reaches ShowControls by way
 * of Starter. Starting also resets the static enemy count and health, which would otherwise carry
 * over from the level played before.
 */
#include "hud/GamePlayUIController.h"

#include "enemies/EnemyRobotScript.h"
#include "hud/HudSteps.h"
#include "level/SceneSteps.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/log/Log.h"
#include "platform/settings/Settings.h"
#include "progress/ProgressKeys.h"
#include "vehicle/HurdleDetection.h"

namespace ts {

void GamePlayUIController::onCreate() {
    lvlNo = Settings::getInt(kLevelNo, 0);
    check = 1;
}

void GamePlayUIController::onStart() {
    AllStaticZero();
    Starter();
    EnemyRobotScript::enemyDead = 0;
    HurdleDetection::health = 100;
}

void GamePlayUIController::onUpdate() {
    // Both numbers are read again every frame, so a change in Settings is picked up while the
    // level runs.
    lvlNo = Settings::getInt(kLevelNo, 0);
    unLockedLvl = Settings::getInt(kLevelOpen, 0);
    // Levels count from one and children from zero, so level 3 turns on child 2. The number is
    // checked before it is used as an index.
    if (isValidLevel(lvlNo)) setChildActive(lvlsImages, lvlNo - 1, true);
    // The back key is read but left alone here; the weapon-select HUD pauses on it.
    if (!isPaused) (void)Input::getKeyUp(Key::Escape);
    if (Text* t = cashText.get()) t->text = std::to_string(Settings::getInt(kTotalCash, 0));
}

void GamePlayUIController::AllStaticZero() {
    isCarSelected = true;
    HurdleDetection::health = 100;
    l = 0;
}

// Loads the saved numbers before the controls are shown and the two running flags are set.
void GamePlayUIController::Starter() {
    lvlNo = Settings::getInt(kLevelNo, 0);
    unLockedLvl = Settings::getInt(kLevelOpen, 0);
    controlNo = Settings::getInt(kControls, 0);
    ShowControls();
    isTime = true;
    isStart = true;
}

void GamePlayUIController::ShowControls() {
    Log::error("check _value:" + std::to_string(check));
    // 1 gives the robot layout at once and 2 the car layout after a delay; with another value the
    // controls stay as they are.
    if (check == 1) {
        ShowRoboControls();
    } else if (check == 2) {
        startSequence(ShowControl2());
    }
}

void GamePlayUIController::ShowRoboControls() {
    setObjectActive(SharkControls, false);
    setObjectActive(gameControls, true);
    setObjectActive(roboControls, true);
}

// Covers all four control groups, so it works whichever layout is showing.
void GamePlayUIController::HideControls() {
    setObjectActive(SharkControls, false);
    setObjectActive(gameControls, false);
    setObjectActive(roboControls, false);
    setObjectActive(CarControls, false);
}

// The panel buttons from here to OnButtonMainMenu pass the controller itself, so the shared steps
// work on this HUD's own state.
void GamePlayUIController::OnButtonPause() {
    HudPanelSteps::pause(*this);
}

void GamePlayUIController::OnButtonResumeLevel() {
    HudPanelSteps::resume(*this);
}

void GamePlayUIController::OnButtonRestartLevel() {
    HudPanelSteps::restart(*this);
}

void GamePlayUIController::OnButtonNextLevel() {
    HudPanelSteps::next(*this);
}

void GamePlayUIController::OnButtonMainMenu() {
    HudPanelSteps::leaveFor(*this, "Start_menu");
}

void GamePlayUIController::OnBtnLightPress() {
    // The helper is given the present state and its result is kept as the state for the next
    // press.
    isPressed = toggleVanLight(isPressed);
}

void GamePlayUIController::OnBtnReset() {
    resetRotationFromHud(Shark.get(), transform());
}

// Without a label the message is dropped and no timer starts. Otherwise ClearInsText empties and
// hides the label after `time` seconds.
void GamePlayUIController::ShowInsText(const std::string& ins, float time) {
    Text* t = insText.get();
    if (!t) return;
    t->gameObject().setActive(true);
    t->text = ins;
    startSequence(ClearInsText(time));
}

void GamePlayUIController::click() {
    playOnce(gameObject().getComponent<AudioSource>(), btnPress);
}

// Brings the controls in by two steps: the common group after 0.3 seconds, then the Shark group
// after 0.6, when the robot group goes.
Sequence GamePlayUIController::ShowControl() {
    co_await waitSeconds(0.3);
    setObjectActive(gameControls, true);
    co_await waitSeconds(0.3);
    setObjectActive(SharkControls, true);
    setObjectActive(roboControls, false);
}

// The robot group stays up until the car group replaces it at 0.6 seconds.
Sequence GamePlayUIController::ShowControl2() {
    co_await waitSeconds(0.3);
    setObjectActive(gameControls, true);
    co_await waitSeconds(0.3);
    setObjectActive(CarControls, true);
    setObjectActive(roboControls, false);
    setObjectActive(SharkControls, false);
}

Sequence GamePlayUIController::ClearInsText(float time) {
    co_await waitSeconds(time);
    // The label is looked up again after the wait, since the reference may have become empty in
    // the meantime.
    if (Text* t = insText.get()) {
        t->text = "";
        t->gameObject().setActive(false);
    }
}

}  // namespace ts
