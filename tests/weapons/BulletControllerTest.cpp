/*
 * Presses and releases the fire button of a BulletController in a small built scene and checks
 * what a press sets off: the shot, its sound, the arm clip, the hidden button and the impact mark.
 * The fixture resets the shared settings, sound log, random seed and screen size, then build()
 * wires the scene and runs a first frame. Tests must call build() before touching the gun, because
 * the fixture's pointers are null until then. After that they drive time with run() and read
 * results back through tag searches.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/animation/Animation.h"
#include "platform/audio/Audio.h"
#include "platform/core/World.h"
#include "platform/maths/Random.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/render/Screen.h"
#include "platform/settings/Settings.h"
#include "weapons/BulletController.h"

namespace ts {
namespace {

constexpr double kFrame = 1.0 / 60.0;
constexpr float kWallDistance = 20.0f;

// The main camera at the origin looking along +Z, optionally a wall across its view, the robot
// with its arm clip, the fire button, and the arm's muzzle low and to the side so shots never
// reach the wall.
class BulletControllerTest : public ::testing::Test {
protected:
    void SetUp() override {
        Settings::resetForTests();
        Audio::clearPlays();
        // Aim points are random, so a fixed seed makes the sampled pixel ranges the same on each
        // run.
        Random::setGlobalSeed(Random::kDefaultSeed);
        Screen::setSize(1920, 1080);
    }
    // The screen size outlives the fixture, and the aim test changes it, so it is put back for
    // whatever runs next.
    void TearDown() override { Screen::setSize(1920, 1080); }

    void build(bool withWall, float wallYaw = 0.0f) {
        GameObject* cam = w.createObject("Main Camera");
        cam->setTag("MainCamera");
        camera = cam->addComponent<Camera>();
        cam->addComponent<AudioSource>();

        if (withWall) {
            wall = w.createObject("Wall");
            // The box is centred at 20 and 1 thick, so an unturned wall shows its face to the
            // camera at z = 19.5. Its 400 by 400 extent keeps the aim ray on it even when it is
            // yawed.
            wall->transform().setPosition(Vec3(0.0f, 0.0f, kWallDistance));
            wall->transform().setEulerAngles(Vec3(0.0f, wallYaw, 0.0f));
            wall->addComponent<BoxCollider>()->size = Vec3(400.0f, 400.0f, 1.0f);
        }

        robot = w.createObject("PlayerRobot");
        arm = robot->addComponent<ClipPlayer>();
        auto fireClip = std::make_shared<AnimationClip>();
        fireClip->name = "FireWeaponArmLeft";
        arm->clips[fireClip->name] = fireClip;

        button = w.createObject("RoboFireBtn");

        shot = w.createTemplate("ArmShot");
        // The template carries the same tag as its copies. The counts in the tests, such as one
        // shot after one press, rely on the tag search leaving templates out.
        shot->setTag("PlayerBullet");
        shot->addComponent<SphereCollider>()->radius = 0.1f;
        shot->addComponent<Rigidbody>()->setUseGravity(false);

        impact = w.createTemplate("Impact");
        impact->setTag("Impact");

        GameObject* muzzle = w.createObject("RobobulletSpawn");
        muzzle->transform().setPosition(Vec3(0.0f, -100.0f, 0.0f));
        // A yaw of 90 degrees turns the muzzle's forward from +Z to +X, parallel to the unturned
        // wall.
        muzzle->transform().setEulerAngles(Vec3(0.0f, 90.0f, 0.0f));

        GameObject* owner = w.createObject("Weapon");
        gun = owner->addComponent<BulletController>();
        gun->GSound = std::make_shared<AudioClip>(AudioClip{"arm", 44100, {0.5f}});
        gun->impactEffect = impact;
        gun->RoboFireBtn = button;
        gun->bulletPrefab = shot;
        gun->RobobulletSpawn = muzzle;
        gun->PlayerRobot = robot;
        w.runFrame(kFrame);
    }

    void run(double seconds) {
        // Rounding matters because seconds / kFrame can land just under a whole number, and
        // truncating would then drop a frame. For example, 0.55 s must give 33 frames.
        for (int i = 0, n = static_cast<int>(std::lround(seconds / kFrame)); i < n; ++i) w.runFrame(kFrame);
    }
    std::size_t shots() const { return w.findAllWithTag("PlayerBullet").size(); }
    std::vector<GameObject*> impacts() const { return w.findAllWithTag("Impact"); }

    World w;
    Camera* camera = nullptr;
    GameObject* wall = nullptr;
    GameObject* robot = nullptr;
    ClipPlayer* arm = nullptr;
    GameObject* button = nullptr;
    GameObject* shot = nullptr;
    GameObject* impact = nullptr;
    BulletController* gun = nullptr;
};

TEST_F(BulletControllerTest, TwoPressesWithinASecondFireOnce) {
    build(true);
    gun->RoboFireDown();
    EXPECT_TRUE(gun->isFire);
    EXPECT_FALSE(button->activeSelf());
    run(0.5);
    // The second press comes at 0.5 s, inside the lock, so the shot, sound and clip counts below
    // must all stay at one.
    gun->RoboFireDown();
    EXPECT_EQ(shots(), 1u);
    EXPECT_EQ(Audio::countPlays("arm"), 1);
    EXPECT_EQ(arm->playCount(), 1u);
    EXPECT_EQ(arm->lastPlayed(), "FireWeaponArmLeft");

    run(0.55);  // the 1 s lock is over: button back, ready again
    EXPECT_TRUE(button->activeSelf());
    EXPECT_FALSE(gun->isFire);
    gun->RoboFireDown();
    EXPECT_EQ(shots(), 2u);
}

TEST_F(BulletControllerTest, ReleaseClearsTheLockButTheButtonStaysHiddenForTheSecond) {
    build(true);
    gun->RoboFireDown();
    gun->RoboFireUp();
    EXPECT_FALSE(gun->isFire);
    // 54 frames bring the clock to 0.9 s and the next 9 to 1.05 s, so the two checks bracket the
    // one-second mark without depending on the exact frame.
    run(0.9);
    EXPECT_FALSE(button->activeSelf());
    run(0.15);
    EXPECT_TRUE(button->activeSelf());
}

TEST_F(BulletControllerTest, PauseHoldsTheButtonHidden) {
    build(true);
    gun->RoboFireDown();
    w.setTimeScale(0.0f);
    // Three seconds of frames pass with game time frozen, far more than the lock lasts. The full
    // second must still be waited out after the scale returns to 1, which shows the lock counts
    // game time.
    run(3.0);
    EXPECT_FALSE(button->activeSelf());
    EXPECT_TRUE(gun->isFire);
    w.setTimeScale(1.0f);
    run(0.9);
    EXPECT_FALSE(button->activeSelf());
    run(0.15);
    EXPECT_TRUE(button->activeSelf());
    EXPECT_FALSE(gun->isFire);
}

TEST_F(BulletControllerTest, ShotFliesAtSpeedAlongTheMuzzleForward) {
    build(false);
    gun->speed = 30.0f;
    gun->RoboFireDown();
    auto fired = w.findAllWithTag("PlayerBullet");
    ASSERT_EQ(fired.size(), 1u);
    // No frame runs between the press and this read, so the velocity has to be set by the press
    // itself.
    const Vec3 v = fired.front()->getComponent<Rigidbody>()->velocity();
    EXPECT_NEAR(glm::distance(v, Vec3(30.0f, 0.0f, 0.0f)), 0.0f, 1e-4f);
}

TEST_F(BulletControllerTest, AimPointIsTheScreenCentreGiveOrTakeTenPixels) {
    struct Case {
        int width, height;
        int minX, maxX, minY, maxY;
    };
    // The pixel offset runs from -10 to 9 around the integer half of the size. For 1920 that is
    // 960 - 10 = 950 up to 960 + 9 = 969; for 1281 the half is 640, giving 630 to 649.
    const Case cases[] = {
        {1920, 1080, 950, 969, 530, 549}, {1281, 721, 630, 649, 350, 369},  // odd sizes round the centre down
    };
    build(true);
    gun->bulletPrefab = nullptr;  // the mark does not depend on the shot
    for (const auto& c : cases) {
        Screen::setSize(c.width, c.height);
        int minX = 1 << 20, maxX = -(1 << 20), minY = 1 << 20, maxY = -(1 << 20);
        // No frame runs before the marks are counted again, so the count of 400 below also needs
        // destroyed marks to drop out of the tag search at once.
        for (auto* o : impacts()) w.destroy(o);
        // Each axis has 20 possible pixels, so 400 samples make it very likely that both ends turn
        // up. Releasing after each press clears the lock, which lets all the presses fire without
        // time passing.
        for (int i = 0; i < 400; ++i) {
            gun->RoboFireDown();
            gun->RoboFireUp();
        }
        auto marks = impacts();
        ASSERT_EQ(marks.size(), 400u);
        for (GameObject* m : marks) {
            // Back from the mark to the wall, then to the pixel the ray went through.
            const Vec3 hit = m->transform().position() - Vec3(0.0f, 0.0f, -BulletController::kImpactLift);
            const Vec3 px = camera->worldToScreenPoint(hit);
            // The nearest whole pixel is compared with the unrounded value below, since rays are
            // expected to pass through whole pixel coordinates.
            const int x = static_cast<int>(std::lround(px.x)), y = static_cast<int>(std::lround(px.y));
            ASSERT_NEAR(px.x, x, 0.05f);
            ASSERT_NEAR(px.y, y, 0.05f);
            minX = std::min(minX, x), maxX = std::max(maxX, x);
            minY = std::min(minY, y), maxY = std::max(maxY, y);
        }
        EXPECT_EQ(minX, c.minX) << c.width;
        EXPECT_EQ(maxX, c.maxX) << c.width;
        EXPECT_EQ(minY, c.minY) << c.height;
        EXPECT_EQ(maxY, c.maxY) << c.height;
    }
}

TEST_F(BulletControllerTest, ImpactSitsPointTwoInFrontOfTheHitSurface) {
    build(true, 30.0f);  // turned, so the surface normal is not the ray
    gun->RoboFireDown();
    auto marks = impacts();
    ASSERT_EQ(marks.size(), 1u);
    const Transform& mark = marks.front()->transform();
    const Vec3 normal = wall->transform().rotation() * Vec3(0.0f, 0.0f, -1.0f);  // the face the camera sees
    const Vec3 fromCentre = mark.position() - wall->transform().position();
    // Measured along the normal from the wall's centre, half the thickness (0.5) reaches the face
    // and the lift goes on from there. Lifting along the ray instead would give a smaller distance
    // on this turned wall.
    EXPECT_NEAR(glm::dot(fromCentre, normal), 0.5f + BulletController::kImpactLift, 1e-3f);
    EXPECT_NEAR(glm::dot(mark.rotation(), Quat(1.0f, 0.0f, 0.0f, 0.0f)), 1.0f, 1e-6f);
}

// The camera frames the robot from behind, so its ray crosses the robot before the scene.
TEST_F(BulletControllerTest, TheMarkLandsBeyondTheRobotsOwnBodyAndParts) {
    build(true);
    robot->transform().setPosition(Vec3(0.0f, 0.0f, 6.0f));
    robot->addComponent<Rigidbody>()->setUseGravity(false);
    // The body spans z = 4.5 to 7.5 and the child part, centred at 6 + 2.5 = 8.5, spans 7 to 10.
    // Both lie on the ray before the wall face at 19.5, and the part has a collider but no
    // Rigidbody of its own.
    robot->addComponent<BoxCollider>()->size = Vec3(3.0f);
    GameObject* part = w.createObject("Shoulder", robot);
    part->transform().setLocalPosition(Vec3(0.0f, 0.0f, 2.5f));
    part->addComponent<BoxCollider>()->size = Vec3(3.0f);
    w.runFrame(kFrame);
    gun->RoboFireDown();
    auto marks = impacts();
    ASSERT_EQ(marks.size(), 1u);
    EXPECT_NEAR(marks.front()->transform().position().z, kWallDistance - 0.5f - BulletController::kImpactLift,
                1e-3f);
}

TEST_F(BulletControllerTest, RayThatMeetsNothingFiresWithoutImpact) {
    build(false);
    gun->RoboFireDown();
    EXPECT_EQ(shots(), 1u);
    EXPECT_TRUE(impacts().empty());
    EXPECT_FALSE(button->activeSelf());
}

}  // namespace
}  // namespace ts
