#include <gtest/gtest.h>

#include "content/VehicleHandling.h"
#include "platform/core/World.h"

namespace ts {
namespace {

constexpr double kDt = 1.0 / 60.0;

TEST(VehicleHandlingTest, SpeedBuildsToTheTopOverItsTimeAndTheRobotGetsItsValuesBack) {
    World world;
    VehicleHandling* h = nullptr;
    Joystick* stick = nullptr;
    GameObject* car = nullptr;
    {
        World::BuildScope scope(world);
        stick = world.createObject("Stick")->addComponent<Joystick>();
        stick->vertical.speed = 14.0f;
        stick->horizontal.speed = 90.0f;
        car = world.createObject("Car");
        h = car->addComponent<VehicleHandling>();
        h->stick = stick;
        h->driveSpeed = 20.0f;
        h->turnSpeed = 120.0f;
        h->secondsToTop = 0.5f;
        h->robotDriveSpeed = 14.0f;
        h->robotTurnSpeed = 90.0f;
    }
    stick->setValue(Vec2(0.0f, 1.0f));
    world.runFrame(kDt);
    // Moves off at once, short of the top.
    EXPECT_GT(stick->vertical.speed, 0.0f);
    EXPECT_LT(stick->vertical.speed, 20.0f);
    EXPECT_EQ(stick->horizontal.speed, 120.0f);
    for (int i = 0; i < 20; ++i) world.runFrame(kDt);  // 0.35 s: still building
    EXPECT_LT(stick->vertical.speed, 20.0f);
    for (int i = 0; i < 12; ++i) world.runFrame(kDt);  // past 0.5 s
    EXPECT_FLOAT_EQ(stick->vertical.speed, 20.0f);

    // Let go: it ebbs, but never to a standstill the stick could not start from.
    stick->setValue(Vec2(0.0f));
    for (int i = 0; i < 60; ++i) world.runFrame(kDt);
    EXPECT_FLOAT_EQ(stick->vertical.speed, 20.0f * VehicleHandling::kLaunchShare);

    car->setActive(false);
    EXPECT_EQ(stick->vertical.speed, 14.0f);
    EXPECT_EQ(stick->horizontal.speed, 90.0f);
}

}  // namespace
}  // namespace ts
