/*
 * Checks that a component lifts an object which has sunk below the ground height plus a clearance,
 * and otherwise leaves it where it is. The ground is a function the test supplies, and one frame
 * is enough for the correction.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "enemies/StayAboveSeabed.h"
#include "platform/core/World.h"

namespace ts {
namespace {

// A seabed that rises one unit for every unit along x: a dune between two patrol points.
float slope(float x, float) {
    return x;
}

struct Case {
    const char* what;
    Vec3 start;
    bool hasGround;
    Vec3 expected;
};

TEST(StayAboveSeabedTest, LiftsWhatSinksIntoTheSeabedAndLeavesTheRest) {
    // With the ground height equal to x and a clearance of 1, x = 5 has its lowest allowed y at 6,
    // so y = 2 is raised to 6. At x = 3 the limit is 4, and y = 4 already meets it.
    const Case cases[] = {
        {"inside the dune: lifted to the clearance", Vec3(5, 2, 0), true, Vec3(5, 6, 0)},
        {"just on the clearance: untouched", Vec3(3, 4, 0), true, Vec3(3, 4, 0)},
        {"high above: untouched", Vec3(-2, 10, 7), true, Vec3(-2, 10, 7)},
        {"no seabed given: untouched", Vec3(5, -20, 0), false, Vec3(5, -20, 0)},
    };
    for (const Case& c : cases) {
        World world;
        GameObject* shark = world.createObject("shark");
        shark->transform().setPosition(c.start);
        auto* keep = shark->addComponent<StayAboveSeabed>();
        // Left unset for the case without ground, where even y = -20 must stay.
        if (c.hasGround) keep->groundAt = slope;
        keep->clearance = 1.0f;
        world.runFrame(1.0 / 60.0);
        EXPECT_NEAR(glm::distance(shark->transform().position(), c.expected), 0.0f, 1e-4f) << c.what;
    }
}

TEST(StayAboveSeabedTest, AGroundWithoutAHeightMovesNothing) {
    World world;
    GameObject* shark = world.createObject("shark");
    shark->transform().setPosition(Vec3(1, -3, 1));
    // NaN stands for a spot without a height. Adding a clearance to it gives NaN again, so a
    // position computed from it would fail the exact comparison below.
    shark->addComponent<StayAboveSeabed>()->groundAt = [](float, float) { return std::nanf(""); };
    world.runFrame(1.0 / 60.0);
    EXPECT_EQ(shark->transform().position().y, -3.0f);
}

}  // namespace
}  // namespace ts
