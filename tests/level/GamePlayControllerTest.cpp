/*
 * Checks the level controller from start to finish: placing the vehicle, counting kills against
 * the quota, winning, failing, and moving the stored level keys on. Tests start a level with a
 * LevelNo and a LevelOpen, raise the class-wide kill count, and read the panels, settings, logs
 * and time scale. A win or a failure freezes time, which also stops any delayed step still
 * waiting. The last two tests build a bare controller without the level scene, to cover calls made
 * before the start or with no HUD.
 */
#include <gtest/gtest.h>

#include <iterator>

#include "cameras/SmoothFollow.h"
#include "level/GamePlayFixture.h"
#include "vehicle/HurdleDetection.h"

namespace ts {
namespace {

using GamePlayControllerTest = GamePlayFixture;

// One path through a win and the next-level button: the keys at the start, LevelOpen after the
// win, then both keys and the scene after the button.
struct ProgressionCase {
    const char* name;
    int levelNo, levelOpen;
    int openAfterWin;
    int levelNoAfterNext, openAfterNext;
    const char* sceneAfterNext;
};

// A win raises LevelOpen only when the highest unlocked level was played. From 9 and 9 the win
// stores 10, and the button then moves LevelNo to 10 without raising LevelOpen a second time. From
// 2 and 5 only LevelNo moves, to 3. XP is set to 77 to show that neither step touches it.
TEST_F(GamePlayControllerTest, WinThenNextLevelMovesTheLevelKeys) {
    const ProgressionCase cases[] = {
        {"first level, as level selection leaves it", 1, 1, 2, 2, 2, "Objective_Scene"},
        {"replay below the unlocked level", 2, 5, 5, 3, 5, "Objective_Scene"},
        {"highest unlocked level 9", 9, 9, 10, 10, 10, "Objective_Scene"},
        {"level 10 stores 11 and goes to level selection", 10, 10, 11, 10, 11, "Level_Selection"},
        {"level 10 replayed with 11 stored", 10, 11, 11, 10, 11, "Level_Selection"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        resetAll();
        Settings::setInt(kXP, 77);
        startLevel(c.levelNo, c.levelOpen);
        killAndCheck(GamePlayController::quotaOf(c.levelNo));
        EXPECT_TRUE(active("HUD/Panels/WinPanel"));
        EXPECT_EQ(Settings::getInt(kLevelOpen), c.openAfterWin);
        EXPECT_EQ(Settings::getInt(kTotalCash), 200);
        EXPECT_EQ(Settings::getInt(kLevelCash), 200);
        frame();  // the HUD sees the raised key on its next frame
        ASSERT_TRUE(press("HUD/Panels/WinPanel/NextLevel"));
        EXPECT_EQ(w.timeScale(), 1.0f);
        EXPECT_EQ(Settings::getInt(kLevelNo), c.levelNoAfterNext);
        EXPECT_EQ(Settings::getInt(kLevelOpen), c.openAfterNext);
        EXPECT_EQ(Settings::getInt(kXP), 77);
        frame();
        EXPECT_EQ(w.activeSceneName(), c.sceneAfterNext);
    }
}

// No win has raised the key here, so the button unlocks the level itself: 3 and 3 become 4 and 4.
TEST_F(GamePlayControllerTest, NextLevelFromTheHighestLevelWithoutAWinRaisesLevelOpenItself) {
    startLevel(3, 3);
    hud()->OnButtonNextLevel();
    EXPECT_EQ(Settings::getInt(kLevelOpen), 4);
    EXPECT_EQ(Settings::getInt(kLevelNo), 4);
}

TEST_F(GamePlayControllerTest, TheWinTestNeedsAtLeastTheQuota) {
    // The designed quotas, level 1 first: the count shown, the win and the level files all follow them.
    const int designed[] = {2, 3, 3, 4, 4, 5, 5, 6, 6, 7};
    // The table is indexed by level number minus one below, so its length has to match the level
    // count.
    ASSERT_EQ(std::size(designed), static_cast<std::size_t>(kLevelCount));
    for (int lvl = 1; lvl <= kLevelCount; ++lvl) {
        const int quota = designed[lvl - 1];
        EXPECT_EQ(GamePlayController::quotaOf(lvl), quota) << "level " << lvl;
        // One below, exactly at and two above the quota. For level 4 that is 3, 4 and 6 kills: 3
        // changes nothing and keeps the count, while 4 and 6 both win, pay 200 once and put the
        // count back to 0.
        for (int kills : {quota - 1, quota, quota + 2}) {
            SCOPED_TRACE("level " + std::to_string(lvl) + ", kills " + std::to_string(kills));
            resetAll();
            startLevel(lvl, lvl);
            EXPECT_EQ(text("HUD/Status/RemainingEnemies"), "Remaining Enemies : 0/ " + std::to_string(quota));
            killAndCheck(kills);
            const bool won = kills >= quota;
            EXPECT_EQ(active("HUD/Panels/WinPanel"), won);
            EXPECT_EQ(w.timeScale(), won ? 0.0f : 1.0f);
            EXPECT_EQ(EnemyRobotScript::enemyDead, won ? 0 : kills);
            EXPECT_EQ(Settings::getInt(kTotalCash), won ? 200 : 0);
        }
    }
    // Numbers just outside the range give a quota of 0 instead of reading past the levels.
    EXPECT_EQ(GamePlayController::quotaOf(0), 0);
    EXPECT_EQ(GamePlayController::quotaOf(kLevelCount + 1), 0);
}

// Despite its wording the line counts upwards: it shows the kills made, not the enemies left.
TEST_F(GamePlayControllerTest, KillLineShowsKillsAgainstTheQuotaInTheSameFrame) {
    startLevel(4, 4);
    EnemyRobotScript::enemyDead = 3;
    frame();
    EXPECT_EQ(text("HUD/Status/RemainingEnemies"), "Remaining Enemies : 3/ 4");
}

// An enemy's per-frame step runs after the controller's, as in the gameplay scene.
class DiesThisFrame : public Behaviour {
    TS_COMPONENT(DiesThisFrame)
public:
    // Cleared before the count goes up, so arming the enemy adds one death and not one per frame.
    bool armed = false;
    void onUpdate() override {
        if (!armed) return;
        armed = false;
        ++EnemyRobotScript::enemyDead;
    }
};

// The enemy updates after the controller, so a line written during the controller's own update
// would still show 0. It has to be written later in the same frame.
TEST_F(GamePlayControllerTest, KillLineShowsADeathInTheFrameOfTheDeath) {
    startLevel(4, 4);
    auto* enemy = w.createObject("Enemy")->addComponent<DiesThisFrame>();
    frame();
    enemy->armed = true;
    frame();
    EXPECT_EQ(text("HUD/Status/RemainingEnemies"), "Remaining Enemies : 1/ 4");
}

// The loading frame and 1799 more make 1800 frames, or 30 s, and 1794 further frames make 59.9 s.
// Rounding would show 60, and counting the pause would show 69, so 59 proves both points.
TEST_F(GamePlayControllerTest, WinPanelShowsTruncatedTimeWithoutThePausedTime) {
    startLevel(1, 1);  // the loading frame counts: 1/60 s
    frames(1799);      // 30 s
    hud()->OnButtonPause();
    seconds(10.0);
    hud()->OnButtonResumeLevel();
    frames(1794);  // 29.9 s more
    // Marks the place in the log, so that only a message written by this win can match.
    const auto before = Log::lastSeq();
    killAndCheck(2);
    EXPECT_EQ(text("HUD/Panels/WinPanel/PointsText"), "Points Earned: 200");
    EXPECT_EQ(text("HUD/Panels/WinPanel/TimeText"), "Time Elapsed: 59 sec");
    EXPECT_TRUE(logged("in win", before));
    EXPECT_EQ(Audio::countPlays("win"), 1);
    EXPECT_FALSE(active("HUD/GameControls"));
    EXPECT_FALSE(active("HUD/RoboControls"));
    // Frozen: the panel's time and the kill line stay as they were.
    seconds(2.0);
    EXPECT_EQ(text("HUD/Panels/WinPanel/TimeText"), "Time Elapsed: 59 sec");
}

// The delay is 1 s: at 0.9 s the panel is still hidden, and at 1.1 s it is up with the default
// text.
TEST_F(GamePlayControllerTest, DelayedFailShowsAfterOneSecond) {
    startLevel(2, 2);
    level()->CallFail();
    seconds(0.9);
    EXPECT_FALSE(active("HUD/Panels/FailPanel"));
    seconds(0.2);
    EXPECT_TRUE(active("HUD/Panels/FailPanel"));
    EXPECT_EQ(text("HUD/Panels/FailPanel/FailText"), "Mission Failed");
    EXPECT_TRUE(logged("in Fail"));
    EXPECT_EQ(Audio::countPlays("fail"), 1);
    EXPECT_EQ(w.timeScale(), 0.0f);
    EXPECT_FALSE(active("HUD/GameControls"));
}

// The win comes halfway through the delay and stops game time, so the other half second never
// passes. The 5 s of frames afterwards would otherwise be ample for the fail panel to open over
// the win panel.
TEST_F(GamePlayControllerTest, DelayedFailNeverShowsWhenAWinFrozeTheGameFirst) {
    startLevel(2, 2);
    level()->CallFail();
    seconds(0.5);
    killAndCheck(3);
    const auto before = Log::lastSeq();
    seconds(5.0);
    EXPECT_TRUE(active("HUD/Panels/WinPanel"));
    EXPECT_FALSE(active("HUD/Panels/FailPanel"));
    EXPECT_EQ(text("HUD/Panels/FailPanel/FailText"), "");
    EXPECT_FALSE(logged("in Fail", before));
    EXPECT_EQ(Audio::countPlays("fail"), 0);
}

// Both ways of losing can be called by name. Failed shows the text it is given, while Crashed
// takes none and opens its own panel, but with the same sound. Neither pays any cash.
TEST_F(GamePlayControllerTest, FailedAndCrashedAreCallableByName) {
    startLevel(1, 1);
    ASSERT_TRUE(level()->invokeOperation("Failed", OpArg::ofText("You drowned")));
    EXPECT_EQ(text("HUD/Panels/FailPanel/FailText"), "You drowned");
    EXPECT_TRUE(active("HUD/Panels/FailPanel"));

    resetAll();
    startLevel(1, 1);
    ASSERT_TRUE(level()->invokeOperation("Crashed", OpArg::none()));
    EXPECT_TRUE(active("HUD/Panels/CrashPanel"));
    EXPECT_FALSE(active("HUD/Panels/FailPanel"));
    EXPECT_TRUE(logged("in Crash"));
    EXPECT_EQ(Audio::countPlays("fail"), 1);
    EXPECT_EQ(w.timeScale(), 0.0f);
    EXPECT_EQ(Settings::getInt(kTotalCash), 0);
}

TEST_F(GamePlayControllerTest, LevelStartSwitchesOnTheLevelGroupAndPlacesTheVehicle) {
    startLevel(4, 4);
    for (int n = 1; n <= kLevelCount; ++n)
        EXPECT_EQ(activeSelf("Levels/Level" + std::to_string(n)), n == 4) << "level group " << n;
    const Transform& van = must("PlayerVan")->transform();
    const Transform& marker = must("StartPositions/Start4")->transform();
    EXPECT_NEAR(glm::distance(van.position(), marker.position()), 0.0f, 1e-4f);
    // The absolute value is needed because a quaternion and its negative are the same rotation, so
    // the dot product may be 1 or -1.
    EXPECT_NEAR(std::abs(glm::dot(van.rotation(), marker.rotation())), 1.0f, 1e-5f);
    EXPECT_GT(glm::length(marker.position()), 1.0f);  // the marker is not simply the origin
}

// A number with no level is replaced by 1 and the scene is loaded again, not patched in place, so
// no level group is on until the next frame. The last check makes sure that the mended key doesn't
// start yet another load.
TEST_F(GamePlayControllerTest, AStoredLevelOutsideOneToTenIsMendedAndTheLevelReloaded) {
    for (int stored : {0, 11, 99, -3}) {
        SCOPED_TRACE("stored LevelNo " + std::to_string(stored));
        resetAll();
        startLevel(stored, 1);
        EXPECT_EQ(Settings::getInt(kLevelNo), 1);
        EXPECT_TRUE(w.sceneLoadPending());
        for (int n = 1; n <= kLevelCount; ++n) EXPECT_FALSE(activeSelf("Levels/Level" + std::to_string(n)));
        // Read before the frame so that exactly one load is counted.
        const auto loads = w.sceneLoadCount();
        frame();
        EXPECT_EQ(w.sceneLoadCount(), loads + 1);
        EXPECT_EQ(w.activeSceneName(), "Game_Play");
        EXPECT_TRUE(activeSelf("Levels/Level1"));
        EXPECT_EQ(text("HUD/Status/RemainingEnemies"), "Remaining Enemies : 0/ 2");
        EXPECT_EQ(text("HUD/Status/TimerText"), "579/580");
        frame();
        EXPECT_FALSE(w.sceneLoadPending());
    }
}

// The form set before a press, and the camera values expected after it.
struct CameraPress {
    int check;
    float distance, height, yRotation;
};

// The position in the cycle is kept when the form changes. Press 4 is the robot's first view, so
// press 5, now as a car, gives the car's second view and not its first. Press 7 wraps round to the
// car's first view, and press 8 uses form 7, which falls back to the robot column and gives its
// second view.
TEST_F(GamePlayControllerTest, CameraViewButtonCyclesThreeViewsInTheCurrentFormsColumn) {
    startLevel(1, 1);
    SmoothFollow* follow = must("MainCamera")->getComponent<SmoothFollow>();
    ASSERT_NE(follow, nullptr);
    // The form is read anew on every press.
    const CameraPress presses[] = {
        {1, 3.3f, -0.46f, -157.4f}, {1, 2.8f, -0.57f, 112.9f}, {1, 3.04f, 1.16f, 0.0f},
        {1, 3.3f, -0.46f, -157.4f}, {2, 9.9f, 3.1f, -88.0f},   {2, 11.0f, 2.0f, 0.0f},
        {2, 4.81f, 2.0f, -2.4f},    {7, 2.8f, -0.57f, 112.9f},
    };
    int i = 0;
    for (const auto& p : presses) {
        SCOPED_TRACE("press " + std::to_string(++i));
        GamePlayUIController::check = p.check;
        ASSERT_TRUE(press("HUD/GameControls/CameraView"));
        EXPECT_FLOAT_EQ(follow->distance, p.distance);
        EXPECT_FLOAT_EQ(follow->height, p.height);
        EXPECT_FLOAT_EQ(follow->yRotation, p.yRotation);
    }
}

// No frame runs and Starter is not called, so the controller has not started. The camera must keep
// the values that the component was created with.
TEST_F(GamePlayControllerTest, CameraViewButtonBeforeLevelStartChangesNothing) {
    GameObject* camera = w.createObject("Camera");
    auto* follow = camera->addComponent<SmoothFollow>();
    GameObject* controller = w.createObject("Controller");
    auto* gpc = controller->addComponent<GamePlayController>();
    gpc->mc = camera;
    gpc->OnCamera();
    EXPECT_FLOAT_EQ(follow->distance, 10.0f);
    EXPECT_FLOAT_EQ(follow->height, 5.0f);
    EXPECT_FLOAT_EQ(follow->yRotation, 0.0f);
}

// Starter is called by hand, as no frame runs here. Two kills meet the quota of level 1, so the
// cash is paid and time freezes even with no panel to show, and the later Failed and Crashed calls
// change neither.
TEST_F(GamePlayControllerTest, EndOfLevelCallsSurviveAMissingHudAndPanels) {
    GameObject* controller = w.createObject("Controller");
    auto* gpc = controller->addComponent<GamePlayController>();
    Settings::setInt(kLevelNo, 1);
    gpc->Starter();
    EnemyRobotScript::enemyDead = 2;
    gpc->CheckWin();
    gpc->Failed("x");
    gpc->Crashed();
    EXPECT_EQ(Settings::getInt(kTotalCash), 200);
    EXPECT_EQ(w.timeScale(), 0.0f);
}

}  // namespace
}  // namespace ts
