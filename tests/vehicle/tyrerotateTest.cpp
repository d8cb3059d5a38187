/*
 * Runs a wheel in a small world and checks how far the component turns it per frame. The first
 * test lets one amount act alone under a turned parent, the second leaves both at their defaults
 * and compares with a single Euler turn.
 */
#include <gtest/gtest.h>

#include "platform/core/World.h"
#include "platform/maths/Maths.h"
#include "vehicle/tyrerotate.h"

namespace ts {
namespace {

TEST(tyrerotateTest, TurnsByItsAmountsEveryFrameWhateverTheClock) {
    World world;
    GameObject* hub = world.createObject("Hub");
    GameObject* wheel = world.createObject("Wheel", hub);
    // The parent is turned so that a spin about a world axis would not match the expected local
    // rotation.
    hub->transform().setEulerAngles(Vec3(0.0f, 90.0f, 0.0f));
    auto* spin = wheel->addComponent<tyrerotate>();
    spin->yRotation = 0.0f;

    world.runFrame(1.0 / 60.0);
    EXPECT_NEAR(angleBetween(wheel->transform().localRotation(), angleAxis(12.0f, kRight)), 0.0f, 1e-2f);

    // A slow frame and a frozen clock turn it just as far.
    world.runFrame(1.0 / 10.0);
    world.setTimeScale(0.0f);
    world.runFrame(1.0 / 60.0);
    EXPECT_NEAR(angleBetween(wheel->transform().localRotation(), angleAxis(36.0f, kRight)), 0.0f, 1e-2f);

    // Sixty frames are two full turns, about the wheel's own axis.
    for (int k = 0; k < 57; ++k) world.runFrame(1.0 / 60.0);
    EXPECT_NEAR(angleBetween(wheel->transform().localRotation(), kIdentity), 0.0f, 1e-2f);
}

TEST(tyrerotateTest, BothAmountsActTogetherAsOneEulerTurn) {
    World world;
    GameObject* wheel = world.createObject("Wheel");
    wheel->addComponent<tyrerotate>();
    world.runFrame(1.0 / 60.0);
    EXPECT_NEAR(angleBetween(wheel->transform().rotation(), eulerToQuat(Vec3(12.0f, 12.0f, 0.0f))), 0.0f,
                1e-2f);
}

}  // namespace
}  // namespace ts
