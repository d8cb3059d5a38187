/*
 * Builds gameplay scenes for real levels inside the test process, steps them in simulated frames
 * and checks the result through object paths, components and shared static state such as
 * HurdleDetection::health. A typical test constructs GamePlayScene, runs past the camera
 * introduction so that the controls answer, acts through a button, the joystick or a component,
 * and then runs more frames before it looks. Expected values come from loading the same level file
 * a second time, apart from the scene. The closing test differs: it runs the game through runGame,
 * and its two runs share nothing but a store directory.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "app/RunGame.h"
#include "cameras/CameraSwitch.h"
#include "cameras/VehicleCamera.h"
#include "content/GamePlayScene.h"
#include "content/LevelData.h"
#include "content/PlayedLevel.h"
#include "content/StubScenes.h"
#include "content/Terrain.h"
#include "enemies/EnemyRobotScript.h"
#include "enemies/SimpleSharkEnemyScript.h"
#include "enemies/enemymonster.h"
#include "hud/GamePlayUIController.h"
#include "hud/GamePlayUIController2.h"
#include "level/GamePlayController.h"
#include "platform/application/Application.h"
#include "platform/audio/Audio.h"
#include "platform/core/World.h"
#include "platform/input/ControlName.h"
#include "platform/input/Input.h"
#include "platform/joystick/Joystick.h"
#include "platform/log/Log.h"
#include "platform/maths/Maths.h"
#include "platform/pathmover/PathMover.h"
#include "platform/physics/Collider.h"
#include "platform/settings/Settings.h"
#include "platform/ui/Ui.h"
#include "progress/SharedValues.h"
#include "vehicle/CarTransformation.h"
#include "vehicle/HurdleDetection.h"
#include "vehicle/RobotTransformation.h"

namespace ts {
namespace {

namespace fs = std::filesystem;

// Simulated time, not wall-clock time: runUntil turns its limit into a number of these steps, so a
// slow machine gets the same frames as a fast one.
constexpr double kFrame = 1.0 / 60.0;
// The camera holds the controls back this long at level start.
constexpr double kPastIntroduction = CameraSwitch::kIntroductionSeconds + 0.1;

// A world holding the game's gameplay scene and the stand-in front end, on a clean store.
struct GamePlayScene : test::PlayedLevel {
    using PlayedLevel::PlayedLevel;

    // Runs until `done` holds or `limit` seconds have passed; true when it held.
    template <class Done>
    bool runUntil(double limit, Done done) {
        // Rounding matters because the quotient can land just below a whole number, and truncation
        // would then lose a frame. A limit of 1.5 gives 90 frames and 5.0 gives 300; a limit under
        // half a frame runs none and returns false without asking `done`.
        for (long i = std::lround(limit / kFrame); i > 0; --i) {
            // The frame comes before the question, so a condition that already holds still costs
            // one frame. On success the world is left at the very frame where it first held.
            w.runFrame(kFrame);
            if (done()) return true;
        }
        // Reaching the limit is not an error in itself. A caller may pass a condition that stays
        // false in order to sample each frame of a fixed stretch, as the rock test does.
        return false;
    }
};

// Height is left out so that uneven ground and the different origins of robot, marker and shot
// don't count as distance.
float horizontalDistance(Vec3 a, Vec3 b) {
    return std::hypot(a.x - b.x, a.z - b.z);
}

// ------------------------------------------------------------------ every level from its file

TEST(GamePlaySceneTest, EachLevelBuildsFromItsFileWithItsSharksInPlayAndThePlayerOnItsMarker) {
    for (int n = 1; n <= kLevelCount; ++n) {
        // Names the level in each failure below, since the same checks run once per level.
        SCOPED_TRACE("level " + std::to_string(n));
        std::string error;
        // This copy of the level supplies the expected values. The assertion has to stop the test
        // on failure because the next line dereferences the result.
        auto data = loadLevel(n, &error);
        ASSERT_TRUE(data) << error;
        const Terrain terrain = Terrain::forLevel(*data);

        // The scene lives for one pass of the loop, so each level starts from a newly built world.
        GamePlayScene s(n);
        const std::string group = "Levels/Level" + std::to_string(n);
        EXPECT_TRUE(s.active(group));
        for (int other = 1; other <= kLevelCount; ++other)
            if (other != n) {
                EXPECT_FALSE(s.active("Levels/Level" + std::to_string(other))) << other;
            }

        GameObject* enemies = s.at(group + "/Enemies");
        ASSERT_NE(enemies, nullptr);
        // A shark goes into both tallies, while robots and monsters go into `killable` alone. An
        // active child with none of the three scripts is counted in neither.
        int sharks = 0, killable = 0;
        for (std::size_t i = 0; i < enemies->childCount(); ++i) {
            GameObject* e = enemies->child(i);
            // Inactive children are left out, so the tallies cover enemies that are really in
            // play.
            if (!e->activeInHierarchy()) continue;
            if (e->getComponent<SimpleSharkEnemyScript>()) ++sharks;
            if (e->getComponent<SimpleSharkEnemyScript>() || e->getComponent<EnemyRobotScript>() ||
                e->getComponent<enemymonster>())
                ++killable;
        }
        // The quota is a lower bound, while the two checks after it tie the scene to the exact
        // counts in the file. An enemy lost or doubled during the build fails there even when the
        // quota is still met.
        EXPECT_GE(sharks, levelQuota(n));
        EXPECT_EQ(sharks, data->sharkCount());
        EXPECT_EQ(killable, data->killableEnemies());

        // The marker stands where the file says, on the seabed; the robot stands on the marker.
        GameObject* marker = s.at("StartPositions/Start" + std::to_string(n));
        ASSERT_NE(marker, nullptr);
        const Vec3 m = marker->transform().position();
        EXPECT_NEAR(m.x, data->start.position.x, 1e-3f);
        EXPECT_NEAR(m.z, data->start.position.z, 1e-3f);
        // The height may differ by up to a unit from the terrain, whereas x and z must match the
        // file to a thousandth.
        EXPECT_NEAR(m.y, terrain.terrainHeight(m.x, m.z), 1.0f);
        // Brings the file's yaw into the range 0 to 360 before comparing: -90 becomes 270, and 90
        // becomes 450 and then 90 again. A yaw below -360 would stay negative and not match.
        EXPECT_NEAR(marker->transform().eulerAngles().y, std::fmod(data->start.yaw + 360.0f, 360.0f), 0.1f);
        // The gun run starts in the car, every other rig in the robot.
        const bool gunRun = data->rig == VehicleRig::GunRun;
        GameObject* robot = s.at(gunRun ? "PlayerVan/Car0" : "PlayerVan/Robot");
        ASSERT_NE(robot, nullptr);
        EXPECT_TRUE(robot->activeInHierarchy());
        EXPECT_LT(horizontalDistance(robot->transform().position(), m), 0.1f);

        // The rig the file asks for drives the camera.
        auto* vehicleCamera = s.at("MainCamera")->getComponent<VehicleCamera>();
        const bool vehicleRig = data->rig == VehicleRig::Vehicle;
        // A missing camera component and a disabled one both count as not driving the camera. The
        // null test must come first, as it guards the call to enabled().
        EXPECT_EQ(vehicleCamera != nullptr && vehicleCamera->enabled(), vehicleRig);
        // Comparing two truth values checks both directions: the component must be there on the
        // follow rig and must be absent on the other rigs.
        EXPECT_EQ(s.at("PlayerRig")->getComponent<RobotTransformation>() != nullptr,
                  data->rig == VehicleRig::Follow);
        EXPECT_EQ(s.at("HUD/GamePlayUIController")->getComponent<GamePlayUIController2>() != nullptr, gunRun);

        // A second in, the robot rests on the seabed rather than falling through it.
        s.seconds(1.0);
        // The ground is sampled under the robot's present position, not under the marker, so a
        // small slide on a slope is not mistaken for sinking or floating. The last check limits
        // that slide to half a unit.
        const Vec3 p = robot->transform().position();
        EXPECT_GT(p.y, terrain.terrainHeight(p.x, p.z) - 0.5f);
        EXPECT_LT(p.y, terrain.terrainHeight(p.x, p.z) + 2.0f);
        EXPECT_LT(horizontalDistance(p, m), 0.5f);
    }
}

// ------------------------------------------------------------------ a broken level file

TEST(GamePlaySceneTest, AFaultyLevelFileStopsTheBuildWithTheLoadersOneMessage) {
    // The process id keeps test processes that run at the same time out of each other's files, and
    // the removal clears what an earlier process with the same id may have left.
    const fs::path dir = fs::temp_directory_path() / ("tideshift-levels-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "levels");
    // The whole set is copied so that the edited level 3 is the one difference from the real data,
    // and the error can come from nothing else.
    for (int n = 1; n <= kLevelCount; ++n)
        fs::copy_file(fs::path(TS_DATA_DIR) / "levels" / levelFileName(n), dir / "levels" / levelFileName(n));
    {
        // The text is read completely into `s` before the same path is opened for writing, because
        // opening the output truncates the file. The temporary output stream closes at the end of
        // its statement, so the new text is on disk before loadLevel reads it.
        std::ifstream in(dir / "levels" / "level03.toml");
        std::stringstream text;
        text << in.rdbuf();
        std::string s = text.str();
        const auto at = s.find("seed = ");
        ASSERT_NE(at, std::string::npos);
        // Replaces from the key up to, but not including, the line break, so the lines after it
        // keep their numbers. The value becomes text where a number belongs.
        s.replace(at, s.find('\n', at) - at, "seed = \"deep\"");
        std::ofstream(dir / "levels" / "level03.toml") << s;
    }
    // The message is taken from the loader, not spelled out here, so the test checks that the
    // scene passes it on unchanged.
    std::string expected;
    ASSERT_FALSE(loadLevel(3, &expected, dir.string()));

    GamePlayLayout layout;
    layout.levelDataDir = dir.string();
    // The error is expected, so it is kept off the console; the history still records it, which
    // the count below relies on. The switch is global and has to be turned on again afterwards.
    Log::setConsoleEnabled(false);
    // Marks the end of the log before the build, so that errors from earlier tests in this process
    // are not counted.
    const std::uint64_t since = Log::lastSeq();
    {
        GamePlayScene s(1, layout);  // any level: the game never plays with a broken file
        EXPECT_EQ(gamePlayBuildError(), expected);
        EXPECT_NE(expected.find("level03.toml"), std::string::npos) << expected;
        EXPECT_NE(expected.find("seed"), std::string::npos) << expected;
        EXPECT_TRUE(Application::quitRequested());
        // The build must stop before the controller and the player exist, not leave a half-built
        // game behind the error.
        EXPECT_EQ(s.at("GameController"), nullptr);
        EXPECT_EQ(s.at("PlayerVan"), nullptr);
        int lines = 0;
        for (const auto& line : Log::history())
            if (line.seq > since && line.level == LogLevel::Error) ++lines;
        EXPECT_EQ(lines, 1);
    }
    Log::setConsoleEnabled(true);
    fs::remove_all(dir);
}

// ------------------------------------------------------------------ controls

TEST(GamePlaySceneTest, ControlsCarryTheNamesTheKeyAndPadBindingsUse) {
    // Pairs an object's path with the control name read from it, and the two often differ: `Pause`
    // carries `PauseButton`. Several objects share a name on purpose. `FireButton` covers both
    // robot weapons and the car's, so one key or pad binding serves all of them.
    const struct {
        const char* path;
        const char* control;
    } cases[] = {
        {"HUD/GameControls/Pause", "PauseButton"},
        {"HUD/GameControls/Light", "LightButton"},
        {"HUD/GameControls/CameraView", "CameraButton"},
        {"HUD/GameControls/DriveControls/Joystick1", "Joystick1"},
        {"HUD/GameControls/DriveControls/Joystick2", "Joystick2"},
        {"HUD/RoboControls/FireButton", "FireButton"},
        {"HUD/RoboControls/GunButton", "FireButton"},
        {"HUD/RoboControls/Transform", "TransformButton"},
        {"HUD/RoboControls/Refresh", "RefreshButton"},
        {"HUD/CarControls/FireButton", "FireButton"},
        {"HUD/CarControls/Transform", "TransformButton"},
        {"HUD/CarControls/Refresh", "RefreshButton"},
        {"HUD/SharkControls/Reset", "ResetButton"},
        {"HUD/Panels/PausePanel/Resume", "ResumeButton"},
        {"HUD/Panels/PausePanel/Restart", "RestartButton"},
        {"HUD/Panels/FailPanel/MainMenu", "MainMenuButton"},
        {"HUD/Panels/WinPanel/NextLevel", "NextLevelButton"},
        {"HUD/Panels/TimeOverPanel/Restart", "RestartButton"},
        {"HUD/Panels/CrashPanel/MainMenu", "MainMenuButton"},
    };
    for (int level : {1, 2}) {  // both rigs
        SCOPED_TRACE("level " + std::to_string(level));
        GamePlayScene s(level);
        for (const auto& c : cases) {
            GameObject* o = s.at(c.path);
            ASSERT_NE(o, nullptr) << c.path;
            EXPECT_EQ(ControlName::of(*o), c.control) << c.path;
        }
        // The touch area is matched by the axis it feeds, not by a control name, so it stands
        // outside the table.
        EXPECT_EQ(s.at("HUD/GameControls/DriveControls/TouchArea")->getComponent<DragArea>()->touchAxis,
                  "horizontalTouch");
        // Every binding of every button names an operation its target has.
        int bindings = 0;
        // Targets are bound to operations by text, so a misspelt name compiles and shows up only
        // in a check like this. The assertion inside the lambda leaves just the lambda: a null
        // target ends the check of that object and the walk goes on.
        s.w.forEachObject([&](GameObject& o) {
            for (Button* b : o.getComponents<Button>())
                for (const auto* list : {&b->onClick, &b->onPressed, &b->onReleased})
                    for (const UiBinding& binding : *list) {
                        ++bindings;
                        Component* target = binding.target.get();
                        ASSERT_NE(target, nullptr) << o.path();
                        const auto names = target->operationNames();
                        EXPECT_NE(std::find(names.begin(), names.end(), binding.operation), names.end())
                            << o.path() << " -> " << binding.operation;
                    }
        });
        // Without a lower bound the walk would also succeed in a scene where no button is bound to
        // anything.
        EXPECT_GE(bindings, 20);
        // Fire answers the press, not the release.
        for (const char* fire :
             {"HUD/RoboControls/FireButton", "HUD/RoboControls/GunButton", "HUD/CarControls/FireButton"}) {
            Button* b = s.at(fire)->getComponent<Button>();
            // Exactly one press binding and no click binding also means that one tap cannot fire
            // twice.
            EXPECT_TRUE(b->onClick.empty()) << fire;
            EXPECT_EQ(b->onPressed.size(), 1u) << fire;
        }
    }
}

// A shot from the robot leaves its muzzle, misses the robot itself and flies on.
TEST(GamePlaySceneTest, TheRobotsGunFiresAShotThatLeavesTheRobotUnharmed) {
    GamePlayScene s(1);
    s.seconds(kPastIntroduction);
    ASSERT_TRUE(s.active("HUD/RoboControls/GunButton"));
    // The weapon button is bound on press alone, so click() has to deliver the press for a shot to
    // appear.
    ASSERT_TRUE(s.at("HUD/RoboControls/GunButton")->getComponent<Button>()->click());
    s.seconds(0.5);
    // The shot is looked up by tag half a second later, so it must still be in flight by then; one
    // that struck something near the muzzle would probably be gone.
    GameObject* shot = s.w.findWithTag("PlayerBullet");
    ASSERT_NE(shot, nullptr);
    EXPECT_GT(
        horizontalDistance(shot->transform().position(), s.at("PlayerVan/Robot")->transform().position()),
        3.0f);
    // Health is static and belongs to no object in the scene. A full 100 shows that the shot did
    // not hit the robot it came from.
    EXPECT_EQ(HurdleDetection::health, 100);
}

// ------------------------------------------------------------------ driving

// Drives the form in play with the stick straight at `point` from `distance` units away.
void driveAt(GamePlayScene& s, Vec3 point, float distance) {
    // Places the form `distance` units short of `point`, on the line from where it now stands,
    // facing the point. With the form at x = 0, the point at x = 10 and a distance of 12, it
    // starts at x = -2 and heads along +x. The form must not already stand directly above or below
    // the point, as the direction would then have no length.
    GameObject* robot = s.at("PlayerVan/Robot");
    if (!robot->activeInHierarchy()) robot = s.at("PlayerVan/Car0");  // the gun run's car
    const Vec3 from = robot->transform().position();
    Vec3 dir = point - from;
    // Flattened before normalising, so that `distance` is measured along the ground and the form
    // is not pitched up or down.
    dir.y = 0.0f;
    dir = glm::normalize(dir);
    Vec3 start = point - dir * distance;
    // Keeps the present height; the terrain at the new spot is not consulted.
    start.y = from.y;
    robot->transform().setPositionAndRotation(start, lookRotation(dir));
    // The stick is left fully forward on return. The driving itself happens in the frames the
    // caller runs next.
    s.at("HUD/GameControls/DriveControls/Joystick1")->getComponent<Joystick>()->setValue(Vec2(0.0f, 1.0f));
}

// Depth first, testing a parent before its children and children in their order. Returns null when
// nothing matches; the root itself must not be null.
GameObject* firstTagged(GameObject* root, std::string_view tag) {
    if (root->compareTag(tag)) return root;
    for (std::size_t i = 0; i < root->childCount(); ++i)
        if (GameObject* o = firstTagged(root->child(i), tag)) return o;
    return nullptr;
}

TEST(GamePlaySceneTest, DrivingIntoAWaterPitDrownsThePlayer) {
    GamePlayScene s(4);
    s.seconds(kPastIntroduction);
    GameObject* water = firstTagged(s.at("Levels/Level4/Scenery"), "Water");
    ASSERT_NE(water, nullptr);
    driveAt(s, water->transform().position(), 12.0f);
    ASSERT_TRUE(s.runUntil(5.0, [&] { return s.active("HUD/Panels/FailPanel"); }));
    // Other failures open the same panel, so the text is what proves that the player drowned.
    EXPECT_EQ(s.at("HUD/Panels/FailPanel/FailText")->getComponent<Text>()->text,
              HurdleDetection::kDrownMessage);
    // Failing also freezes the world's clock.
    EXPECT_EQ(s.w.timeScale(), 0.0f);
}

// Enemy robots walk on the seabed: their body starts at the ground, not a unit inside it, where
// the player's shots would pass over their heads.
TEST(GamePlaySceneTest, EnemyRobotsStandOnTheSeabed) {
    for (int levelNo : {3, 6, 10}) {
        GamePlayScene s(levelNo);
        std::string error;
        const auto level = loadLevel(levelNo, &error);
        ASSERT_TRUE(level) << error;
        const Terrain terrain = Terrain::forLevel(*level);
        GameObject* enemies = s.at("Levels/Level" + std::to_string(levelNo) + "/Enemies");
        ASSERT_NE(enemies, nullptr);
        int robots = 0;
        for (std::size_t i = 0; i < enemies->childCount(); ++i) {
            GameObject* e = enemies->child(i);
            if (!e->compareTag("RoboticEnemyShark")) continue;
            ++robots;
            const auto* capsule = e->getComponent<CapsuleCollider>();
            ASSERT_NE(capsule, nullptr);
            const Vec3 p = e->transform().position();
            // Lowest point of an upright capsule at scale one: with its centre at 1 and a height
            // of 2 the feet are at the object's own height, but with the centre at 0 they are a
            // unit below it. The tolerance of 0.3 is small enough to catch that unit.
            const float feet = p.y + capsule->center.y - capsule->height * 0.5f;
            EXPECT_NEAR(feet, terrain.terrainHeight(p.x, p.z), 0.3f)
                << "level " << levelNo << " " << e->name();
        }
        // Keeps the test from succeeding on a level where no child carries the tag.
        EXPECT_GT(robots, 0) << "level " << levelNo;
    }
}

// The robot's gun must meet an enemy robot standing on the same ground: a chest muzzle above
// the enemy's head would leave it unhittable.
TEST(GamePlaySceneTest, TheRobotsGunHitsAnEnemyRobotStandingOnTheSameGround) {
    GamePlayScene s(3);
    s.seconds(kPastIntroduction);
    GameObject* enemies = s.at("Levels/Level3/Enemies");
    ASSERT_NE(enemies, nullptr);
    GameObject* enemy = nullptr;
    for (std::size_t i = 0; i < enemies->childCount() && !enemy; ++i)
        if (enemies->child(i)->compareTag("RoboticEnemyShark")) enemy = enemies->child(i);
    ASSERT_NE(enemy, nullptr);
    Image* bar = nullptr;
    // The fill of this image is how the test sees damage, since it reads no health value from the
    // enemy.
    for (std::size_t i = 0; i < enemy->childCount() && !bar; ++i)
        if (enemy->child(i)->name() == "HealthBar") bar = enemy->child(i)->getComponentInChildren<Image>();
    ASSERT_NE(bar, nullptr);
    auto* capsule = enemy->getComponent<CapsuleCollider>();
    ASSERT_NE(capsule, nullptr);
    // A patrolling enemy could walk out of the line of fire. The component is optional here, so
    // its absence is accepted.
    if (auto* path = enemy->getComponent<PathMover>()) path->stop();

    // Feet to feet: the enemy's lowest point at the robot's base, six units ahead of it.
    GameObject* robot = s.at("PlayerVan/Robot");
    Transform& r = robot->transform();
    const float feet = capsule->center.y - capsule->height * 0.5f;
    // Subtracting the feet offset cancels it: for feet at -1 the enemy is raised by 1, which puts
    // its lowest point level with the robot's origin.
    enemy->transform().setPosition(r.position() + r.forward() * 6.0f - Vec3(0.0f, feet, 0.0f));
    s.seconds(0.1);
    // Read after the enemy has been moved and some frames have run, so that only a later drop
    // counts as the hit.
    const float before = bar->fillAmount();
    ASSERT_TRUE(s.at("HUD/RoboControls/GunButton")->getComponent<Button>()->click());
    EXPECT_TRUE(s.runUntil(1.5, [&] { return bar->fillAmount() < before; }));
}

// On a level with the car transformation rig, the HUD's record of the form follows the form in
// play, so resuming shows the car's controls once the player drives the car.
TEST(GamePlaySceneTest, ResumingInTheCarShowsTheCarControlsOnTheVehicleRig) {
    GamePlayScene s(2);
    s.seconds(kPastIntroduction);
    auto* car = s.at("PlayerRig")->getComponent<CarTransformation>();
    ASSERT_NE(car, nullptr);
    car->OnCarClick();
    // Time for the change of form to finish before the HUD's record is read.
    s.seconds(8.0);
    EXPECT_EQ(GamePlayUIController::check, 2);
    auto* hud = s.at("HUD/GamePlayUIController")->getComponent<GamePlayUIController>();
    hud->OnButtonPause();
    s.seconds(0.1);
    hud->OnButtonResumeLevel();
    s.seconds(1.0);
    EXPECT_TRUE(s.active("HUD/CarControls"));
    EXPECT_FALSE(s.active("HUD/RoboControls"));
}

// Returns the first direct child whose name contains "Rock", or null. The path is fixed, so the
// scene passed in must be level 1.
GameObject* firstRock(GamePlayScene& s) {
    GameObject* scenery = s.at("Levels/Level1/Scenery");
    for (std::size_t i = 0; i < scenery->childCount(); ++i)
        if (scenery->child(i)->name().find("Rock") != std::string::npos) return scenery->child(i);
    return nullptr;
}

TEST(GamePlaySceneTest, ARockStopsTheRobotAndCostsItHealth) {
    GamePlayScene s(1);
    s.seconds(kPastIntroduction);
    GameObject* rock = firstRock(s);
    ASSERT_NE(rock, nullptr);
    GameObject* robot = s.at("PlayerVan/Robot");
    const Vec3 centre = rock->transform().position();
    driveAt(s, centre, 10.0f);
    float closest = 1e9f;
    // The condition stays false on purpose: all 90 frames run, and each one updates the closest
    // approach. The result of runUntil means nothing here.
    s.runUntil(1.5, [&] {
        closest = std::min(closest, horizontalDistance(robot->transform().position(), centre));
        return false;
    });
    // The stick keeps pushing the robot against the rock, yet the cost must be exactly one
    // contact.
    EXPECT_EQ(HurdleDetection::health, 100 - HurdleDetection::kContactDamage);
    // Together the bounds say that the robot came from 10 units away to within 4, but never passed
    // through the rock's centre.
    EXPECT_GT(closest, 1.0f);
    EXPECT_LT(closest, 4.0f);
}

TEST(GamePlaySceneTest, AWornOutRobotRammingARockIsCriticallyDamaged) {
    GamePlayScene s(1);
    s.seconds(kPastIntroduction);
    GameObject* rock = firstRock(s);
    ASSERT_NE(rock, nullptr);
    // Leaves just enough health for one contact, so the next hit brings it to zero. It is set
    // after the introduction, once the scene is already running.
    HurdleDetection::health = HurdleDetection::kContactDamage;
    driveAt(s, rock->transform().position(), 10.0f);
    ASSERT_TRUE(s.runUntil(3.0, [&] { return s.active("HUD/Panels/FailPanel"); }));
    EXPECT_EQ(s.at("HUD/Panels/FailPanel/FailText")->getComponent<Text>()->text,
              HurdleDetection::kDamagedMessage);
    EXPECT_EQ(Settings::getInt("GetKilled"), 1);
}

// ------------------------------------------------------------------ minimap

TEST(GamePlaySceneTest, MinimapShowsOneDotPerLivingEnemyAndDropsTheDead) {
    GamePlayScene s(1);
    s.seconds(kPastIntroduction);
    GameObject* map = s.at("HUD/Status/Minimap");
    ASSERT_NE(map, nullptr);
    GameObject* enemies = s.at("Levels/Level1/Enemies");
    GameObject* first = enemies->child(0);
    ASSERT_NE(first, nullptr);
    // A dot carries the name of its enemy, which is how the two are matched.
    GameObject* dot = map->find(first->name());
    ASSERT_NE(dot, nullptr);
    EXPECT_TRUE(dot->activeSelf());
    // Clears the flag directly in place of killing the enemy. The dot must then be hidden, not
    // destroyed, as the pointer to it is used again below.
    first->getComponent<MinimapMarker>()->markerActive = false;
    s.seconds(0.1);
    EXPECT_FALSE(dot->activeSelf());
}

// ------------------------------------------------------------------ the window

using test::runGame;

TEST(GamePlaySceneTest, ALevelRendersInTheWindowAndSavesItsScreenshot) {
    const fs::path dir = fs::temp_directory_path() / ("tideshift-shot-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    // The level to show goes into the store first, as level selection would put it there.
    std::ofstream(dir / "pick.scn") << "set LevelNo 10\nset LevelOpen 10\nload Start_menu\nframes 1\n";
    // Both runs get the same store, which is how the level picked by the first reaches the second.
    // The paths are in single quotes because they are part of a command line.
    const std::string store = " --data-dir '" + (dir / "store").string() + "'";
    std::string printed;
    // If the pick fails, the second run would show the wrong level, so the test stops here with
    // the program's output.
    ASSERT_EQ(runGame(dir, "--headless --scenario '" + (dir / "pick.scn").string() + "'" + store, printed), 0)
        << printed;
    const fs::path png = dir / "level10.png";
    EXPECT_EQ(runGame(dir, "--start-scene Game_Play --frames 20 --screenshot '" + png.string() + "'" + store,
                      printed),
              0)
        << printed;
    ASSERT_TRUE(fs::exists(png)) << printed;
    // A floor on the size rules out an empty or cut-off file; the picture itself is not examined.
    EXPECT_GT(fs::file_size(png), 1000u);
    fs::remove_all(dir);
}

}  // namespace
}  // namespace ts
