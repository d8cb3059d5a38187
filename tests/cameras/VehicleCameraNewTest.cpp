/*
 * Checks a vehicle camera whose follow mode can be switched off for the whole class. Two cameras
 * track the same car, each with its own yaw offset, but they share the static Switch counter: once
 * it is above zero no instance follows any more, including ones created later. Since that counter
 * belongs to no World, the fixture resets the shared values before and after each test.
 */
#include <gtest/gtest.h>

#include "cameras/VehicleCameraNew.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/maths/Maths.h"
#include "progress/SharedValues.h"

namespace ts {
namespace {

constexpr double kFrame = 1.0 / 60.0;

class VehicleCameraNewTest : public ::testing::Test {
protected:
    void SetUp() override {
        Input::reset();
        // The counting test expects its first call to give 1, so a count left by an earlier test
        // would break it.
        resetSharedValuesForTests();
        car = world.createObject("Car");
        for (int k = 0; k < 2; ++k) {
            objs[k] = world.createObject("Camera" + std::to_string(k));
            cams[k] = objs[k]->addComponent<VehicleCameraNew>();
            cams[k]->target = car;
        }
    }
    void TearDown() override {
        Input::reset();
        resetSharedValuesForTests();
    }
    void frames(int n) {
        for (int k = 0; k < n; ++k) world.runFrame(kFrame);
    }

    World world;
    GameObject* car = nullptr;
    GameObject* objs[2] = {};
    VehicleCameraNew* cams[2] = {};
};

TEST_F(VehicleCameraNewTest, YawSettlesOnTheHeadingPlusItsOffset) {
    cams[1]->yRotation = 45.0f;
    car->transform().setEulerAngles(Vec3(0.0f, 100.0f, 0.0f));
    frames(300);
    EXPECT_NEAR(objs[0]->transform().eulerAngles().y, 100.0f, 1e-2f);
    EXPECT_NEAR(objs[1]->transform().eulerAngles().y, 145.0f, 1e-2f);
    const Vec3 pivot = car->transform().position() + Vec3(0.0f, 1.0f, 0.0f);
    // The wanted yaw is 100 + 45 = 145. The camera stands 5 units back from a pivot 1 unit above
    // the car, looking down at 20 degrees.
    const Vec3 expected = pivot + rotate(eulerToQuat(Vec3(20.0f, 145.0f, 0.0f)), kBack) * 5.0f;
    EXPECT_NEAR(distance(objs[1]->transform().position(), expected), 0.0f, 1e-3f);
}

TEST_F(VehicleCameraNewTest, OneCPressFreezesEveryInstanceForGood) {
    frames(60);
    Input::press(Key::C);
    frames(1);
    Input::release(Key::C);
    Input::beginFrame();
    // Both cameras see the same key press in this frame, so the test asks for a count above zero,
    // not for an exact number.
    EXPECT_GT(VehicleCameraNew::Switch, 0);

    const Vec3 at[2] = {objs[0]->transform().position(), objs[1]->transform().position()};
    // The car is both moved and turned, so a camera still following would change its position
    // whichever of the two it reacted to.
    car->transform().setPositionAndRotation(Vec3(9.0f, 0.0f, 9.0f), eulerToQuat(Vec3(0.0f, 70.0f, 0.0f)));
    // A camera made later freezes too: the switch is class-wide.
    GameObject* late = world.createObject("LateCamera");
    late->addComponent<VehicleCameraNew>()->target = car;
    frames(120);
    EXPECT_EQ(objs[0]->transform().position(), at[0]);
    EXPECT_EQ(objs[1]->transform().position(), at[1]);
    EXPECT_EQ(late->transform().position(), Vec3(0.0f));
}

TEST_F(VehicleCameraNewTest, CameraSwitchCountsUpWithoutWrapping) {
    for (int k = 1; k <= 5; ++k) {
        cams[0]->CameraSwitch();
        EXPECT_EQ(VehicleCameraNew::Switch, k);
    }
    // Called by name on the other instance, the operation continues the same count from 5 to 6.
    EXPECT_TRUE(cams[1]->invokeOperation("CameraSwitch", OpArg::none()));
    EXPECT_EQ(VehicleCameraNew::Switch, 6);
}

TEST_F(VehicleCameraNewTest, WithoutATargetItHoldsStill) {
    cams[0]->target = nullptr;
    // A spot away from the origin tells holding still apart from being placed at a default
    // position.
    objs[0]->transform().setPosition(Vec3(1.0f, 2.0f, 3.0f));
    frames(10);
    EXPECT_EQ(objs[0]->transform().position(), Vec3(1.0f, 2.0f, 3.0f));
}

}  // namespace
}  // namespace ts
