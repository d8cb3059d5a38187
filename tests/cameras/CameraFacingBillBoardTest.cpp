/*
 * Checks that a billboard takes on the main camera's rotation each frame and keeps its own when
 * there is no such camera. Each test builds a small world, runs frames and compares directions.
 */
#include <gtest/gtest.h>

#include "cameras/CameraFacingBillBoard.h"
#include "platform/core/World.h"
#include "platform/maths/Maths.h"

namespace ts {
namespace {

TEST(CameraFacingBillBoardTest, ShowsTheCameraItsFaceUprightAsTheCameraSeesIt) {
    World world;
    GameObject* cam = world.createObject("Camera");
    cam->setTag("MainCamera");
    cam->addComponent<Camera>();
    GameObject* bar = world.createObject("HealthBar");
    bar->transform().setPosition(Vec3(4.0f, 2.0f, 9.0f));
    auto* board = bar->addComponent<CameraFacingBillBoard>();
    // After this first frame the board must have found the camera by itself.
    world.runFrame(1.0 / 60.0);
    ASSERT_TRUE(board->main_Camera);

    for (Vec3 euler : {Vec3(0.0f, 0.0f, 0.0f), Vec3(30.0f, 120.0f, 0.0f), Vec3(-10.0f, 200.0f, 25.0f)}) {
        cam->transform().setEulerAngles(euler);
        world.runFrame(1.0 / 60.0);
        // The dot product of two unit vectors is 1 only when they point the same way. Comparing up
        // as well catches a missing roll, such as the 25 degrees in the last case.
        EXPECT_NEAR(dot(bar->transform().forward(), cam->transform().forward()), 1.0f, 1e-4f);
        EXPECT_NEAR(dot(bar->transform().up(), cam->transform().up()), 1.0f, 1e-4f);
    }
}

TEST(CameraFacingBillBoardTest, WithoutAMainCameraItHoldsStill) {
    World world;
    GameObject* bar = world.createObject("HealthBar");
    bar->transform().setEulerAngles(Vec3(0.0f, 33.0f, 0.0f));
    bar->addComponent<CameraFacingBillBoard>();
    world.runFrame(1.0 / 60.0);
    EXPECT_NEAR(bar->transform().eulerAngles().y, 33.0f, 1e-3f);
}

}  // namespace
}  // namespace ts
