/*
 * Checks the gameplay HUD in a level started through the shared fixture: which control sets show
 * for the current form, how pausing holds back delayed work, and where the panel buttons lead.
 * Most tests press buttons by their object path, which also exercises the bindings of the scene;
 * others call the handlers directly. The form is held in the class-wide check value, where 1 shows
 * the robot controls and 2 the car controls. Delayed steps run on game time, so they stand still
 * while the level is paused.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "level/GamePlayFixture.h"
#include "vehicle/HurdleDetection.h"

namespace ts {
namespace {

using GamePlayUIControllerTest = GamePlayFixture;

// Which control sets are visible, in the order that the expected values are written in the tests:
// common, robot, car, shark.
struct ShownSets {
    bool game, robo, car, shark;
};

class HudControlsTest : public GamePlayFixture {
protected:
    ShownSets shown() const {
        return {active("HUD/GameControls"), active("HUD/RoboControls"), active("HUD/CarControls"),
                active("HUD/SharkControls")};
    }
    // Compares set by set and not as a whole, so that a failure names the wrong set and the moment
    // given in when.
    void expectShown(ShownSets want, const char* when) const {
        ShownSets got = shown();
        EXPECT_EQ(got.game, want.game) << when << ": common controls";
        EXPECT_EQ(got.robo, want.robo) << when << ": robot controls";
        EXPECT_EQ(got.car, want.car) << when << ": car controls";
        EXPECT_EQ(got.shark, want.shark) << when << ": shark controls";
    }
};

// All three values are left dirty before the start, as a previous level would leave them. The
// start must put the form back to 1, or the car sequence would run and the robot controls would be
// missing from the first frame.
TEST_F(HudControlsTest, LevelStartShowsTheRobotControlsAtOnceWhateverTheLastLevelsForm) {
    GamePlayUIController::check = 2;  // the previous level ended as a car
    EnemyRobotScript::enemyDead = 5;
    HurdleDetection::health = 12;
    startLevel(1, 1);
    EXPECT_EQ(GamePlayUIController::check, 1);
    expectShown({true, true, false, false}, "first frame");
    EXPECT_TRUE(GamePlayUIController::isStart);
    EXPECT_TRUE(GamePlayUIController::isTime);
    EXPECT_TRUE(GamePlayUIController::isCarSelected);
    EXPECT_EQ(EnemyRobotScript::enemyDead, 0);
    EXPECT_EQ(HurdleDetection::health, 100);
    // The start also logs the form at error level. Both the level and the exact text, odd spacing
    // included, have to match.
    bool errorLine = false;
    for (const auto& line : Log::history())
        errorLine |= line.level == LogLevel::Error && line.text == "check _value:1";
    EXPECT_TRUE(errorLine);
}

// Each check sits 0.05 s to one side of a step: 0.25 s is before the common set at 0.3 s, 0.35 s
// is after it, and 0.65 s is after the car set at 0.6 s.
TEST_F(HudControlsTest, ResumingInCarFormShowsTheSetsAfterPointThreeAndPointSixSeconds) {
    startLevel(1, 1);
    GamePlayUIController::check = 2;
    ASSERT_TRUE(press("HUD/GameControls/Pause"));
    expectShown({false, false, false, false}, "paused");
    ASSERT_TRUE(press("HUD/Panels/PausePanel/Resume"));
    seconds(0.25);
    expectShown({false, false, false, false}, "0.25 s");
    seconds(0.1);
    expectShown({true, false, false, false}, "0.35 s");
    seconds(0.3);
    expectShown({true, false, true, false}, "0.65 s");
}

// Only 0.1 s of game time passes between the resume and the second pause. The 5 s of frames that
// follow add nothing, so even the common set, due at 0.3 s, must stay hidden.
TEST_F(HudControlsTest, ResumingWaitsForRunningGameTime) {
    startLevel(1, 1);
    GamePlayUIController::check = 2;
    hud()->OnButtonPause();
    hud()->OnButtonResumeLevel();
    seconds(0.1);
    hud()->OnButtonPause();  // the car sequence stands still with game time
    seconds(5.0);
    expectShown({false, false, false, false}, "paused again");
}

// Form 1 gets its sets at once, and values with no controls of their own get nothing. The second
// look comes after 1 s, beyond the 0.6 s of the car sequence, so a sequence started by mistake
// would show up.
TEST_F(HudControlsTest, ResumingShowsTheSetOfTheCurrentForm) {
    const struct {
        int check;
        ShownSets after;
    } cases[] = {{1, {true, true, false, false}},
                 {0, {false, false, false, false}},
                 {3, {false, false, false, false}}};
    for (const auto& c : cases) {
        SCOPED_TRACE("check " + std::to_string(c.check));
        resetAll();
        startLevel(1, 1);
        GamePlayUIController::check = c.check;
        hud()->OnButtonPause();
        hud()->OnButtonResumeLevel();
        expectShown(c.after, "at once");
        seconds(1.0);
        expectShown(c.after, "a second later");
    }
}

TEST_F(GamePlayUIControllerTest, PauseFreezesTheLevelAndResumeRunsItAgain) {
    startLevel(1, 1);
    ASSERT_TRUE(press("HUD/GameControls/Pause"));
    EXPECT_EQ(w.timeScale(), 0.0f);
    EXPECT_TRUE(active("HUD/Panels/PausePanel"));
    EXPECT_FALSE(GamePlayUIController::isTime);
    EXPECT_EQ(Audio::countPlays("button_click"), 1);
    ASSERT_TRUE(press("HUD/Panels/PausePanel/Resume"));
    EXPECT_EQ(w.timeScale(), 1.0f);
    EXPECT_FALSE(active("HUD/Panels/PausePanel"));
    EXPECT_TRUE(GamePlayUIController::isTime);
    EXPECT_EQ(Audio::countPlays("button_click"), 2);
}

// Three kills win level 3 and freeze time, so each button starts from a time scale of 0. The scale
// is read before the next frame, since the loaded scene may change it. LevelOpen is already 5,
// above the 4 that a win on level 3 would store, and so stays put.
TEST_F(GamePlayUIControllerTest, SceneButtonsLoadTheirScenes) {
    const struct {
        const char* button;
        const char* scene;
        int levelNoAfter;
        float timeScaleAfter;
    } cases[] = {
        {"HUD/Panels/WinPanel/Restart", "Objective_Scene", 3, 0.0f},  // the briefing restores time
        {"HUD/Panels/WinPanel/MainMenu", "Start_menu", 3, 1.0f},
        {"HUD/Panels/WinPanel/NextLevel", "Objective_Scene", 4, 1.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        resetAll();
        startLevel(3, 5);
        killAndCheck(3);
        ASSERT_TRUE(press(c.button));
        EXPECT_EQ(Audio::countPlays("button_click"), 1);
        EXPECT_EQ(w.timeScale(), c.timeScaleAfter);
        frame();
        EXPECT_EQ(w.activeSceneName(), c.scene);
        EXPECT_EQ(Settings::getInt(kLevelNo), c.levelNoAfter);
        EXPECT_EQ(Settings::getInt(kLevelOpen), 5);
    }
}

// The win meets the quota of 7. With no level 11 to play, the button leaves LevelNo at 10, and
// unlike the other scene buttons it plays no click.
TEST_F(GamePlayUIControllerTest, NextLevelOnLevelTenGoesToLevelSelectionAndLeavesTheKeys) {
    startLevel(10, 11);
    killAndCheck(7);
    frame();
    ASSERT_TRUE(press("HUD/Panels/WinPanel/NextLevel"));
    EXPECT_EQ(w.timeScale(), 1.0f);
    EXPECT_EQ(Audio::countPlays("button_click"), 0);
    frame();
    EXPECT_EQ(w.activeSceneName(), "Level_Selection");
    EXPECT_EQ(Settings::getInt(kLevelNo), 10);
    EXPECT_EQ(Settings::getInt(kLevelOpen), 11);
}

// Buttons name their operation as text, which the compiler can't check, so a renamed operation
// would only show up as a dead button.
TEST_F(GamePlayUIControllerTest, EveryButtonIsBoundToAnOperationItsTargetHas) {
    startLevel(1, 1);
    int buttons = 0;
    w.forEachObject([&](GameObject& o) {
        for (Button* b : o.getComponents<Button>()) {
            ++buttons;
            // Inside the lambda a failed ASSERT leaves only the lambda, so the walk goes on with
            // the next object.
            ASSERT_EQ(b->onClick.size(), 1u) << o.path();
            Component* target = b->onClick[0].target.get();
            ASSERT_NE(target, nullptr) << o.path();
            const auto names = target->operationNames();
            EXPECT_NE(std::find(names.begin(), names.end(), b->onClick[0].operation), names.end())
                << o.path() << " -> " << b->onClick[0].operation;
        }
    });
    // Without a lower bound the test would pass on a scene where no button was found at all.
    EXPECT_GE(buttons, 15);
}

TEST_F(GamePlayUIControllerTest, LightButtonAlternates) {
    startLevel(1, 1);
    EXPECT_FALSE(activeSelf("PlayerVan/Light"));
    for (bool on : {true, false, true}) {
        ASSERT_TRUE(press("HUD/GameControls/Light"));
        EXPECT_EQ(activeSelf("PlayerVan/Light"), on);
    }
    EXPECT_EQ(Audio::countPlays("button_click"), 0);
}

// The text is due to last 3 s of game time. The 10 s spent paused don't count, so after resuming
// it is still there at 2.9 s and gone at 3.1 s, with its string cleared too.
TEST_F(GamePlayUIControllerTest, InstructionTextShownWhilePausedWaitsForRunningTime) {
    startLevel(1, 1);
    hud()->OnButtonPause();
    hud()->ShowInsText("Destroy the sharks", 3.0f);
    EXPECT_TRUE(active("HUD/InsText"));
    EXPECT_EQ(text("HUD/InsText"), "Destroy the sharks");
    seconds(10.0);
    EXPECT_TRUE(active("HUD/InsText"));
    hud()->OnButtonResumeLevel();
    seconds(2.9);
    EXPECT_EQ(text("HUD/InsText"), "Destroy the sharks");
    seconds(0.2);
    EXPECT_FALSE(activeSelf("HUD/InsText"));
    EXPECT_EQ(text("HUD/InsText"), "");
}

// The cash key is written before the start and must survive it. The win adds 200 to 1400, and the
// HUD shows 1600 one frame later although the win has frozen time.
TEST_F(GamePlayUIControllerTest, EveryFrameShowsCashAndTheLevelPicture) {
    Settings::setInt(kTotalCash, 1400);
    startLevel(3, 3);
    EXPECT_EQ(text("HUD/CashText"), "1400");
    for (int n = 1; n <= kLevelCount; ++n)
        EXPECT_EQ(activeSelf("HUD/LevelImages/Level" + std::to_string(n)), n == 3) << "picture " << n;
    killAndCheck(3);
    frame();
    EXPECT_EQ(text("HUD/CashText"), "1600");
}

// A w of 1 or -1 means no rotation, as a quaternion and its negative describe the same one. The
// reset therefore clears all three angles, the heading of 70 degrees included.
TEST_F(GamePlayUIControllerTest, ResetButtonRightsTheShark) {
    startLevel(1, 1);
    GameObject* shark = must("PlayerShark");
    shark->transform().setLocalEulerAngles(Vec3(40.0f, 70.0f, 20.0f));
    hud()->OnBtnReset();  // its button sits in the shark controls, hidden in robot form
    EXPECT_NEAR(std::abs(shark->transform().localRotation().w), 1.0f, 1e-5f);
}

// None of the HUD's references are set and level 42 has no picture, so both the frames and the
// handlers have to cope with missing objects. The final scale of 1 shows that pause and resume
// still do their work on time.
TEST_F(GamePlayUIControllerTest, ButtonsSurviveAHudWithoutItsScene) {
    GameObject* o = w.createObject("GamePlayUIController");
    auto* ui = o->addComponent<GamePlayUIController>();
    Settings::setInt(kLevelNo, 42);
    for (int i = 0; i < 3; ++i) w.runFrame(kFrame);
    ui->OnButtonPause();
    ui->OnButtonResumeLevel();
    ui->OnBtnLightPress();
    ui->OnBtnReset();
    ui->ShowInsText("x", 1.0f);
    ui->HideControls();
    EXPECT_EQ(w.timeScale(), 1.0f);
}

}  // namespace
}  // namespace ts
