/*
 * Tests the switching of a follow camera between view points and the five-second introduction that
 * hides the controls. CameraSwitch holds a view number and, as frames run, hands the matching view
 * point to SmoothFollow as its target, so the tests set a number, run a frame and then look at the
 * target. Number 0 hands over nothing and leaves the last target in place. Settings and shared
 * values outlive a world and are reset around each test.
 */
#include <gtest/gtest.h>

#include <climits>

#include "cameras/CameraSwitch.h"
#include "cameras/SmoothFollow.h"
#include "hud/GamePlayUIController.h"
#include "platform/core/World.h"
#include "platform/settings/Settings.h"
#include "progress/SharedValues.h"

namespace ts {
namespace {

constexpr double kFrame = 1.0 / 60.0;

// The HUD with two of its control sets, a camera with the follow camera and the view switch; the
// player's rig holds three view points and the look point the camera starts on.
class CameraSwitchTest : public ::testing::Test {
protected:
    void SetUp() override {
        Settings::resetForTests();
        resetSharedValuesForTests();
        // Components load when this scope closes at the end of SetUp, after their fields are set.
        // Without it the switch would load before it had a target to search beside.
        World::BuildScope scope(world);
        hud = world.createObject("GamePlayUIController")->addComponent<GamePlayUIController>();
        hud->gameControls = gameControls = world.createObject("GameControls");
        hud->roboControls = roboControls = world.createObject("RoboControls");
        rig = world.createObject("Rig");
        for (int k = 0; k < 3; ++k) views[k] = world.createObject("View" + std::to_string(k + 1), rig);
        look = world.createObject("Look", rig);
        GameObject* cam = world.createObject("Camera");
        follow = cam->addComponent<SmoothFollow>();
        follow->target = look;
        sw = cam->addComponent<CameraSwitch>();
        sw->Switch = 3;  // whatever the scene says, loading starts on the camera's own target
    }
    void TearDown() override { resetSharedValuesForTests(); }
    void frames(int n) {
        for (int k = 0; k < n; ++k) world.runFrame(kFrame);
    }
    bool controlsShown() const { return gameControls->activeSelf() && roboControls->activeSelf(); }
    // Not the opposite of controlsShown(): with one set shown and the other hidden both are false,
    // so a half-done change fails either check.
    bool controlsHidden() const { return !gameControls->activeSelf() && !roboControls->activeSelf(); }

    World world;
    GamePlayUIController* hud = nullptr;
    GameObject* gameControls = nullptr;
    GameObject* roboControls = nullptr;
    GameObject* rig = nullptr;
    GameObject* views[3] = {};
    GameObject* look = nullptr;
    SmoothFollow* follow = nullptr;
    CameraSwitch* sw = nullptr;
};

TEST_F(CameraSwitchTest, LoadingFindsTheViewPointsBesideTheTarget) {
    EXPECT_EQ(sw->Switch, 0);
    EXPECT_EQ(sw->target.get(), look);
    // Look is a child of the same rig but is not counted as a view point.
    ASSERT_EQ(sw->cameraSwitchView.size(), 3u);
    for (int k = 0; k < 3; ++k) EXPECT_EQ(sw->cameraSwitchView[k].get(), views[k]);
    frames(1);
    EXPECT_EQ(sw->StartingPoint.get(), views[0]);
    EXPECT_EQ(follow->target.get(), look);
}

TEST_F(CameraSwitchTest, SwitchCameraCyclesThroughTheViewPointsAndBack) {
    frames(1);
    // The view numbers run 1, 2, 3, 0. Numbers 1 to 3 pick the view points in order, and 0 leaves
    // the third one in place, hence its second entry.
    GameObject* expected[] = {views[0], views[1], views[2], views[2]};
    for (int press = 0; press < 4; ++press) {
        sw->SwitchCamera();
        EXPECT_EQ(sw->Switch, (press + 1) % 4);
        frames(1);
        // Back at view 0 the camera keeps the view point it was last given.
        EXPECT_EQ(follow->target.get(), expected[press]) << "press " << press + 1;
    }
}

TEST_F(CameraSwitchTest, OnCameraSwitchJumpsIncludingToTheStartingPoint) {
    frames(1);
    // Number n picks view point n, which is index n - 1 here.
    sw->OnCameraSwitch(2);
    frames(1);
    EXPECT_EQ(follow->target.get(), views[1]);
    // Putting the target back to look makes sure that the next result comes from number 4, the
    // starting point, and not from an earlier switch.
    follow->target = look;
    sw->OnCameraSwitch(4);
    frames(1);
    EXPECT_EQ(follow->target.get(), views[0]);
    sw->SwitchCamera();  // past the last view point
    EXPECT_EQ(sw->Switch, 0);
}

TEST_F(CameraSwitchTest, UnknownViewsLeaveTheCameraOnItsTarget) {
    frames(1);
    // One number below the range and two above the starting point's 4.
    for (int n : {-1, 5, 9}) {
        sw->OnCameraSwitch(n);
        frames(1);
        EXPECT_EQ(follow->target.get(), look) << n;
    }
}

TEST_F(CameraSwitchTest, SwitchingOnFromAnyNumberNeverOverflows) {
    frames(1);
    struct Case {
        int set;
        int afterSwitch;
    };
    // Adding 1 to INT_MAX would overflow a signed int, which is undefined, so large numbers must
    // wrap to 0 before that can happen. INT_MIN is simply counted up by one.
    for (const Case c : {Case{INT_MAX, 0}, Case{INT_MAX - 1, 0}, Case{3, 0}, Case{INT_MIN, INT_MIN + 1}}) {
        sw->OnCameraSwitch(c.set);
        sw->SwitchCamera();
        EXPECT_EQ(sw->Switch, c.afterSwitch) << c.set;
        frames(1);
    }
}

TEST_F(CameraSwitchTest, IntroductionForcesTheCameraBackAfterFiveSeconds) {
    frames(1);
    sw->OnCameraSwitch(2);
    // With the first frame this comes to about 4.9 seconds, just short of the limit; the 12 frames
    // that follow carry it to about 5.1.
    frames(static_cast<int>(4.9 / kFrame));
    EXPECT_EQ(sw->Switch, 2);
    frames(12);
    EXPECT_EQ(sw->Switch, 0);
    // View 0 keeps the view point the camera was on.
    EXPECT_EQ(follow->target.get(), views[1]);
}

TEST_F(CameraSwitchTest, ControlsStayHiddenForTheFirstFiveSeconds) {
    frames(1);
    EXPECT_TRUE(controlsHidden());
    // Looking after every frame catches controls that flash up for a moment.
    for (int k = 0; k < static_cast<int>(4.9 / kFrame); ++k) {
        frames(1);
        ASSERT_TRUE(controlsHidden()) << "frame " << k;
    }
    frames(12);
    EXPECT_TRUE(controlsShown());
}

TEST_F(CameraSwitchTest, FrozenGameTimeHoldsTheIntroduction) {
    frames(1);
    sw->OnCameraSwitch(1);
    world.setTimeScale(0.0f);
    // Ten seconds' worth of frames pass, but at time scale 0 no game time does, so the five
    // seconds must still be ahead once time runs again.
    frames(600);
    EXPECT_EQ(sw->Switch, 1);
    EXPECT_TRUE(controlsHidden());
    world.setTimeScale(1.0f);
    frames(static_cast<int>(5.1 / kFrame));
    EXPECT_EQ(sw->Switch, 0);
    EXPECT_TRUE(controlsShown());
}

TEST(CameraSwitchAloneTest, WithoutTheHudOrAFollowCameraNothingFails) {
    World world;
    auto* sw = world.createObject("Camera")->addComponent<CameraSwitch>();
    sw->OnCameraSwitch(2);
    // 400 frames are about 6.7 seconds, enough to get past the introduction.
    for (int k = 0; k < 400; ++k) world.runFrame(kFrame);
    EXPECT_EQ(sw->Switch, 0);  // the introduction still ends on view 0
}

// The view points beside look were found at loading, yet a switch must not pull the camera from a
// target that has none beside it. A null target must stay null as well.
TEST_F(CameraSwitchTest, ATargetWithoutSiblingsIsLeftAlone) {
    GameObject* lone = world.createObject("Lone");
    follow->target = lone;
    sw->OnCameraSwitch(2);
    frames(3);
    EXPECT_EQ(follow->target.get(), lone);
    follow->target = nullptr;
    frames(3);
    EXPECT_EQ(follow->target.get(), nullptr);
}

}  // namespace
}  // namespace ts
