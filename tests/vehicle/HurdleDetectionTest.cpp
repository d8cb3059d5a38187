/*
 * Exercises the vehicle's collision handler, mostly with hand-made contacts and at the end with
 * bodies that meet in the physics. A damaging contact takes 2 from a health value shared by the
 * vehicles and starts a one-second lock on further damage, while crash sounds depend on the
 * contact points and ignore the lock. Entering a water trigger or running out of health puts a
 * message in the level controller's fail text and stops game time. Health, settings and recorded
 * sounds are static, so tests read them without going through a particular vehicle.
 */
#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <string>
#include <vector>

#include "cameras/SmoothFollow.h"
#include "cameras/VehicleCamera.h"
#include "level/GamePlayController.h"
#include "platform/core/World.h"
#include "platform/log/Log.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/settings/Settings.h"
#include "progress/ProgressKeys.h"
#include "progress/SharedValues.h"
#include "vehicle/HurdleDetection.h"

namespace ts {
namespace {

// A coarse step of 20 frames a second keeps the timed tests short. It also sets their resolution:
// runFor(0.05) is a single frame.
constexpr double kFrame = 0.05;

class HurdleDetectionTest : public ::testing::Test {
protected:
    void SetUp() override {
        Settings::resetForTests();
        resetSharedValuesForTests();
        Audio::clearPlays();
        Settings::setInt(kLevelNo, 1);
        World::BuildScope scope(w);
        GameObject* controller = w.createObject("GameController");
        controller->setTag("GameController");
        level = controller->addComponent<GamePlayController>();
        level->failText = w.createObject("FailText")->addComponent<Text>();
        GameObject* camera = w.createObject("MainCamera");
        camera->setTag("MainCamera");
        follow = camera->addComponent<VehicleCamera>();
        vehicle = makeVehicle("PlayerVan");
    }
    void TearDown() override { resetSharedValuesForTests(); }

    // Each vehicle gets its own health bar, but health stays common to them. The clip must be
    // named "crash", since crashes() counts plays by that name. Vehicles made here differ only in
    // their object name.
    HurdleDetection* makeVehicle(const char* name) {
        World::BuildScope scope(w);
        GameObject* o = w.createObject(name);
        o->addComponent<AudioSource>();
        auto* h = o->addComponent<HurdleDetection>();
        h->healthBar = w.createObject("HealthBar")->addComponent<Image>();
        auto clip = std::make_shared<AudioClip>();
        clip->name = "crash";
        h->crashS = clip;
        return h;
    }
    GameObject* thing(const std::string& tag) {
        GameObject* o = w.createObject(tag.empty() ? "Thing" : tag);
        o->setTag(tag);
        return o;
    }
    // One object stands in for the collider, the body and the touched object. The points carry no
    // positions because only their number matters to these tests, and the rigidbody keeps its
    // default unless a test sets it.
    static Contact touch(GameObject* other, int points = 1) {
        Contact c;
        c.gameObject = c.colliderObject = c.bodyObject = other;
        c.points.resize(static_cast<std::size_t>(points));
        return c;
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) w.runFrame(kFrame);
    }
    // Ends early once the time scale is 0, since game time would then stand still and the loop
    // would never finish. The 1e-9 margin stops a sum of 0.05 steps that lands a hair below the
    // target from costing an extra frame.
    void runFor(double seconds) {
        const double until = w.gameTime() + seconds;
        while (w.gameTime() < until - 1e-9 && w.timeScale() > 0.0f) w.runFrame(kFrame);
    }
    // Measured from a full health of 100, so one damaging contact reads as 2.
    int lost() const { return 100 - HurdleDetection::health; }
    static int crashes() { return Audio::countPlays("crash"); }
    const std::string& failMessage() const { return level->failText->text; }

    World w;
    GamePlayController* level = nullptr;
    VehicleCamera* follow = nullptr;
    HurdleDetection* vehicle = nullptr;
};

struct TagCase {
    const char* tag;
    int damage;
    int sounds;
};

class HurdleTagTest : public HurdleDetectionTest, public ::testing::WithParamInterface<TagCase> {};

// The harmless tags are matched exactly, case included: "Street" costs nothing, "street" costs 2.
// An unknown or empty tag counts as an obstacle, and so does "Water" when it is touched as a solid
// body and not entered as a trigger.
TEST_P(HurdleTagTest, OnlyRoadsGrassDiggersAndTrafficAreHarmless) {
    const TagCase& c = GetParam();
    frames(1);
    vehicle->onContactBegin(touch(thing(c.tag)));
    EXPECT_EQ(lost(), c.damage);
    EXPECT_EQ(crashes(), c.sounds);
}

INSTANTIATE_TEST_SUITE_P(Tags, HurdleTagTest,
                         ::testing::Values(TagCase{"Street", 0, 0}, TagCase{"Grass", 0, 0},
                                           TagCase{"digger", 0, 0}, TagCase{"Traffic", 0, 0},
                                           TagCase{"", 2, 1}, TagCase{"street", 2, 1},
                                           TagCase{"RoboBullet", 2, 1}, TagCase{"sharkenemy", 2, 1},
                                           TagCase{"Lights", 2, 1}, TagCase{"Water", 2, 1}),
                         [](const auto& info) {
                             // GoogleTest doesn't accept an empty parameter name, so the case with
                             // the empty tag needs a substitute.
                             return std::string(*info.param.tag ? info.param.tag : "Untagged");
                         });

TEST_F(HurdleDetectionTest, LightsAreKnockedLoose) {
    GameObject* lamp = thing("Lights");
    auto* body = lamp->addComponent<Rigidbody>();
    // A kinematic body isn't moved by collisions or forces. The contact has to clear the flag
    // before the lamp can fall over.
    body->setKinematic(true);
    frames(1);
    Contact c = touch(lamp);
    c.rigidbody = body;
    vehicle->onContactBegin(c);
    EXPECT_FALSE(body->isKinematic());
}

struct LockCase {
    const char* name;
    std::vector<double> contactTimes;
    int lost;
};

class HurdleLockTest : public HurdleDetectionTest, public ::testing::WithParamInterface<LockCase> {};

// In the longest case the contact at 0.0 costs 2 and locks until 1.0, the one at 0.5 is ignored,
// and the one at 1.2 costs 2 and locks again. The timer started at 0.5 ends that new lock at 1.5,
// so the contact at 1.6 also counts and the total is 6. If 1.2 alone governed the lock, it would
// hold until 2.2 and the total would be 4.
TEST_P(HurdleLockTest, OneSecondLockFromEveryDamagingContact) {
    GameObject* wall = thing("Wall");
    for (double at : GetParam().contactTimes) {
        // The times are absolute, so only the remainder is run. For a first contact at 0.0 that is
        // no frame at all.
        runFor(at - w.gameTime());
        vehicle->onContactBegin(touch(wall));
    }
    EXPECT_EQ(lost(), GetParam().lost);
}

// The 0.5 s contact is locked out but starts its own timer, which clears the lock at 1.5 s.
INSTANTIATE_TEST_SUITE_P(Timings, HurdleLockTest,
                         ::testing::Values(LockCase{"HalfSecondApart", {0.0, 0.5}, 2},
                                           LockCase{"OnePointTwoApart", {0.0, 1.2}, 4},
                                           LockCase{"LockedContactTimesItsOwnLock", {0.0, 0.5, 1.2, 1.6}, 6}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(HurdleDetectionTest, OneCrashSoundPerThreeContactPoints) {
    GameObject* wall = thing("Wall");
    // The number of sounds is the points divided by three, rounded up: 3 points give 1, 4 give 2,
    // 7 give 3, and none give silence. No frame runs between the contacts, so the lock never
    // lapses, yet each contact still sounds.
    for (auto [points, sounds] : {std::pair{0, 0}, {1, 1}, {3, 1}, {4, 2}, {7, 3}}) {
        Audio::clearPlays();
        vehicle->onContactBegin(touch(wall, points));
        EXPECT_EQ(crashes(), sounds) << points << " points";
    }
    EXPECT_EQ(lost(), 2);  // all within one lock
}

TEST_F(HurdleDetectionTest, ItsOwnBodyMakesNoSoundButStillCounts) {
    auto* own = vehicle->gameObject().addComponent<Rigidbody>();
    frames(1);
    Contact c = touch(&vehicle->gameObject(), 3);
    // Three points would normally give one sound. A contact whose rigidbody is the vehicle's own
    // stays silent, but the damage doesn't depend on that check.
    c.rigidbody = own;
    vehicle->onContactBegin(c);
    EXPECT_EQ(crashes(), 0);
    EXPECT_EQ(lost(), 2);
}

TEST_F(HurdleDetectionTest, WaterTriggerDrownsATenthOfASecondLater) {
    frames(1);
    GameObject* water = thing("Water");
    auto* volume = water->addComponent<BoxCollider>();
    volume->isTrigger = true;
    // Drowning has two stages: the camera is switched off inside this call, and the failure
    // follows from a timer of 0.1 s. After one frame of 0.05 s time still runs, and 0.1 s later it
    // has stopped.
    vehicle->onTriggerEnter(*volume);
    EXPECT_FALSE(follow->enabled());  // stops following at once
    runFor(0.05);
    EXPECT_EQ(w.timeScale(), 1.0f);
    runFor(0.1);
    EXPECT_EQ(w.timeScale(), 0.0f);
    EXPECT_EQ(failMessage(), HurdleDetection::kDrownMessage);
    EXPECT_EQ(failMessage(), "You're Drown!\n Start over by pressing the RESTART button");
    EXPECT_EQ(lost(), 0);
    frames(100);  // frozen: the controller's own "Mission Failed" timer never comes
    EXPECT_EQ(failMessage(), HurdleDetection::kDrownMessage);
}

// Levels without a vehicle camera follow the vehicle with the follow camera; drowning stops that
// one the same way.
TEST_F(HurdleDetectionTest, DrowningStopsTheFollowCameraOnLevelsWithoutAVehicleCamera) {
    // The camera object is fetched through follow before that component is removed. After the
    // removal follow must not be used again in this test.
    GameObject* camera = &follow->gameObject();
    camera->removeComponent(follow);
    auto* smooth = camera->addComponent<SmoothFollow>();
    smooth->target = &vehicle->gameObject();
    frames(1);
    GameObject* water = thing("Water");
    auto* volume = water->addComponent<BoxCollider>();
    volume->isTrigger = true;
    vehicle->onTriggerEnter(*volume);
    EXPECT_FALSE(smooth->enabled());
}

TEST_F(HurdleDetectionTest, TheExhaustingContactFailsWithCriticalDamageEvenInWater) {
    frames(1);
    // The contact costs 2, so health lands exactly on 0, which already counts as exhausted. The
    // contact is with a solid body and not a trigger, so the damage message is expected in spite
    // of the "Water" tag.
    HurdleDetection::health = 2;
    Settings::setInt(kGetKilled, 4);
    vehicle->onContactBegin(touch(thing("Water")));
    EXPECT_EQ(HurdleDetection::health, 0);
    EXPECT_EQ(failMessage(), "Player's critically damaged!\n Start over by pressing the RESTART button");
    EXPECT_EQ(Settings::getInt(kGetKilled), 5);
    EXPECT_EQ(w.timeScale(), 0.0f);
    frames(30);
    EXPECT_EQ(failMessage(), HurdleDetection::kDamagedMessage);
    EXPECT_TRUE(vehicle->once);
}

TEST_F(HurdleDetectionTest, WithoutALevelControllerTheKillIsStillCounted) {
    // Switched off before the first frame, so no active controller can be found when the vehicle
    // starts. Health goes from 1 to -1, and the tally, never written before, goes from 0 to 1.
    w.findWithTag("GameController")->setActive(false);
    frames(1);
    HurdleDetection::health = 1;
    vehicle->onContactBegin(touch(thing("Wall")));
    EXPECT_EQ(Settings::getInt(kGetKilled), 1);
}

TEST_F(HurdleDetectionTest, OnlyThePlayerSharkEatsScubaDivers) {
    // The name is all that separates the two vehicles, so it decides who can eat a diver. Renaming
    // the shark's object would change the game's behaviour.
    HurdleDetection* shark = makeVehicle("PlayerShark");
    frames(1);
    GameObject* diver = thing("ScubaDiver");
    vehicle->onContactBegin(touch(diver));
    EXPECT_TRUE(diver->activeSelf());
    EXPECT_EQ(lost(), 2);
    // Outlasts the one-second lock, so the shark's contact costs 2 as well: eating the diver
    // doesn't spare the vehicle the damage.
    runFor(1.1);
    shark->onContactBegin(touch(diver));
    EXPECT_FALSE(diver->activeSelf());
    EXPECT_EQ(lost(), 4);  // one health for every form
}

// Signed overflow is undefined in C++, so the result has to be limited to the range of int.
// INT_MIN + 5 less 10 would fall below the range and stays at INT_MIN, while 100 less INT_MAX
// still fits and is kept exact.
TEST_F(HurdleDetectionTest, ExtremeDamageNeverWrapsHealthRound) {
    frames(1);
    struct Case {
        int health, damage, after;
    };
    const Case cases[] = {
        {100, INT_MAX, 100 - INT_MAX},
        {INT_MIN + 5, 10, INT_MIN},
        {-100, INT_MAX, INT_MIN},
        {100, INT_MIN, INT_MAX},  // a negative hit heals, up to the end of the range
    };
    for (const Case& c : cases) {
        HurdleDetection::health = c.health;
        vehicle->Hit(c.damage);
        EXPECT_EQ(HurdleDetection::health, c.after) << c.health << " - " << c.damage;
    }
}

TEST_F(HurdleDetectionTest, HealthBarShowsTheShareOfFullHealth) {
    // The fill is health divided by 100 and never below 0, so -4 shows an empty bar. The bar is
    // brought up to date by running a frame, not by the change of health itself.
    for (auto [health, fill] : {std::pair{100, 1.0f}, {50, 0.5f}, {1, 0.01f}, {-4, 0.0f}}) {
        HurdleDetection::health = health;
        frames(1);
        EXPECT_FLOAT_EQ(vehicle->healthBar->fillAmount(), fill) << health;
    }
}

TEST_F(HurdleDetectionTest, RefreshLiftsThreeUnitsKeepingTheHeading) {
    Transform& t = vehicle->transform();
    t.setPosition(Vec3(4.0f, -1.0f, 2.0f));
    t.setRotation(eulerToQuat(Vec3(10.0f, 70.0f, 5.0f)));
    const Quat heading = t.rotation();
    // The operation is looked up by its text name, so renaming the method without its registered
    // name would break this call. The height goes from -1 to 2, and the whole rotation is kept,
    // including the tilt of 10 and 5 degrees.
    ASSERT_TRUE(vehicle->invokeOperation("OnRefreshBtn", OpArg::none()));
    EXPECT_EQ(t.position(), Vec3(4.0f, 2.0f, 2.0f));
    EXPECT_EQ(t.rotation(), heading);
}

// Through the physics: bodies that really touch.
TEST_F(HurdleDetectionTest, DrivingIntoAWallCostsTwoWithACrash) {
    {
        World::BuildScope scope(w);
        GameObject* wall = thing("Wall");
        wall->transform().setPosition(Vec3(0.0f, 0.0f, 3.0f));
        wall->addComponent<BoxCollider>()->size = Vec3(10.0f, 10.0f, 1.0f);
        GameObject& van = vehicle->gameObject();
        van.addComponent<BoxCollider>()->size = Vec3(1.0f);
        auto* body = van.addComponent<Rigidbody>();
        body->setUseGravity(false);
    }
    frames(1);
    // For a van starting at the origin, its front is at z = 0.5 and the wall's face at 2.5. The
    // gap of 2 units takes about 0.4 s at speed 5. The run ends 0.6 s after that, inside the
    // damage lock, so resting against the wall can't cost another 2.
    vehicle->gameObject().getComponent<Rigidbody>()->setVelocity(Vec3(0.0f, 0.0f, 5.0f));
    runFor(1.0);
    EXPECT_EQ(lost(), 2);
    // The physics decides how many contact points there are, and with them the number of sounds,
    // so only a lower bound can be given.
    EXPECT_GE(crashes(), 1);
}

TEST_F(HurdleDetectionTest, SwimmingIntoWaterFailsTheLevel) {
    {
        World::BuildScope scope(w);
        GameObject* water = thing("Water");
        water->transform().setPosition(Vec3(0.0f, 0.0f, 3.0f));
        auto* volume = water->addComponent<BoxCollider>();
        volume->size = Vec3(10.0f, 10.0f, 1.0f);
        volume->isTrigger = true;
        GameObject& van = vehicle->gameObject();
        van.addComponent<BoxCollider>()->size = Vec3(1.0f);
        van.addComponent<Rigidbody>()->setUseGravity(false);
    }
    frames(1);
    vehicle->gameObject().getComponent<Rigidbody>()->setVelocity(Vec3(0.0f, 0.0f, 5.0f));
    // The water is reached after about 0.4 s and the failure comes 0.1 s later. runFor then
    // returns early, because the time scale has become 0.
    runFor(2.0);
    EXPECT_EQ(w.timeScale(), 0.0f);
    EXPECT_EQ(failMessage(), HurdleDetection::kDrownMessage);
    EXPECT_EQ(lost(), 0);  // a trigger does no damage
}

}  // namespace
}  // namespace ts
