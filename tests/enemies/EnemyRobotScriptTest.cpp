/*
 * Follows the robot and the monster through an encounter: engaging, counting down to an attack,
 * losing sight of the player and dying. Both fixtures extend the common scene and put the player
 * inside the engage distance, so the countdown runs from the first frame unless a test moves the
 * player away. The two differ in what the tests expect: the robot restarts its countdown after
 * each shot and switches its animator off, while the monster's countdown runs on below zero and
 * its animator stays on.
 */
#include <gtest/gtest.h>

#include "EnemyTestScene.h"
#include "enemies/EnemyRobotScript.h"
#include "enemies/enemymonster.h"
#include "platform/maths/Maths.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"

namespace ts {
namespace {

// One eighth is a power of two, so eight steps add up to exactly 1.0; steps of 1/60 could miss the
// end of the countdown by a frame.
constexpr double kEighth = 0.125;  // exact steps, so the one-second countdown lands on a frame

class EnemyRobotScriptTest : public EnemyTestScene {
protected:
    void SetUp() override {
        EnemyTestScene::SetUp();
        World::BuildScope scope(w);
        // A template rather than a live object: shots() has to be 0 before the first shot although
        // the template carries the same tag.
        shot = w.createTemplate("Shot");
        shot->setTag("RoboBullet");
        shot->addComponent<SphereCollider>()->radius = 0.1f;
        // Without gravity the shot keeps its launch velocity, which the first test compares with
        // the robot's forward direction.
        shot->addComponent<Rigidbody>()->setUseGravity(false);
        robot = enemy<EnemyRobotScript>("RoboticEnemyShark");
        robot->PlayerRobot = robotForm;
        robot->PlayerShark = carForm;
        robot->isRobot = true;
        robot->speed = 10.0f;
        robot->Robobullet = shot;
        // A child of the robot, so the spawn point follows it as it moves and turns.
        GameObject* muzzle = w.createObject("Muzzle", &robot->gameObject());
        muzzle->transform().setLocalPosition(Vec3(0.0f, 0.5f, 1.0f));
        robot->RobobulletSpawn = muzzle;
        robotForm->transform().setPosition(Vec3(0.0f, 0.0f, 10.0f));
    }
    std::size_t shots() const { return w.findAllWithTag("RoboBullet").size(); }

    GameObject* shot = nullptr;
    EnemyRobotScript* robot = nullptr;
};

TEST_F(EnemyRobotScriptTest, FirstShotAfterAFullSecondThenOncePerSecond) {
    const auto logMark = Log::lastSeq();
    // Seven eighths leave 0.125 s on the countdown; the eighth frame brings it to zero and fires.
    frames(7, kEighth);
    EXPECT_EQ(shots(), 0u);
    frames(1, kEighth);
    ASSERT_EQ(shots(), 1u);
    EXPECT_TRUE(Log::containsSince("IN SHOOT PALYER", logMark));
    EXPECT_EQ(robot->anim->state(), "shoot");
    GameObject* fired = w.findWithTag("RoboBullet");
    const Vec3 forward = robot->transform().forward();
    EXPECT_NEAR(distance(fired->getComponent<Rigidbody>()->velocity(), forward * 10.0f), 0.0f, 1e-4f);
    EXPECT_NEAR(distance(fired->transform().position(), robot->RobobulletSpawn->transform().position()), 0.0f,
                1e-4f);
    // Eight more frames make one more second, so the countdown must have been set back to a full
    // second by the shot.
    frames(8, kEighth);
    EXPECT_EQ(shots(), 2u);
}

TEST_F(EnemyRobotScriptTest, TheCountdownKeepsItsValueWhileThePlayerIsAway) {
    // Half a second is used up here. The ten frames that follow last 1.25 s and would exhaust the
    // rest if the countdown ran on with the player out of range.
    frames(4, kEighth);
    robotForm->transform().setPosition(Vec3(0.0f, 0.0f, 40.0f));
    frames(10, kEighth);
    EXPECT_FLOAT_EQ(robot->shootTime, 0.5f);
    EXPECT_TRUE(robot->anim->enabled());
    EXPECT_EQ(robot->anim->state(), "walk");
    EXPECT_TRUE(robot->hm->moving());
    // The robot may have moved meanwhile, so the player returns to 10 units ahead of where it now
    // stands. The remaining 0.5 s then takes four frames: none fires in three, the fourth does.
    const float away = robot->transform().position().z;
    robotForm->transform().setPosition(Vec3(0.0f, 0.0f, away + 10.0f));
    frames(3, kEighth);
    EXPECT_EQ(shots(), 0u);
    frames(1, kEighth);
    EXPECT_EQ(shots(), 1u);
}

TEST_F(EnemyRobotScriptTest, KilledWhileEngagedItDiesOnTheAnimatorItSwitchedOff) {
    frames(3);
    ASSERT_FALSE(robot->anim->enabled());
    // The animator is already off at this point, so the death state has to be set without
    // switching it back on.
    robot->roboHealthbar->setFillAmount(0.0f);
    frames(1);
    EXPECT_TRUE(robot->isDead);
    EXPECT_FALSE(robot->anim->enabled());
    EXPECT_EQ(robot->anim->state(), "death");
    EXPECT_EQ(robot->speed, 0.0f);
    const Vec3 where = robot->transform().position();
    // Longer than the one-second countdown, so a robot still counting would have fired, yet short
    // of the two seconds after which a dead enemy is deactivated.
    runFor(1.5);
    EXPECT_EQ(shots(), 0u);  // a dead robot neither fires nor moves
    EXPECT_EQ(robot->transform().position(), where);
}

TEST_F(EnemyRobotScriptTest, AimsAtTheRobotFormWhenBothFlagsAreSetThenFollowsTheFormInUse) {
    robot->isShark = true;
    // The car form is nearer, 5 units against 10, so a dist of 10 shows that the choice follows
    // the flags and not the distance.
    carForm->transform().setPosition(Vec3(5.0f, 0.0f, 0.0f));
    frames(1);
    EXPECT_EQ(robot->target.get(), robotForm);
    EXPECT_FLOAT_EQ(robot->dist, 10.0f);
    robotForm->setActive(false);
    carForm->setActive(true);
    // Swapping the active form has to clear isRobot and keep isShark; the target follows from that
    // within these two frames.
    frames(2);
    EXPECT_EQ(robot->target.get(), carForm);
    EXPECT_TRUE(robot->isShark);
    EXPECT_FALSE(robot->isRobot);
}

class EnemyMonsterTest : public EnemyTestScene {
protected:
    void SetUp() override {
        EnemyTestScene::SetUp();
        World::BuildScope scope(w);
        // A child of the player, so moving robotForm moves the aim point too.
        aim = w.createObject("RobotBite", robotForm);
        monster = enemy<enemymonster>("SimpleEnemyShark");
        monster->PlayerRobot = robotForm;
        monster->RobotBiteRef = aim;
        monster->isRobot = true;
        robotForm->transform().setPosition(Vec3(0.0f, 0.0f, 5.0f));
    }
    GameObject* aim = nullptr;
    enemymonster* monster = nullptr;
};

TEST_F(EnemyMonsterTest, RaisesAttackEveryCloseFrameOnceItsCountdownRanOut) {
    frames(7, kEighth);
    EXPECT_FALSE(monster->anim->getBool("attack"));
    frames(1, kEighth);
    EXPECT_TRUE(monster->anim->getBool("attack"));
    for (int i = 0; i < 3; ++i) {
        // Lowering the flag by hand shows that the script raises it anew in each close frame
        // instead of leaving it set from the first time.
        monster->anim->setBool("attack", false);
        frames(1, kEighth);
        EXPECT_TRUE(monster->anim->getBool("attack"));
    }
    EXPECT_TRUE(monster->anim->enabled());  // the monster leaves its animator alone up close
    // Below zero means the countdown was not restarted, unlike the robot's.
    EXPECT_LT(monster->shootTime, 0.0f);
}

TEST_F(EnemyMonsterTest, SwimsItsPathFarAwayAndDiesByParameter) {
    robotForm->transform().setPosition(Vec3(0.0f, 0.0f, 50.0f));
    frames(1);
    EXPECT_TRUE(monster->anim->getBool("swim"));
    EXPECT_TRUE(monster->hm->moving());
    // The monster targets the bite point, not the player object that carries it.
    EXPECT_EQ(monster->target.get(), aim);
    monster->roboHealthbar->setFillAmount(0.0f);
    frames(1);
    EXPECT_TRUE(monster->anim->getBool("death"));
    EXPECT_TRUE(monster->hm->stopped());
}

}  // namespace
}  // namespace ts
