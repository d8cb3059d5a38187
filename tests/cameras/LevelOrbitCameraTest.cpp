/*
 * Drives an orbit camera rig by keys and button methods, then checks the wanted values and the
 * pose that follows from them. Input changes the Desired values at once, within limits, while the
 * ViewCamera values ease toward them frame by frame and are written to the yaw pivot, the pitch
 * pivot and the camera. The tests keep the two stages apart by checking Desired values right after
 * input and shown values only after frames have run.
 */
#include <gtest/gtest.h>

#include "cameras/LevelOrbitCamera.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/maths/Maths.h"

namespace ts {
namespace {

constexpr double kFrame = 1.0 / 60.0;

// Root with yaw pivot, pitch pivot and camera, as the orbit rig is put together.
class LevelOrbitCameraTest : public ::testing::Test {
protected:
    void SetUp() override {
        Input::reset();
        root = world.createObject("Rig");
        yawPivot = world.createObject("Yaw", root);
        pitchPivot = world.createObject("Pitch", yawPivot);
        camera = world.createObject("Camera", pitchPivot);
        orbit = root->addComponent<LevelOrbitCamera>();
        orbit->ViewCameraTargetTransform = yawPivot;
        orbit->ViewCameraHeightTransform = pitchPivot;
        orbit->ViewCameraTransform = camera;
    }
    void TearDown() override { Input::reset(); }
    void frames(int n) {
        for (int k = 0; k < n; ++k) world.runFrame(kFrame);
    }
    // Releases the key and starts a new input frame at the end, so that the next hold in the same
    // test begins with no key down.
    void hold(Key k, int n) {
        Input::press(k);
        frames(n);
        Input::release(k);
        Input::beginFrame();
    }

    World world;
    GameObject* root = nullptr;
    GameObject* yawPivot = nullptr;
    GameObject* pitchPivot = nullptr;
    GameObject* camera = nullptr;
    LevelOrbitCamera* orbit = nullptr;
};

TEST_F(LevelOrbitCameraTest, HeldPitchKeysStopAtSeventyFiveDegrees) {
    hold(Key::W, 30);  // half a second at 60 per second: -45 to -75
    EXPECT_NEAR(orbit->DesiredCameraRotationX, -75.0f, 1e-3f);
    hold(Key::W, 60);
    EXPECT_FLOAT_EQ(orbit->DesiredCameraRotationX, -75.0f);
    // Ten seconds at 60 degrees per second would cover 600 degrees, but from -75 the value stops
    // at 75.
    hold(Key::S, 600);
    EXPECT_FLOAT_EQ(orbit->DesiredCameraRotationX, 75.0f);
}

TEST_F(LevelOrbitCameraTest, HeldKeysMoveEachWantedValue) {
    struct Case {
        Key key;
        float LevelOrbitCamera::*field;
        float expected;  // after one second held, from the defaults
    };
    // The angle rows show a rate of 60 per second, as in 15 + 60 = 75 and 15 - 60 = -45. The zoom
    // rows end on the limits 28 and 8, so they check the stops rather than a rate.
    const Case cases[] = {
        {Key::A, &LevelOrbitCamera::DesiredCameraTargetRotationY, 75.0f},
        {Key::D, &LevelOrbitCamera::DesiredCameraTargetRotationY, -45.0f},
        {Key::S, &LevelOrbitCamera::DesiredCameraRotationX, 15.0f},
        {Key::Q, &LevelOrbitCamera::DesiredCameraZoomDistance, 28.0f},
        {Key::E, &LevelOrbitCamera::DesiredCameraZoomDistance, 8.0f},
    };
    for (const Case& c : cases) {
        // All cases share one rig, so each starts from the same values again; otherwise D would
        // start from where A ended.
        orbit->DesiredCameraTargetRotationY = 15.0f;
        orbit->DesiredCameraRotationX = -45.0f;
        orbit->DesiredCameraZoomDistance = 8.0f;
        hold(c.key, 60);
        EXPECT_NEAR(orbit->*c.field, c.expected, 1e-2f) << keyName(c.key);
    }
}

TEST_F(LevelOrbitCameraTest, ZoomButtonsStepByATenthOfTheFarthestZoom) {
    orbit->ZoomCameraIn();
    EXPECT_FLOAT_EQ(orbit->DesiredCameraZoomDistance, 8.0f);
    // Each step is 2.8, a tenth of 28. The eighth step would reach 30.4 and is held at 28, and the
    // ninth changes nothing. Stepping in again starts from 28, not from the overshoot, giving
    // 25.2.
    const float expected[] = {10.8f, 13.6f, 16.4f, 19.2f, 22.0f, 24.8f, 27.6f, 28.0f, 28.0f};
    for (float e : expected) {
        orbit->ZoomCameraOut();
        EXPECT_NEAR(orbit->DesiredCameraZoomDistance, e, 1e-4f);
    }
    orbit->ZoomCameraIn();
    EXPECT_NEAR(orbit->DesiredCameraZoomDistance, 25.2f, 1e-4f);
}

TEST_F(LevelOrbitCameraTest, RotateButtonsStepByATenthOfTheRates) {
    // One step is 6 degrees: 15 + 6 = 21, then two steps back give 9. Ten steps up from -45 would
    // reach -105 and stop at -75; thirty down from there would reach 105 and stop at 75.
    orbit->RotateCameraCounterClockwise();
    EXPECT_FLOAT_EQ(orbit->DesiredCameraTargetRotationY, 21.0f);
    orbit->RotateCameraClockwise();
    orbit->RotateCameraClockwise();
    EXPECT_FLOAT_EQ(orbit->DesiredCameraTargetRotationY, 9.0f);
    for (int k = 0; k < 10; ++k) orbit->RotateCameraUp();
    EXPECT_FLOAT_EQ(orbit->DesiredCameraRotationX, -75.0f);
    for (int k = 0; k < 30; ++k) orbit->RotateCameraDown();
    EXPECT_FLOAT_EQ(orbit->DesiredCameraRotationX, 75.0f);
}

TEST_F(LevelOrbitCameraTest, YawIsNeverWrappedSoAResetSwingsTheLongWayBack) {
    // 725 is two full turns plus 5 degrees, so 45 is only 40 degrees away on the circle. The
    // unwrapped difference is 680, and one frame takes off a sixtieth of it, about 11.3 degrees,
    // going down.
    orbit->DesiredCameraTargetRotationY = 725.0f;
    orbit->ViewCameraTargetRotationY = 725.0f;
    orbit->ResetViewCameraToDefaults();
    EXPECT_FLOAT_EQ(orbit->DesiredCameraTargetRotationY, 45.0f);
    EXPECT_FLOAT_EQ(orbit->DesiredCameraRotationX, -45.0f);
    EXPECT_FLOAT_EQ(orbit->DesiredCameraZoomDistance, 16.0f);
    frames(1);
    EXPECT_NEAR(orbit->ViewCameraTargetRotationY, 725.0f - 680.0f * static_cast<float>(kFrame), 1e-2f);
}

TEST_F(LevelOrbitCameraTest, ShownValuesEaseWithoutOvershootAndPoseTheRig) {
    float lastZoom = orbit->ViewCameraZoomDistance;
    for (int k = 0; k < 120; ++k) {
        frames(1);
        EXPECT_GT(orbit->ViewCameraZoomDistance, lastZoom);
        EXPECT_LE(orbit->ViewCameraZoomDistance, 8.0f);
        lastZoom = orbit->ViewCameraZoomDistance;
    }
    // The zoom closes half the share the angles do.
    EXPECT_NEAR(8.0f - orbit->ViewCameraZoomDistance, 5.0f * std::pow(1.0f - 0.5f / 60.0f, 120.0f), 1e-3f);

    EXPECT_NEAR(quatToEuler(yawPivot->transform().rotation()).y, orbit->ViewCameraTargetRotationY, 1e-3f);
    // Euler angles are read back as 0 to 360, so a pitch of -45 shows as 315.
    EXPECT_NEAR(pitchPivot->transform().localEulerAngles().x, 360.0f - 45.0f, 1e-3f);
    EXPECT_NEAR(magnitude(camera->transform().localPosition() - Vec3(0, 0, orbit->ViewCameraZoomDistance)),
                0.0f, 1e-4f);
    // The camera sits at positive local z and still has to look back at the pivot, so its own
    // rotation matters as well as its position.
    const Vec3 toPivot = normalized(yawPivot->transform().position() - camera->transform().position());
    EXPECT_NEAR(dot(camera->transform().forward(), toPivot), 1.0f, 1e-4f);
}

TEST_F(LevelOrbitCameraTest, TheRigGlidesAfterItsTargetOnlyWhenLocked) {
    GameObject* boat = world.createObject("Boat");
    boat->transform().setPosition(Vec3(30.0f, 0.0f, 0.0f));
    orbit->TargetTransform = boat;
    frames(60);
    // Having a target is not enough: a full second passes without the rig moving until the lock is
    // set.
    EXPECT_EQ(root->transform().position(), Vec3(0.0f));
    orbit->LockToTargetTransform = true;
    frames(1);
    // One frame covers 2/60 of the 30 units, so the rig moves 1 unit first and closes in by
    // shrinking steps after that.
    EXPECT_NEAR(root->transform().position().x, 30.0f * 2.0f / 60.0f, 1e-3f);
    frames(600);
    EXPECT_NEAR(root->transform().position().x, 30.0f, 1e-2f);
}

TEST_F(LevelOrbitCameraTest, MissingRigPartsAreSkipped) {
    orbit->ViewCameraTransform = nullptr;
    frames(30);
    EXPECT_NEAR(pitchPivot->transform().localEulerAngles().x, 360.0f - 45.0f, 1e-3f);
    // The reverse case: both pivots are gone and the camera is back, so its zoom has to be written
    // without depending on the pivots.
    orbit->ViewCameraTargetTransform = nullptr;
    orbit->ViewCameraHeightTransform = nullptr;
    orbit->ViewCameraTransform = camera;
    frames(1);
    EXPECT_NEAR(camera->transform().localPosition().z, orbit->ViewCameraZoomDistance, 1e-4f);
}

}  // namespace
}  // namespace ts
