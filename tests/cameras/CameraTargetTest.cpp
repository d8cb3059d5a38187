/*
 * Checks a picker that hands a follow camera new targets. The fixture builds a camera tagged
 * MainCamera that follows Start, plus a picker holding three candidate objects, and each test
 * reads the picks back through the camera's own target. Time passes only through frames(), so the
 * timed pick and the direct calls to RandomTargets can be tested apart.
 */
#include <gtest/gtest.h>

#include <set>

#include "cameras/CameraTarget.h"
#include "cameras/SmoothFollow.h"
#include "platform/core/World.h"
#include "platform/maths/Random.h"

namespace ts {
namespace {

constexpr double kFrame = 1.0 / 60.0;

class CameraTargetTest : public ::testing::Test {
protected:
    void SetUp() override {
        Random::setGlobalSeed(7);
        GameObject* cam = world.createObject("Camera");
        cam->setTag("MainCamera");
        follow = cam->addComponent<SmoothFollow>();
        start = world.createObject("Start");
        follow->target = start;
        picker = world.createObject("Director")->addComponent<CameraTarget>();
        // Three candidates, though picks come only from the first two: the third is there to show
        // it is left out.
        for (int k = 0; k < 3; ++k) picker->targets.push_back(world.createObject("T" + std::to_string(k)));
    }
    void frames(int n) {
        for (int k = 0; k < n; ++k) world.runFrame(kFrame);
    }

    World world;
    SmoothFollow* follow = nullptr;
    GameObject* start = nullptr;
    CameraTarget* picker = nullptr;
};

TEST_F(CameraTargetTest, FirstPickComesFiveSecondsIn) {
    // About 294 frames bring the clock to 4.9 s and 12 more to roughly 5.1 s, so the first pick
    // has to fall in between.
    frames(static_cast<int>(4.9 / kFrame));
    EXPECT_EQ(follow->target.get(), start);
    frames(12);
    EXPECT_NE(follow->target.get(), start);
    EXPECT_EQ(picker->mc.get(), &follow->gameObject());
}

TEST_F(CameraTargetTest, OnlyTheFirstTwoTargetsAreEverPicked) {
    frames(1);
    std::set<GameObject*> seen;
    for (int k = 0; k < 400; ++k) {
        picker->RandomTargets();
        ASSERT_GE(picker->i, 0);
        ASSERT_LE(picker->i, 1);
        EXPECT_EQ(follow->target.get(), picker->targets[picker->i].get());
        seen.insert(follow->target.get());
    }
    // Set equality needs both objects to turn up at least once in the 400 draws, not merely no
    // third one.
    EXPECT_EQ(seen, (std::set<GameObject*>{picker->targets[0].get(), picker->targets[1].get()}));
}

TEST_F(CameraTargetTest, WithoutACameraOrEnoughTargetsNothingHappens) {
    frames(1);
    picker->targets.resize(1);
    for (int k = 0; k < 50; ++k) {
        picker->RandomTargets();
        EXPECT_TRUE(follow->target.get() == start || follow->target.get() == picker->targets[0].get());
    }
    picker->mc = nullptr;
    picker->targets.clear();
    picker->RandomTargets();  // no crash
}

}  // namespace
}  // namespace ts
