/*
 * Fires the car and robot weapons of a PlyerBulletController and checks how many shots appear,
 * where they start and how they are pushed. Each test makes its own World and passes it to
 * build(), which wires the camera sound, the muzzles and the projectile template. The chosen
 * vehicle and the unlock settings live outside the World, so the fixture resets them before and
 * after each test. Shots are found by tag, and their motion is checked by running frames exactly
 * one physics step long.
 */
#include <gtest/gtest.h>

#include "frontend/VehicleSelection.h"
#include "platform/audio/Audio.h"
#include "platform/core/World.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/settings/Settings.h"
#include "progress/ProgressKeys.h"
#include "weapons/PlyerBulletController.h"

namespace ts {
namespace {

constexpr double kFrame = 1.0 / 60.0;

// A camera with its sound source, five car muzzles 10 units apart on X, a robot muzzle turned to
// the side and tilted, and a gravity-free projectile template.
class PlyerBulletControllerTest : public ::testing::Test {
protected:
    void SetUp() override {
        Settings::resetForTests();
        VehicleSelection::vehicle_no = 0;
        Audio::clearPlays();
    }
    void TearDown() override {
        Settings::resetForTests();
        VehicleSelection::vehicle_no = 0;
    }

    // The world is a parameter because one test builds a new one for each table row. Every call
    // points the fixture's members at the objects of the latest world.
    void build(World& w) {
        GameObject* cam = w.createObject("Main Camera");
        cam->setTag("MainCamera");
        cam->addComponent<AudioSource>();

        shot = w.createTemplate("Shot");
        shot->setTag("PlayerBullet");
        shot->addComponent<SphereCollider>()->radius = 0.1f;
        auto* body = shot->addComponent<Rigidbody>();
        body->setUseGravity(false);
        body->setMass(0.25f);  // the push ignores mass

        GameObject* fire = w.createObject("Fire");
        fire_ = fire->addComponent<PlyerBulletController>();
        fire_->GSound = std::make_shared<AudioClip>(AudioClip{"gun", 44100, {0.5f}});
        fire_->PBullet1 = shot;
        for (int i = 0; i < kVehicleCount; ++i) {
            GameObject* m = w.createObject("CarMuzzle" + std::to_string(i));
            // The spacing lets a shot's x tell which muzzle it left: muzzle 4 stands at x = 40.
            m->transform().setPosition(Vec3(10.0f * i, 0.0f, 0.0f));
            fire_->carspos.emplace_back(m);
        }
        robo = w.createObject("RoboMuzzle");
        robo->transform().setPosition(Vec3(3.0f, 40.0f, -7.0f));
        // Yaw and tilt together make the forward direction differ from every world axis, so a push
        // along a fixed axis would show.
        robo->transform().setEulerAngles(Vec3(-20.0f, 90.0f, 0.0f));
        fire_->RoboBulletPos = robo;
    }

    static std::vector<GameObject*> shots(World& w) { return w.findAllWithTag("PlayerBullet"); }

    GameObject* shot = nullptr;
    GameObject* robo = nullptr;
    PlyerBulletController* fire_ = nullptr;
};

TEST_F(PlyerBulletControllerTest, TenCarPressesInOneSecondFireTenShots) {
    World w;
    build(w);
    w.runFrame(kFrame);
    for (int i = 0; i < 10; ++i) {
        // Through the binding the car's fire button uses.
        ASSERT_TRUE(fire_->invokeOperation("OnCarFireDown", OpArg::none()));
        // Ten presses with 6 frames after each fill 60 frames, or one second. All ten must fire,
        // so this weapon has no lock between presses that lasts 0.1 s or more.
        for (int f = 0; f < 6; ++f) w.runFrame(kFrame);
    }
    EXPECT_EQ(shots(w).size(), 10u);
    EXPECT_EQ(Audio::countPlays("gun"), 10);
}

TEST_F(PlyerBulletControllerTest, ShotFromRestMovesAtTwentyAlongMuzzleForwardAfterOneStep) {
    World w;
    build(w);
    w.runFrame(World::kPhysicsStep);
    fire_->OnRoboFireDown();
    ASSERT_EQ(shots(w).size(), 1u);
    GameObject* copy = shots(w).front();
    EXPECT_NEAR(glm::distance(copy->transform().position(), robo->transform().position()), 0.0f, 1e-5f);
    EXPECT_NEAR(glm::dot(copy->transform().rotation(), robo->transform().rotation()), 1.0f, 1e-5f);
    auto* body = copy->getComponent<Rigidbody>();
    // The shot is still at rest right after the press, because the push takes effect in the next
    // physics step.
    EXPECT_NEAR(glm::length(body->velocity()), 0.0f, 1e-5f);

    const auto steps = w.physicsStepCount();
    w.runFrame(World::kPhysicsStep);
    // Exactly one step must have run, otherwise the velocity below would not show the effect of a
    // single push.
    ASSERT_EQ(w.physicsStepCount(), steps + 1);
    // The template's mass is 0.25, so a push of 20 that took mass into account would give 20 /
    // 0.25 = 80 instead.
    const Vec3 expected = robo->transform().forward() * 20.0f;
    EXPECT_NEAR(glm::distance(body->velocity(), expected), 0.0f, 1e-3f);

    // The push is applied once; from then on the shot coasts.
    for (int i = 0; i < 10; ++i) w.runFrame(World::kPhysicsStep);
    EXPECT_NEAR(glm::distance(body->velocity(), expected), 0.0f, 1e-3f);
}

TEST_F(PlyerBulletControllerTest, CarShotLeavesTheMuzzleOfTheChosenOwnedVehicle) {
    struct Case {
        const char* name;
        int vehicle;
        int unlockKey;  // 0: nothing written
        int expectedMuzzle;
    };
    // Unlock keys count from 1 and vehicles from 0, so vehicle 2 is owned through key 3. Key 2
    // belongs to vehicle 1 and does not help. Without the right key the shot falls back to muzzle
    // 0.
    const Case cases[] = {
        {"vehicle 2 owned", 2, 3, 2},
        {"vehicle 2 not owned", 2, 0, 0},
        {"vehicle 2 with another vehicle's key", 2, 2, 0},
        {"vehicle 4 owned", 4, 5, 4},
        {"vehicle 0 on a fresh install", 0, 0, 0},
    };
    for (const auto& c : cases) {
        // Settings and selection are written before the world is built and its first frame runs,
        // so the controller meets them already in place. The reset keeps one row's key from
        // unlocking a vehicle in the next.
        Settings::resetForTests();
        if (c.unlockKey != 0) Settings::setInt(unlockCarKey(c.unlockKey), 1);
        VehicleSelection::vehicle_no = c.vehicle;
        World w;
        build(w);
        w.runFrame(kFrame);
        fire_->OnCarFireDown();
        auto fired = shots(w);
        ASSERT_EQ(fired.size(), 1u) << c.name;
        EXPECT_NEAR(fired.front()->transform().position().x, 10.0f * c.expectedMuzzle, 1e-5f) << c.name;
        EXPECT_EQ(fire_->carbulletpos.get(), fire_->carspos[c.expectedMuzzle].get()) << c.name;
    }
}

TEST_F(PlyerBulletControllerTest, MissingPiecesOnlySkipTheShot) {
    World w;
    build(w);
    fire_->carspos.clear();  // no car muzzles set up
    // The body is taken off the template itself, so the copies spawned later have none to push.
    shot->removeComponent(shot->getComponent<Rigidbody>());
    w.runFrame(kFrame);
    fire_->OnCarFireDown();
    EXPECT_TRUE(shots(w).empty());
    // A template without a body still leaves the robot's muzzle, unpushed.
    fire_->OnRoboFireDown();
    w.runFrame(World::kPhysicsStep);
    EXPECT_EQ(shots(w).size(), 1u);
    fire_->PBullet1 = nullptr;
    fire_->OnRoboFireDown();
    // The count stays at the one shot fired earlier, which shows that a press without a template
    // adds nothing.
    EXPECT_EQ(shots(w).size(), 1u);
}

}  // namespace
}  // namespace ts
