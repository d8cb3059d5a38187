/*
 * Checks a component that turns its object about the vertical axis toward a target and falls back
 * to the object tagged Player when that target is not active. The turret stands at the origin with
 * the enemy on +x and the player on -x, so a yaw of 90 means the enemy and 270 the player. Each
 * case needs only one frame, since the turn is not smoothed.
 */
#include <gtest/gtest.h>

#include "cameras/LookAtOnePlayer.h"
#include "platform/core/World.h"
#include "platform/maths/Maths.h"

namespace ts {
namespace {

class LookAtOnePlayerTest : public ::testing::Test {
protected:
    void SetUp() override {
        turret = world.createObject("Turret");
        looker = turret->addComponent<LookAtOnePlayer>();
        player = world.createObject("Player");
        player->setTag("Player");
        // The player stands above the turret and the enemy below it, so any pitch toward either
        // would show.
        player->transform().setPosition(Vec3(-10.0f, 4.0f, 0.0f));
        squad = world.createObject("Squad");
        other = world.createObject("Enemy", squad);
        other->transform().setPosition(Vec3(10.0f, -3.0f, 0.0f));
    }
    float yaw() const { return turret->transform().eulerAngles().y; }

    World world;
    GameObject* turret = nullptr;
    LookAtOnePlayer* looker = nullptr;
    GameObject* player = nullptr;
    GameObject* squad = nullptr;
    GameObject* other = nullptr;
};

TEST_F(LookAtOnePlayerTest, TurnsOnlyAboutTheVerticalTowardItsTarget) {
    looker->target = other;
    world.runFrame(1.0 / 60.0);
    EXPECT_EQ(looker->target.get(), other);
    EXPECT_NEAR(yaw(), 90.0f, 1e-3f);
    EXPECT_NEAR(turret->transform().forward().y, 0.0f, 1e-5f);  // no pitch toward the lower target
}

TEST_F(LookAtOnePlayerTest, FallsBackToThePlayerWhenTheTargetIsSwitchedOff) {
    struct Case {
        const char* what;
        GameObject* off;
    };
    // In the second case the enemy's own flag stays on and only its parent is off, so the check
    // has to take in the hierarchy above the target.
    for (Case c : {Case{"target", other}, Case{"topmost ancestor", squad}}) {
        // The fallback overwrites target with the player, so the enemy must be assigned again for
        // each case.
        looker->target = other;
        other->setActive(true);
        squad->setActive(true);
        c.off->setActive(false);
        world.runFrame(1.0 / 60.0);
        EXPECT_EQ(looker->target.get(), player) << c.what;
        EXPECT_NEAR(yaw(), 270.0f, 1e-3f) << c.what;
    }
}

TEST_F(LookAtOnePlayerTest, DoesNothingWhileNoPlayerIsAround) {
    // A heading of 45 matches neither object, so an unwanted turn cannot go unnoticed. The player
    // still exists with its tag but is switched off, and that counts as no player.
    turret->transform().setEulerAngles(Vec3(0.0f, 45.0f, 0.0f));
    player->setActive(false);
    world.runFrame(1.0 / 60.0);
    EXPECT_FALSE(looker->target);
    EXPECT_NEAR(yaw(), 45.0f, 1e-3f);
}

}  // namespace
}  // namespace ts
