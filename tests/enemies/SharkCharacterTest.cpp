/*
 * Runs a physics-driven shark one step at a time against a prey the tests place, and checks the
 * drives the chase script hands to the character. The chase script turns the prey's position into
 * forward, turn, up-down and roll drives and fires bites when close; the character turns drives
 * into motion and animator values while it is alive. The drives are public fields, so the tests
 * read them right after a step.
 */
#include <gtest/gtest.h>

#include <string>

#include "enemies/SharkCharacter.h"
#include "enemies/SharkChaseAttackScript.h"
#include "platform/core/World.h"
#include "platform/maths/Maths.h"

namespace ts {
namespace {

class SharkCharacterTest : public ::testing::Test {
protected:
    void SetUp() override {
        World::BuildScope scope(w);
        prey = w.createObject("Prey");
        GameObject* shark = w.createObject("Shark");
        body = shark->addComponent<Rigidbody>();
        body->setUseGravity(false);
        body->setMass(1000.0f);
        anim = shark->addComponent<Animator>();
        character = shark->addComponent<SharkCharacter>();
        chase = shark->addComponent<SharkChaseAttackScript>();
        chase->chaseTarget = prey;
    }
    // Slightly more than one physics step, so rounding cannot leave a call without one.
    void step() { w.runFrame(World::kPhysicsStep * 1.05); }
    Transform& shark() { return character->transform(); }

    World w;
    GameObject* prey = nullptr;
    Rigidbody* body = nullptr;
    Animator* anim = nullptr;
    SharkCharacter* character = nullptr;
    SharkChaseAttackScript* chase = nullptr;
};

TEST_F(SharkCharacterTest, DriveGrowsWithTheSquaredDistanceUpToTwo) {
    // The drive is a tenth of the squared distance, capped at 2: 3 units give 0.9 and 4 give 1.6,
    // while 5 would give 2.5 and is cut to 2.
    for (auto [d, drive] : {std::pair{1.0f, 0.1f}, {3.0f, 0.9f}, {4.0f, 1.6f}, {5.0f, 2.0f}, {40.0f, 2.0f}}) {
        // The prey is placed relative to the shark each time because the previous step may have
        // moved it.
        prey->transform().setPosition(shark().position() + shark().forward() * d);
        step();
        EXPECT_NEAR(character->forwardAccerelation, drive, 1e-4f) << "at " << d;
        EXPECT_NEAR(character->turnAccerelation, 0.0f, 1e-4f);
    }
    // The turn drives come from the direction alone: 10 right and 10 up make a unit vector with
    // 0.7071 on each axis, whatever the distance.
    prey->transform().setPosition(shark().position() + shark().right() * 10.0f + shark().up() * 10.0f);
    step();
    EXPECT_NEAR(character->turnAccerelation, 0.7071f, 1e-3f);
    EXPECT_NEAR(character->upDownAccerelation, 0.7071f, 1e-3f);
}

TEST_F(SharkCharacterTest, APreyOnTheSharkItselfGivesNoDriveAndEndlessBites) {
    for (int i = 0; i < 3; ++i) {
        prey->transform().setPosition(shark().position());
        step();
        // A zero offset has no direction, and normalising it could yield NaN, which would fail
        // these exact comparisons.
        EXPECT_EQ(character->forwardAccerelation, 0.0f);
        EXPECT_EQ(character->turnAccerelation, 0.0f);
        EXPECT_EQ(character->upDownAccerelation, 0.0f);
        EXPECT_TRUE(anim->consumeTrigger("Bite"));
    }
}

struct RollCase {
    float rollDegrees;
    float lo, hi;
};

class SharkRollTest : public SharkCharacterTest, public ::testing::WithParamInterface<RollCase> {};

TEST_P(SharkRollTest, RollDriveTurnsTheSharkBackUpright) {
    const RollCase& c = GetParam();
    // A kinematic body is not turned by the torque, so the drive is read for exactly this roll.
    body->setKinematic(true);  // hold the pose the case sets
    shark().setRotation(eulerToQuat(Vec3(0.0f, 0.0f, c.rollDegrees)));
    prey->transform().setPosition(Vec3(0.0f, 0.0f, 50.0f));
    step();
    EXPECT_GE(character->rollAccerelation, c.lo);
    EXPECT_LE(character->rollAccerelation, c.hi);
}

// Upright: a small correction; upside down: hard, toward the nearer way up.
INSTANTIATE_TEST_SUITE_P(Poses, SharkRollTest,
                         ::testing::Values(RollCase{0.0f, -1e-5f, 1e-5f}, RollCase{30.0f, -0.51f, -0.49f},
                                           RollCase{-30.0f, 0.49f, 0.51f}, RollCase{100.0f, -2.0f, -1.0f},
                                           RollCase{150.0f, -2.0f, -1.0f}, RollCase{-100.0f, 2.0f, 3.0f},
                                           RollCase{-150.0f, 2.0f, 3.0f}),
                         [](const ::testing::TestParamInfo<RollCase>& info) {
                             // Test names may hold no minus sign, so -30 becomes "RollMinus30".
                             const int roll = static_cast<int>(info.param.rollDegrees);
                             return (roll < 0 ? "RollMinus" : "Roll") +
                                    std::to_string(roll < 0 ? -roll : roll);
                         });

TEST_F(SharkCharacterTest, ExactlyUpsideDownKeepsTheLastRollDrive) {
    body->setKinematic(true);
    shark().setRotation(Quat(0.0f, 0.0f, 0.0f, 1.0f));  // half a turn about forward: right is level
    // An arbitrary marker value: finding it unchanged shows that the step did not write the roll
    // drive at all.
    character->rollAccerelation = 0.7f;
    prey->transform().setPosition(Vec3(0.0f, 0.0f, 50.0f));
    step();
    EXPECT_EQ(character->rollAccerelation, 0.7f);
}

TEST_F(SharkCharacterTest, DeathStopsTheSharkUntilRebirth) {
    prey->transform().setPosition(Vec3(0.0f, 0.0f, 30.0f));
    step();
    character->Death();
    character->Death();
    EXPECT_TRUE(anim->consumeTrigger("Death"));
    EXPECT_FALSE(anim->consumeTrigger("Death"));  // the second call fired nothing
    EXPECT_FALSE(character->isLived);

    body->setVelocity(Vec3(0.0f));
    // The script would not produce -1 here, so its survival over ten steps shows that a dead shark
    // no longer feeds the animator.
    anim->setFloat("Forward", -1.0f);
    for (int i = 0; i < 10; ++i) step();
    EXPECT_EQ(body->velocity(), Vec3(0.0f));
    EXPECT_EQ(anim->getFloat("Forward"), -1.0f);

    character->Rebirth();
    character->Rebirth();
    EXPECT_TRUE(anim->consumeTrigger("Rebirth"));
    EXPECT_FALSE(anim->consumeTrigger("Rebirth"));
    for (int i = 0; i < 10; ++i) step();
    EXPECT_EQ(anim->getFloat("Forward"), 2.0f);
    // 12 units/s² for 0.2 s would give 2.4 units/s, so a limit of 1 leaves room for damping.
    EXPECT_GT(dot(body->velocity(), kForward), 1.0f);  // 12 units/s² for 0.2 s
}

TEST_F(SharkCharacterTest, EveryBiteOperationFiresItsOwnTrigger) {
    // Prey and shark both sit at the origin, where the chase script would fire "Bite" on each step
    // and blur which call set the trigger.
    chase->setEnabled(false);
    step();
    for (const char* op :
         {"Hit", "Bite", "BiteRight", "BiteLeft", "BiteDown", "BiteUp", "TwistBiteRight", "TwistBiteLeft"}) {
        ASSERT_TRUE(character->invokeOperation(op, OpArg::none())) << op;
        EXPECT_TRUE(anim->consumeTrigger(op)) << op;
    }
}

}  // namespace
}  // namespace ts
