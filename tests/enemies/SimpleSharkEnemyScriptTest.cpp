/*
 * Takes the simple shark through its whole cycle: bite, retreat to a marker, hold, and come on
 * again, once for each player form, and then checks how it picks a bite point on the car. The
 * flags attack and translateCheck tell the phases apart: attack is set during the retreat, and
 * translateCheck is cleared during the hold after it. The phases are timed in game time, so the
 * tests step through them in order and later assertions build on the state left by earlier ones.
 */
#include <gtest/gtest.h>

#include "EnemyTestScene.h"
#include "enemies/SimpleSharkEnemyScript.h"
#include "frontend/VehicleSelection.h"
#include "platform/maths/Maths.h"

namespace ts {
namespace {

class SimpleSharkEnemyScriptTest : public EnemyTestScene {
protected:
    void SetUp() override {
        EnemyTestScene::SetUp();
        World::BuildScope scope(w);
        // Both bite points are children of their player form, so moving the form moves the point
        // the shark aims for.
        robotBite = w.createObject("RobotBite", robotForm);
        carBite = w.createObject("CarBite", carForm);
        retreat = w.createObject("Retreat");
        retreat->transform().setPosition(Vec3(0.0f, 0.0f, -30.0f));
        shark = enemy<SimpleSharkEnemyScript>("sharkenemy");
        shark->PlayerRobot = robotForm;
        shark->PlayerShark = carForm;
        shark->RobotBiteRef = robotBite;
        shark->carbite = {carBite};
        shark->endMarker = retreat;
    }
    Vec3 pos() const { return shark->transform().position(); }

    GameObject* robotBite = nullptr;
    GameObject* carBite = nullptr;
    GameObject* retreat = nullptr;
    SimpleSharkEnemyScript* shark = nullptr;
};

TEST_F(SimpleSharkEnemyScriptTest, BitesRetreatsAfterTenSecondsThenHoldsTwoSeconds) {
    // 2.5 units is within biting distance, so the very first frame bites and starts the ten-second
    // timer.
    robotForm->transform().setPosition(Vec3(0.0f, 0.0f, 2.5f));
    frames(1);
    EXPECT_EQ(shark->anim->state(), "AttackUp");
    EXPECT_TRUE(shark->hm->stopped());
    EXPECT_FALSE(shark->attack);
    EXPECT_EQ(pos(), Vec3(0.0f));  // no forward motion while biting

    // 200 units is beyond the 100 at which the shark pursues, so any movement from here on belongs
    // to the retreat.
    robotForm->transform().setPosition(Vec3(0.0f, 0.0f, 200.0f));  // out of sight: it waits
    runFor(9.9);
    EXPECT_FALSE(shark->attack);
    EXPECT_EQ(pos(), Vec3(0.0f));

    runFor(0.2);  // the bite timer fires: back to the retreat point, slowing as it nears
    EXPECT_TRUE(shark->attack);
    EXPECT_LT(pos().z, 0.0f);
    EXPECT_EQ(shark->anim->state(), "Swim");
    carForm->setActive(true);  // a change of form waits for the arrival
    const float before = pos().z;
    frames(1);
    // Each frame covers the remaining way times dt / 3. With 30 units left that is 30 / 60 / 3,
    // about 0.17, and the step shrinks as the marker nears.
    EXPECT_NEAR(pos().z, before + (-30.0f - before) * static_cast<float>(kFrame) / 3.0f, 1e-3f);

    // Easing never quite reaches the marker, so arrival counts from 3 units. Going from 30 to 3
    // takes about 3 * ln 10 = 6.9 s, well inside the 30 s limit that ends the loop should attack
    // stay set.
    while (shark->attack && w.gameTime() < 30.0) {
        EXPECT_FALSE(shark->isShark);
        frames(1);
    }
    EXPECT_LT(distance(pos(), retreat->transform().position()), 3.0f);
    EXPECT_FALSE(shark->translateCheck);
    EXPECT_GT(dot(shark->transform().forward(), Vec3(0, 0, -1)), 0.9f);  // turned on the way

    carForm->setActive(false);
    // 50 units ahead is near enough to pursue, so standing still here is due to the hold and not
    // to the distance.
    robotForm->transform().setPosition(pos() + Vec3(0.0f, 0.0f, 50.0f));
    const Vec3 held = pos();
    runFor(1.9);
    EXPECT_EQ(pos(), held);  // faces the bite point without swimming at it
    EXPECT_GT(dot(shark->transform().forward(), kForward), 0.99f);
    runFor(0.2);
    EXPECT_TRUE(shark->translateCheck);
    frames(5);
    EXPECT_GT(pos().z, held.z);
}

TEST_F(SimpleSharkEnemyScriptTest, ASharkThatBitTheCarRetreatsHoldsAndComesBackAsFromTheRobot) {
    robotForm->setActive(false);
    carForm->setActive(true);
    shark->isShark = true;
    carForm->transform().setPosition(Vec3(0.0f, 0.0f, 2.0f));  // the car stays where it was bitten
    frames(1);
    EXPECT_EQ(shark->anim->state(), "AttackUp");
    // Unlike in the robot test the player stays within reach, so the shark has to leave although
    // it could go on biting.
    runFor(10.1);
    ASSERT_TRUE(shark->attack);
    EXPECT_LT(pos().z, 0.0f);  // on its way back, not hanging at the bite point
    EXPECT_EQ(shark->anim->state(), "Swim");

    bool held = false;
    // The time limit turns a shark that never reaches the hold into a failed assertion instead of
    // an endless loop.
    while (!held && w.gameTime() < 40.0) {
        frames(1);
        held = !shark->translateCheck;
    }
    ASSERT_TRUE(held);
    EXPECT_LT(distance(pos(), retreat->transform().position()), 3.0f);
    EXPECT_TRUE(shark->isShark);  // still after the car

    // Once the bite timers started while it sat at the car have run out, it comes on again.
    const double heldFrom = w.gameTime();
    while (shark->dist > SimpleSharkEnemyScript::kBiteDistance && w.gameTime() < heldFrom + 20.0) frames(1);
    EXPECT_LE(shark->dist, SimpleSharkEnemyScript::kBiteDistance);
    // The hold lasts two seconds, so an earlier return to the car would mean it had been skipped.
    EXPECT_GT(w.gameTime(), heldFrom + 2.0);
}

TEST_F(SimpleSharkEnemyScriptTest, ResumesItsPathOnlyInTheFirstSecondAndOnlyFromTwentyOut) {
    // Exactly 20 still lets the path run and 19 pauses it, whereas the robot and the monster
    // already engage at 20.
    robotForm->transform().setPosition(Vec3(0.0f, 0.0f, 20.0f));
    frames(1);
    EXPECT_TRUE(shark->hm->moving());
    robotForm->transform().setPosition(Vec3(0.0f, 0.0f, 19.0f));
    frames(1);
    EXPECT_TRUE(shark->hm->paused());
    robotForm->transform().setPosition(Vec3(0.0f, 0.0f, 60.0f));
    runFor(1.0);
    EXPECT_TRUE(shark->hm->paused());  // the countdown has run out: the path stays paused
}

struct BitePointCase {
    int vehicle;
    // The key counts from 1 and the vehicle from 0, so vehicle 3 is looked up under "unLockCar4".
    int storedUnlock;  // the value under "unLockCar" + (vehicle + 1)
    int expectedEntry;
};

class SharkBitePointTest : public SimpleSharkEnemyScriptTest,
                           public ::testing::WithParamInterface<BitePointCase> {};

// Only a stored 1 counts as owned in these cases: vehicle 4 with 1 gets entry 4, but with 2 it
// falls back to entry 0, as vehicle 3 does with 0.
TEST_P(SharkBitePointTest, PicksTheOwnedVehiclesBitePointElseTheFirst) {
    const BitePointCase& c = GetParam();
    std::vector<Ref<GameObject>> points;
    for (int i = 0; i < 5; ++i) points.emplace_back(w.createObject("Bite" + std::to_string(i)));
    shark->carbite = points;
    VehicleSelection::vehicle_no = c.vehicle;
    Settings::setInt(unlockCarKey(c.vehicle + 1), c.storedUnlock);
    frames(1);
    EXPECT_EQ(shark->CarBiteRef.get(), points[static_cast<std::size_t>(c.expectedEntry)].get());
}

INSTANTIATE_TEST_SUITE_P(Vehicles, SharkBitePointTest,
                         ::testing::Values(BitePointCase{0, 1, 0}, BitePointCase{1, 1, 1},
                                           BitePointCase{3, 0, 0}, BitePointCase{3, 1, 3},
                                           BitePointCase{4, 2, 0}, BitePointCase{4, 1, 4}),
                         [](const ::testing::TestParamInfo<BitePointCase>& info) {
                             return "Vehicle" + std::to_string(info.param.vehicle) + "Stored" +
                                    std::to_string(info.param.storedUnlock);
                         });

TEST_F(SimpleSharkEnemyScriptTest, AShortBitePointListFallsBackToItsFirstEntry) {
    // Vehicle 2 is owned, but the fixture's list has a single entry, so index 2 would lie past its
    // end.
    VehicleSelection::vehicle_no = 2;
    Settings::setInt(kUnLockCar3, 1);
    frames(1);
    EXPECT_EQ(shark->CarBiteRef.get(), carBite);
}

}  // namespace
}  // namespace ts
