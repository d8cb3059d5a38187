/*
 * Carries a level from its stored number to its end. Starter checks that number, switches on the
 * matching object group and unfreezes time; playerPos then places the player, and the updates
 * count time and show kills. CheckWin compares the shared enemyDead count with the level's quota
 * and calls Win. Win, Failed and Crashed each swap the camera's sound, show a child of allPanels,
 * hide the HUD controls and set the time scale to 0.
 */
#include "level/GamePlayController.h"

#include <cmath>
#include <cstddef>

#include "cameras/SmoothFollow.h"
#include "enemies/EnemyRobotScript.h"
#include "hud/GamePlayUIController.h"
#include "level/SceneSteps.h"
#include "platform/core/World.h"
#include "platform/log/Log.h"
#include "platform/settings/Settings.h"
#include "progress/ProgressKeys.h"

namespace ts {

namespace {

// Positions of children under allPanels, so reordering those children in the scene breaks the
// match.
constexpr int kFailPanel = 1;
constexpr int kWinPanel = 2;
constexpr int kCrashPanel = 5;

struct CameraView {
    float distance;
    float height;
    float yRotation;
};

// One camera setting with a view for each form; next is the timesClick value that follows this
// row, so presses run 1, 2, 3 and back to 1.
struct CameraViewRow {
    CameraView car;
    CameraView robot;
    int next;
};

// Indexed by timesClick - 1.
constexpr CameraViewRow kCameraViews[] = {
    {{4.81f, 2.0f, -2.4f}, {3.3f, -0.46f, -157.4f}, 2},
    {{9.9f, 3.1f, -88.0f}, {2.8f, -0.57f, 112.9f}, 3},
    {{11.0f, 2.0f, 0.0f}, {3.04f, 1.16f, 0.0f}, 1},
};

}  // namespace

void GamePlayController::onStart() {
    Starter();
    // A repaired level number reloads the scene; the rest of level start waits for that.
    if (!isValidLevel(lvlNo)) return;
    playerPos();
    mc = findWithTag("MainCamera");
    // Until this line timesClick is 0, which makes OnCamera do nothing.
    timesClick = 1;
}

void GamePlayController::onUpdate() {
    if (GamePlayUIController::isStart) {
        myTime += time::deltaTime();
        ntime = static_cast<int>(std::trunc(myTime));
    }
    if (isValidLevel(lvlNo)) totalEnemies = quotaOf(lvlNo);
}

// Enemies die in their own per-frame step, after this controller's; the kill line is written late
// in the frame so it shows a death in the frame it happened.
void GamePlayController::onLateUpdate() {
    if (Text* t = remainiingEnemies.get())
        t->text = "Remaining Enemies : " + std::to_string(EnemyRobotScript::enemyDead) + "/ " +
                  std::to_string(totalEnemies);
}

void GamePlayController::Starter() {
    lvlNo = Settings::getInt(kLevelNo, 0);
    unLockedLvl = Settings::getInt(kLevelOpen, 0);
    // A damaged or edited save is mended the same way as a level never chosen.
    if (!isValidLevel(lvlNo)) {
        Settings::setInt(kLevelNo, 1);
        reloadScene();
        return;
    }
    // All groups go off first so that a single one is left on; level 3 switches on child 2.
    setAllChildrenActive(levelObjects, false);
    setChildActive(levelObjects, lvlNo - 1, true);
    time::setTimeScale(1.0f);
}

void GamePlayController::playerPos() {
    if (!isValidLevel(lvlNo)) return;
    const std::size_t entry = static_cast<std::size_t>(lvlNo - 1);
    // A level without a marker leaves the player where it stands.
    if (entry >= positions.size()) return;
    GameObject* marker = positions[entry].get();
    GameObject* player = PlayerRobot.get();
    if (!marker || !player) return;
    player->transform().setPosition(marker->transform().position());
    player->transform().setRotation(marker->transform().rotation());
}

// Wins once the kills reach the quota, 2 on level 1. Clearing enemyDead after Win keeps a further
// call from paying again, since each level's quota is above 0.
void GamePlayController::CheckWin() {
    if (!isValidLevel(lvlNo) || EnemyRobotScript::enemyDead < quotaOf(lvlNo)) return;
    Win();
    EnemyRobotScript::enemyDead = 0;
}

void GamePlayController::Win() {
    Log::info("in win");
    if (AudioSource* a = mainCamAudio.get()) {
        a->stop();
        a->playOneShot(winSound);
    }
    {
        // One win, one write: a kill never leaves the two sums apart or the unlock without its pay.
        Settings::Transaction together;
        addToSetting(kTotalCash, kWinReward);
        addToSetting(kLevelCash, kWinReward);
        // Replaying level 2 with level 5 unlocked pays the reward but leaves the unlock alone.
        if (lvlNo == unLockedLvl) addToSetting(kLevelOpen, 1);
    }
    setChildActive(allPanels, kWinPanel, true);
    if (Text* t = pointsText.get()) t->text = "Points Earned: " + std::to_string(kWinReward);
    if (Text* t = timeText.get()) t->text = "Time Elapsed: " + std::to_string(ntime) + " sec";
    hideHudControls();
    time::setTimeScale(0.0f);
}

void GamePlayController::Failed(const std::string& msg) {
    Log::info("in Fail");
    if (AudioSource* a = mainCamAudio.get()) {
        a->stop();
        a->playOneShot(failSound);
    }
    if (Text* t = failText.get()) t->text = msg;
    setChildActive(allPanels, kFailPanel, true);
    hideHudControls();
    time::setTimeScale(0.0f);
}

void GamePlayController::CallFail() {
    startSequence(DelayedFail());
}

void GamePlayController::Crashed() {
    Log::info("in Crash");
    if (AudioSource* a = mainCamAudio.get()) {
        a->stop();
        a->playOneShot(failSound);
    }
    setChildActive(allPanels, kCrashPanel, true);
    hideHudControls();
    time::setTimeScale(0.0f);
}

// Applies the row for timesClick, then moves on: the first press as a car sets distance 4.81,
// height 2 and yRotation -2.4 and stores 2. Without a follow camera the count stays put, so no
// view is skipped.
void GamePlayController::OnCamera() {
    if (timesClick < 1 || timesClick > 3) return;
    GameObject* camera = mc.get();
    SmoothFollow* follow = camera ? camera->getComponent<SmoothFollow>() : nullptr;
    if (!follow) return;
    const CameraViewRow& row = kCameraViews[timesClick - 1];
    // The value 2 picks the car view; any other form gets the robot view.
    const CameraView& view = GamePlayUIController::check == 2 ? row.car : row.robot;
    follow->distance = view.distance;
    follow->height = view.height;
    follow->yRotation = view.yRotation;
    timesClick = row.next;
}

int GamePlayController::quotaOf(int level) {
    return levelQuota(level);
}

void GamePlayController::hideHudControls() {
    if (GamePlayUIController* hud = gpuiScript.get()) hud->HideControls();
}

Sequence GamePlayController::DelayedFail() {
    co_await waitSeconds(1.0);
    Failed("Mission Failed");
}

}  // namespace ts
