/*
 * Checks the level countdown through the HUD text, the static TimeController fields and the
 * world's time scale. Most tests start the gameplay scene through the fixture and then step frames
 * of 1/60 s; startLevel runs one frame itself, so the count is already one step below its limit at
 * the first expectation. The last test builds a small world with nothing but a timer, its label
 * and its panels.
 */
#include <gtest/gtest.h>

#include "level/GamePlayFixture.h"

namespace ts {
namespace {

class TimeControllerTest : public GamePlayFixture {
protected:
    // The stock scene with other time limits.
    void useLimits(std::array<int, kLevelCount> limits) {
        // Call this before startLevel, which registers its bare scene only when the name is still
        // free. The limits are captured by value because the builder runs at loadScene, after this
        // function has returned.
        w.registerScene(kGamePlaySceneName, [limits](World& world) {
            GamePlayLayout layout;
            layout.timeLimits = limits;
            buildGamePlayParts(world, layout);
        });
    }
};

TEST_F(TimeControllerTest, FirstFrameStepDropsTheCountBelowTheLimit) {
    // One step takes 580 to about 579.98, and the text drops the fraction: 579.
    const struct {
        int level;
        const char* shown;
    } cases[] = {{1, "579/580"}, {2, "179/180"}, {3, "159/160"}, {10, "509/510"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level);
        resetAll();
        startLevel(c.level, c.level);
        EXPECT_EQ(text("HUD/Status/TimerText"), c.shown);
    }
}

TEST_F(TimeControllerTest, CountsWholeSecondsAndHoldsWhilePaused) {
    startLevel(2, 2);
    // With the frame from startLevel that makes 121 steps: 180 - 2.017 = 177.98, shown as 177.
    seconds(2.0);
    EXPECT_EQ(text("HUD/Status/TimerText"), "177/180");
    hud()->OnButtonPause();
    const float left = TimeController::timeToCompleteLevel;
    seconds(30.0);
    EXPECT_EQ(TimeController::timeToCompleteLevel, left);
    EXPECT_EQ(text("HUD/Status/TimerText"), "177/180");
    hud()->OnButtonResumeLevel();
    // 60 more steps make 181 in all, 176.98 left. Had the 30 paused seconds counted, the text
    // would be far lower.
    seconds(1.0);
    EXPECT_EQ(text("HUD/Status/TimerText"), "176/180");
    EXPECT_NEAR(TimeController::timeToCompleteLevel, left - 1.0f, 1e-3f);
}

TEST_F(TimeControllerTest, HoldsWhileTheHudStopsItEvenWithGameTimeRunning) {
    startLevel(1, 1);
    // isTime holds the countdown by itself; the time scale stays at 1, as the last expectation
    // shows.
    GamePlayUIController::isTime = false;
    const float left = TimeController::timeToCompleteLevel;
    seconds(3.0);
    EXPECT_EQ(TimeController::timeToCompleteLevel, left);
    EXPECT_EQ(w.timeScale(), 1.0f);
}

TEST_F(TimeControllerTest, TimeOverHappensOnceAndFreezesTheLevel) {
    useLimits({2, 180, 160, 370, 350, 330, 480, 470, 460, 510});
    startLevel(1, 1);
    // 114 frames and the first one make 1.917 s. The 0.083 s left already reads as 0, yet the
    // level is not over: the text reaches 0 up to a second before the panel comes.
    seconds(1.9);
    EXPECT_FALSE(active("HUD/Panels/TimeOverPanel"));
    EXPECT_EQ(text("HUD/Status/TimerText"), "0/2");
    // Twelve more frames bring the total to 2.117 s, past the limit of 2.
    seconds(0.2);
    EXPECT_TRUE(active("HUD/Panels/TimeOverPanel"));
    EXPECT_TRUE(TimeController::isTimeOver);
    EXPECT_EQ(w.timeScale(), 0.0f);
    EXPECT_EQ(Audio::countPlays("fail"), 1);
    EXPECT_FALSE(active("HUD/GameControls"));
    EXPECT_FALSE(active("HUD/RoboControls"));
    EXPECT_EQ(Settings::getInt(kTotalCash), 0);

    // Even with game time running again, later frames only refresh the text.
    w.setTimeScale(1.0f);
    // A time-over that ran again in these 180 frames would play "fail" a second time.
    seconds(3.0);
    EXPECT_EQ(Audio::countPlays("fail"), 1);
    EXPECT_EQ(text("HUD/Status/TimerText"), "0/2");
}

TEST_F(TimeControllerTest, ALimitBelowZeroEndsTheLevelOnTheFirstFrame) {
    // The limit has run out before the count starts, so the single frame inside startLevel is
    // enough to bring up the panel.
    useLimits({-5, 180, 160, 370, 350, 330, 480, 470, 460, 510});
    startLevel(1, 1);
    EXPECT_TRUE(active("HUD/Panels/TimeOverPanel"));
    EXPECT_EQ(text("HUD/Status/TimerText"), "-5/-5");
}

TEST_F(TimeControllerTest, AWonLevelFreezesTheCountdownWhereItStood) {
    startLevel(1, 1);
    seconds(5.0);
    // Adds two kills and runs the win test. The frame after it lets the HUD settle before its text
    // is taken as the reference.
    killAndCheck(2);
    frame();
    const std::string shown = text("HUD/Status/TimerText");
    seconds(10.0);
    EXPECT_EQ(text("HUD/Status/TimerText"), shown);
    EXPECT_FALSE(TimeController::isTimeOver);
}

TEST_F(TimeControllerTest, StarterClearsTheLastLevelsTimeOver) {
    // Leftovers of a lost level, planted before the scene loads. They are statics, so loading a
    // scene does not clear them unless its code does.
    TimeController::isTimeOver = true;
    TimeController::isGamePaused = true;
    TimeController::timeToCompleteLevel = -1.0f;
    startLevel(3, 3);
    EXPECT_FALSE(TimeController::isTimeOver);
    EXPECT_FALSE(TimeController::isGamePaused);
    EXPECT_FALSE(active("HUD/Panels/TimeOverPanel"));
    EXPECT_EQ(text("HUD/Status/TimerText"), "159/160");
}

// A timer whose level has no entry in its table: no scene around it, so nothing mends the level.
TEST_F(TimeControllerTest, ALevelWithoutALimitCountsNothing) {
    // Levels 0 and -2 lie below the table, 11 lies past ten entries, and 4 lies past a table of
    // three.
    const struct {
        int levelNo;
        std::size_t entries;
    } cases[] = {{0, 10}, {11, 10}, {-2, 10}, {4, 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.levelNo);
        resetAll();
        Settings::setInt(kLevelNo, c.levelNo);
        World small;
        auto* label = small.createObject("Timer")->addComponent<Text>();
        GameObject* panels = small.createObject("Panels");
        // Six inactive children, so that child(3), checked below, exists and would show if the
        // timer opened it.
        for (int i = 0; i < 6; ++i) small.createObject("Panel", panels)->setActive(false);
        auto* tc = small.createObject("GameController")->addComponent<TimeController>();
        tc->timeToCompleteLevels.resize(c.entries);
        tc->timeText = label;
        tc->allPanels = panels;
        // Set by hand, as this world has no HUD controller to do it. Left false, it would hold the
        // count by itself and the missing limit would go untested.
        GamePlayUIController::isTime = true;
        for (int i = 0; i < 30; ++i) small.runFrame(kFrame);
        EXPECT_EQ(label->text, "");
        EXPECT_FALSE(panels->child(3)->activeSelf());
        EXPECT_FALSE(TimeController::isTimeOver);
        EXPECT_EQ(small.timeScale(), 1.0f);
    }
}

}  // namespace
}  // namespace ts
