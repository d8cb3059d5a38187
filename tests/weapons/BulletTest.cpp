#include <gtest/gtest.h>

#include "platform/core/World.h"
#include "weapons/Bullet.h"

namespace ts {
namespace {

// Frames of 1/8 s keep real time exact, so the 2 s edge falls on a known frame.
constexpr double kFrame = 0.125;

class BulletTest : public ::testing::Test {
protected:
    void SetUp() override {
        shot = w.createTemplate("Shot");
        shot->addComponent<Bullet>();
    }
    World w;
    GameObject* shot = nullptr;
};

TEST_F(BulletTest, DriftsAlongItsOwnForwardAtPointEightPerSecond) {
    GameObject* copy = w.spawn(*shot, Vec3(1.0f, 2.0f, 3.0f), Transform::euler(Vec3(0.0f, 90.0f, 0.0f)));
    for (int i = 0; i < 8; ++i) w.runFrame(kFrame);  // 1 s
    EXPECT_NEAR(glm::distance(copy->transform().position(), Vec3(1.8f, 2.0f, 3.0f)), 0.0f, 1e-4f);
}

TEST_F(BulletTest, VanishesAfterTwoSecondsOfRealTimeEvenWhilePaused) {
    for (float scale : {1.0f, 0.0f}) {
        w.setTimeScale(scale);
        Ref<GameObject> copy = w.spawn(*shot, Vec3(0.0f), Quat(1.0f, 0.0f, 0.0f, 0.0f));
        w.runFrame(kFrame);  // first frame: the clock starts
        for (int i = 0; i < 15; ++i) w.runFrame(kFrame);
        ASSERT_TRUE(copy) << "scale " << scale;
        if (scale == 0.0f) {
            EXPECT_EQ(copy->transform().position(), Vec3(0.0f)) << "does not move while paused";
        }
        w.runFrame(kFrame);  // 2 s after the first frame
        EXPECT_FALSE(copy) << "scale " << scale;
    }
}

}  // namespace
}  // namespace ts
