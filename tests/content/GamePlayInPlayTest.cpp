// The assembled gameplay scene played the way a player plays it: the faults that only show when
// every script, body and camera of a level runs together.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "cameras/CameraSwitch.h"
#include "content/GamePlayScene.h"
#include "content/LevelData.h"
#include "content/Models.h"
#include "content/PlayedLevel.h"
#include "content/StubScenes.h"
#include "content/Terrain.h"
#include "enemies/EnemyRobotScript.h"
#include "enemies/SimpleSharkEnemyScript.h"
#include "enemies/enemymonster.h"
#include "hud/GamePlayUIController2.h"
#include "level/GamePlayController.h"
#include "platform/animation/Animation.h"
#include "platform/application/Application.h"
#include "platform/audio/Audio.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/joystick/Joystick.h"
#include "platform/pathmover/PathMover.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/settings/Settings.h"
#include "platform/touch/TouchInput.h"
#include "platform/ui/Ui.h"
#include "progress/SharedValues.h"
#include "vehicle/HurdleDetection.h"
#include "weapons/Bullet.h"
#include "weapons/GunPitchLimit.h"
#include "weapons/MuzzleFlash.h"
#include "weapons/RMlaser.h"

namespace ts {
namespace {

constexpr double kPastIntroduction = CameraSwitch::kIntroductionSeconds + 0.1;

using Play = test::PlayedLevel;

float horizontalDistance(Vec3 a, Vec3 b) {
    return std::hypot(a.x - b.x, a.z - b.z);
}

// ------------------------------------------------------------------ the player and the seabed

// A few seconds after the change to the car the level's sharks arrive; the car stays on the
// seabed with them about it, and so does the robot it turns back into.
TEST(GamePlayInPlayTest, TheCarStaysOnTheSeabedWithSharksAboutIt) {
    for (int n : {1, 2, 6, 8, 10}) {
        SCOPED_TRACE("level " + std::to_string(n));
        Play p(n);
        p.seconds(6.0);
        ASSERT_TRUE(p.press("HUD/RoboControls/Transform"));
        GameObject* car = p.at("PlayerVan/Car0");
        float lowest = 1e9f;
        for (int i = 0; i < 25 * 60; ++i) {
            p.frame();
            if (!car->activeInHierarchy()) continue;
            const Vec3 c = car->transform().position();
            lowest = std::min(lowest, c.y - p.ground(c));
        }
        EXPECT_GT(lowest, -0.5f);
        ASSERT_TRUE(p.press("HUD/CarControls/Transform"));
        p.seconds(8.0);
        GameObject* robot = p.at("PlayerVan/Robot");
        ASSERT_TRUE(robot->activeInHierarchy());
        const Vec3 r = robot->transform().position();
        EXPECT_GT(r.y - p.ground(r), -0.5f);
    }
}

// The sticks held through a change of form move nothing: the form put away stays where it was,
// and the new one appears there, on the seabed, on both rigs.
TEST(GamePlayInPlayTest, SticksHeldThroughAChangeOfFormMoveNoHiddenForm) {
    for (int n : {1, 2}) {
        SCOPED_TRACE("level " + std::to_string(n));
        Play p(n);
        p.seconds(kPastIntroduction);
        GameObject* robot = p.at("PlayerVan/Robot");
        GameObject* car = p.at("PlayerVan/Car0");
        auto* drive = p.at("HUD/GameControls/DriveControls/Joystick1")->getComponent<Joystick>();
        auto* climb = p.at("HUD/GameControls/DriveControls/Joystick2")->getComponent<Joystick>();
        const Vec3 start = robot->transform().position();
        ASSERT_TRUE(p.press("HUD/RoboControls/Transform"));
        float hiddenMoved = 0.0f;
        for (int i = 0; i < 8 * 60 && !car->activeInHierarchy(); ++i) {
            drive->setValue(Vec2(0.3f, 1.0f));
            climb->setValue(Vec2(0.0f, -1.0f));  // down, into the seabed
            p.frame();
            if (!robot->activeInHierarchy())
                hiddenMoved = std::max(hiddenMoved, glm::distance(robot->transform().position(), start));
        }
        drive->setValue(Vec2(0.0f));
        climb->setValue(Vec2(0.0f));
        ASSERT_TRUE(car->activeInHierarchy());
        EXPECT_LT(hiddenMoved, 0.5f);
        const Vec3 c = car->transform().position();
        EXPECT_LT(horizontalDistance(c, start), 3.0f);
        EXPECT_GT(c.y - p.ground(c), -0.5f);
    }
}

// Enemies reach the player, bite and shoot, but never shove a player who leaves the sticks alone.
TEST(GamePlayInPlayTest, EnemiesTouchingAnIdlePlayerDoNotShoveIt) {
    for (int n : {1, 5}) {
        SCOPED_TRACE("level " + std::to_string(n));
        Play p(n);
        p.seconds(1.0);
        GameObject* robot = p.at("PlayerVan/Robot");
        const Vec3 start = robot->transform().position();
        float farthest = 0.0f;
        for (int i = 0; i < 40 * 60 && p.w.timeScale() > 0.0f; ++i) {
            p.frame();
            farthest = std::max(farthest, horizontalDistance(robot->transform().position(), start));
        }
        EXPECT_LT(farthest, 1.0f);
        EXPECT_LT(HurdleDetection::health, 100) << "nothing reached the player";
    }
}

// The shark's bite, retreat and hold happen in play: a shark swimming at the robot reaches its
// bite point, its bite timer later sends it off to its retreat point, and it holds there.
TEST(GamePlayInPlayTest, SharksBiteTheRobotAndThenRetreat) {
    Play p(1);
    GameObject* enemies = p.at("Levels/Level1/Enemies");
    bool bit = false, retreated = false, held = false;
    for (int i = 0; i < 60 * 60 && !held; ++i) {
        p.frame();
        for (std::size_t k = 0; k < enemies->childCount(); ++k) {
            GameObject* e = enemies->child(k);
            auto* shark = e->getComponent<SimpleSharkEnemyScript>();
            if (!shark) continue;
            if (auto* a = e->getComponent<Animator>(); a && a->state() == "AttackUp") bit = true;
            if (bit && shark->attack) retreated = true;
            if (retreated && !shark->translateCheck) held = true;
        }
    }
    EXPECT_TRUE(bit);
    EXPECT_TRUE(retreated);
    EXPECT_TRUE(held);
}

// ------------------------------------------------------------------ weapons

// The arm weapon fires as its clip starts, with the arm still hanging: the shot leaves level,
// along the robot's heading, not into the seabed.
TEST(GamePlayInPlayTest, TheRobotsFireButtonShootsAhead) {
    Play p(1);
    p.seconds(kPastIntroduction);
    GameObject* robot = p.at("PlayerVan/Robot");
    ASSERT_TRUE(p.press("HUD/RoboControls/FireButton"));
    GameObject* shot = p.w.findWithTag("PlayerBullet");
    ASSERT_NE(shot, nullptr);
    const Vec3 v = shot->getComponent<Rigidbody>()->velocity();
    ASSERT_GT(glm::length(v), 1.0f);
    EXPECT_GT(glm::dot(glm::normalize(v), robot->transform().forward()), 0.95f);
}

template <class T>
std::vector<T*> everyLive(const World& w) {
    std::vector<T*> found;
    w.forEachObject(
        [&](GameObject& o) {
            if (auto* c = o.getComponent<T>()) found.push_back(c);
        },
        false);
    return found;
}

// Every shot lights a flash at the muzzle it leaves, which stays there and fades while the shot
// flies on; the arm weapon's shot trails a laser beam whose textures scroll.
TEST(GamePlayInPlayTest, ShotsLightAMuzzleFlashAndTheArmWeaponALaser) {
    Play p(1);
    p.seconds(kPastIntroduction);
    GameObject* muzzle = p.at("PlayerVan/Robot")->child(kRobotMuzzle);
    ASSERT_TRUE(p.press("HUD/RoboControls/GunButton"));
    auto flashes = everyLive<MuzzleFlash>(p.w);
    ASSERT_EQ(flashes.size(), 1u);
    EXPECT_LT(glm::distance(flashes.front()->transform().position(), muzzle->transform().position()), 0.01f);
    const float bright = flashes.front()->gameObject().getComponent<Light>()->intensity;
    EXPECT_GT(bright, 0.5f);
    p.seconds(0.3);
    ASSERT_EQ(everyLive<MuzzleFlash>(p.w).size(), 1u);
    EXPECT_LT(flashes.front()->gameObject().getComponent<Light>()->intensity, bright);
    GameObject* shot = p.w.findWithTag("PlayerBullet");
    ASSERT_NE(shot, nullptr);
    EXPECT_GT(glm::distance(shot->transform().position(), flashes.front()->transform().position()), 3.0f);
    p.seconds(2.0);
    EXPECT_TRUE(everyLive<MuzzleFlash>(p.w).empty()) << "a flash goes once its light is out";

    ASSERT_TRUE(p.press("HUD/RoboControls/FireButton"));
    EXPECT_EQ(everyLive<MuzzleFlash>(p.w).size(), 1u);
    auto lasers = everyLive<RMlaser>(p.w);
    ASSERT_EQ(lasers.size(), 1u);
    const Vec2 offset =
        lasers.front()->gameObject().getComponent<MeshRenderer>()->material.textureOffset(Material::kMainTex);
    p.seconds(0.2);
    EXPECT_NE(
        lasers.front()->gameObject().getComponent<MeshRenderer>()->material.textureOffset(Material::kMainTex),
        offset);
    EXPECT_TRUE(lasers.front()->gameObject().parent()->compareTag("PlayerBullet"));
}

// A monster close to the player lunges and spits slow globes of venom at it: short-lived shots
// that drift on by themselves.
TEST(GamePlayInPlayTest, MonstersSpitSlowVenomAtThePlayer) {
    Play p(3);
    p.seconds(kPastIntroduction);
    GameObject* monster = nullptr;
    for (auto* m : everyLive<enemymonster>(p.w)) monster = &m->gameObject();
    ASSERT_NE(monster, nullptr);
    if (auto* path = monster->getComponent<PathMover>()) path->stop();
    GameObject* robot = p.at("PlayerVan/Robot");
    monster->transform().setPosition(robot->transform().transformPoint(Vec3(0.0f, 2.0f, 9.0f)));
    bool spat = false;
    for (int i = 0; i < 5 * 60 && !spat; ++i) {
        p.frame();
        for (Bullet* b : everyLive<Bullet>(p.w)) {
            const Vec3 v = b->gameObject().getComponent<Rigidbody>()->velocity();
            const Vec3 toPlayer = robot->transform().position() - b->transform().position();
            spat = glm::length(v) > 1.0f && glm::dot(glm::normalize(v), glm::normalize(toPlayer)) > 0.5f;
        }
    }
    EXPECT_TRUE(spat);
}

// ------------------------------------------------------------------ HUD

// The kill line, timer, health bar and minimap stay up while the camera's introduction holds the
// controls back and under the pause panel; only the controls come and go.
TEST(GamePlayInPlayTest, TheStatusStaysUpThroughTheIntroductionAndUnderThePausePanel) {
    const char* const status[] = {"HUD/Status/RemainingEnemies", "HUD/Status/TimerText",
                                  "HUD/Status/HealthBar/Fill", "HUD/Status/Minimap"};
    Play p(1);
    p.seconds(1.0);
    EXPECT_FALSE(p.active("HUD/RoboControls"));
    for (const char* path : status) EXPECT_TRUE(p.active(path)) << path;
    EXPECT_EQ(p.at("HUD/Status/TimerText")->getComponent<Text>()->text, "578/580");
    p.seconds(kPastIntroduction);
    ASSERT_TRUE(p.press("HUD/GameControls/Pause"));
    p.frame();
    EXPECT_TRUE(p.active("HUD/Panels/PausePanel"));
    EXPECT_FALSE(p.active("HUD/GameControls"));
    for (const char* path : status) EXPECT_TRUE(p.active(path)) << path;
}

// A pause in the middle of a change of form and a resume bring the shared controls back, but not
// the controls of the form being left: their buttons would act on a form that is not there (its
// Transform button began a second change from the model's old place and swung the camera away).
TEST(GamePlayInPlayTest, AResumeInTheMiddleOfAChangeOfFormShowsNoFormsControls) {
    struct Change {
        const char* button;
        const char* leaving;
        const char* coming;
        double seconds;  // to the end of the change
    };
    const Change changes[] = {{"HUD/RoboControls/Transform", "HUD/RoboControls", "HUD/CarControls", 5.0},
                              {"HUD/CarControls/Transform", "HUD/CarControls", "HUD/RoboControls", 6.0}};
    Play p(2);
    p.seconds(kPastIntroduction);
    for (const Change& c : changes) {
        SCOPED_TRACE(c.button);
        ASSERT_TRUE(p.press(c.button));
        p.seconds(1.0);
        ASSERT_TRUE(p.press("HUD/GameControls/Pause"));
        p.seconds(0.5);
        ASSERT_TRUE(p.press("HUD/Panels/PausePanel/Resume"));
        p.seconds(1.0);
        EXPECT_TRUE(p.active("HUD/GameControls"));
        EXPECT_FALSE(p.active(c.leaving));
        EXPECT_FALSE(p.active(c.coming));
        p.seconds(c.seconds);
        EXPECT_FALSE(p.active(c.leaving));
        EXPECT_TRUE(p.active(c.coming));
    }
}

// ------------------------------------------------------------------ both rigs alike

// Odd levels follow the player with the follow camera, even ones with the vehicle camera; the
// keys and buttons a player uses do the same on both.
TEST(GamePlayInPlayTest, ViewTurnKeysAndRestartKeyActAlikeOnBothRigs) {
    for (int n : {1, 2}) {
        SCOPED_TRACE("level " + std::to_string(n));
        Play p(n);
        p.seconds(kPastIntroduction + 2.0);
        GameObject* camera = p.at("MainCamera");
        GameObject* robot = p.at("PlayerVan/Robot");

        // View: the camera goes somewhere else.
        const Vec3 before = camera->transform().position();
        ASSERT_TRUE(p.press("HUD/GameControls/CameraView"));
        p.seconds(3.0);
        EXPECT_GT(glm::distance(camera->transform().position(), before), 2.0f);

        // Q and E feed the touch strip's axis: the robot turns.
        const float yaw = robot->transform().eulerAngles().y;
        TouchInput::setAxis("horizontalTouch", 10.0f);
        p.seconds(0.5);
        TouchInput::setAxis("horizontalTouch", 0.0f);
        EXPECT_GT(std::fabs(std::remainder(robot->transform().eulerAngles().y - yaw, 360.0f)), 10.0f);

        // R mid-play restarts nothing: it is the panels' restart key.
        GameObject* marker = p.w.createObject("StillHere");
        Input::press(Key::R);
        p.frame();
        Input::release(Key::R);
        p.frame();
        EXPECT_EQ(p.w.findByName("StillHere"), marker);
        TouchInput::reset();
    }
}

// ------------------------------------------------------------------ the gun run

// Levels 4 and 9 are gun runs: the car alone, its turret aimed by dragging (or swung by the strip's
// keys), the weapon-select HUD on the controls and panels, and the level's timer and elapsed time
// running as on any level.
TEST(GamePlayInPlayTest, TheGunRunAimsTheTurretByDraggingAndKeepsTheLevelsClock) {
    for (int n : {4, 9}) {
        SCOPED_TRACE("level " + std::to_string(n));
        Play p(n);
        ASSERT_NE(p.at("HUD/GamePlayUIController")->getComponent<GamePlayUIController2>(), nullptr);
        EXPECT_TRUE(p.active("PlayerVan/Car0"));
        EXPECT_FALSE(p.active("PlayerVan/Robot"));
        EXPECT_TRUE(p.active("PlayerVan/Car0/Turret/Cannon"));
        for (const char* other : {"Twin", "Rail", "Gatling"})
            EXPECT_FALSE(p.active(std::string("PlayerVan/Car0/Turret/") + other)) << other;
        p.seconds(1.0);
        EXPECT_TRUE(p.active("HUD/CarControls/FireButton"));
        EXPECT_FALSE(p.active("HUD/RoboControls"));

        // A drag up and to the right turns the gun; the next shot leaves along its new aim.
        GameObject* gun = p.at("PlayerVan/Car0/Turret/Cannon");
        auto* area = p.at("HUD/GameControls/DriveControls/TouchArea")->getComponent<DragArea>();
        const Vec3 before = gun->transform().forward();
        area->addDrag(Vec2(200.0f, 100.0f));
        area->latch();
        p.frame();
        area->latch();
        p.frame();
        auto degreesBetween = [](Vec3 a, Vec3 b) {
            return glm::degrees(std::acos(std::clamp(glm::dot(a, b), -1.0f, 1.0f)));
        };
        Vec3 aim = gun->transform().forward();
        EXPECT_GT(aim.y, before.y + 0.1f);
        // Turned once by the drag (20 degrees across, 10 up), not once more by a turn of the strip.
        EXPECT_GT(degreesBetween(aim, before), 15.0f);
        EXPECT_LT(degreesBetween(aim, before), 30.0f);

        // Q and E, the strip's keys, swing the turret on the car and keep the gun's pitch; the car
        // itself does not turn.
        GameObject* car = p.at("PlayerVan/Car0");
        const Vec3 heading = car->transform().forward();
        TouchInput::setAxis("horizontalTouch", 10.0f);
        p.seconds(0.5);
        TouchInput::setAxis("horizontalTouch", 0.0f);
        p.frame();
        const Vec3 swung = gun->transform().forward();
        EXPECT_GT(degreesBetween(swung, aim), 15.0f);
        EXPECT_NEAR(swung.y, aim.y, 0.02f);
        EXPECT_GT(glm::dot(car->transform().forward(), heading), 0.999f);
        TouchInput::reset();
        aim = swung;

        ASSERT_TRUE(p.press("HUD/CarControls/FireButton"));
        p.seconds(0.1);
        GameObject* shot = p.w.findWithTag("PlayerBullet");
        ASSERT_NE(shot, nullptr);
        EXPECT_GT(glm::dot(glm::normalize(shot->getComponent<Rigidbody>()->velocity()), aim), 0.99f);

        // Dragged far down, the gun stops short of aiming into the seabed at the car's wheels.
        area->addDrag(Vec2(0.0f, -600.0f));
        area->latch();
        p.frame();
        area->latch();
        p.frame();
        const Vec3 low = gun->transform().forward();
        EXPECT_NEAR(glm::degrees(std::asin(low.y)), GunPitchLimit::kLowestDegrees, 0.5f);
        EXPECT_GT(
            glm::dot(glm::normalize(Vec3(low.x, 0.0f, low.z)), glm::normalize(Vec3(swung.x, 0.0f, swung.z))),
            0.99f);

        // The level's timer counts down and the elapsed time runs.
        p.seconds(2.0);
        const int limit = n == 4 ? 370 : 460;
        EXPECT_EQ(p.at("HUD/Status/TimerText")->getComponent<Text>()->text,
                  std::to_string(limit - 4) + "/" + std::to_string(limit));
        EnemyRobotScript::enemyDead = levelQuota(n);
        p.w.findWithTag("GameController")->getComponent<GamePlayController>()->CheckWin();
        EXPECT_EQ(p.at("HUD/Panels/WinPanel/TimeText")->getComponent<Text>()->text, "Time Elapsed: 3 sec");
        EXPECT_FALSE(p.active("HUD/CarControls")) << "the end of the level hides the gun run's controls";

        // Its main-menu button leads to the main menu.
        ASSERT_TRUE(p.press("HUD/Panels/WinPanel/MainMenu"));
        p.frame();
        EXPECT_EQ(p.w.activeSceneName(), "Main_Menu");
    }
}

}  // namespace
}  // namespace ts
