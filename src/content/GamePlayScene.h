#pragma once
// The gameplay scene "Game_Play": the level controller and timer, the player's vehicle (five car
// forms, the robot and the transformation model) with its light, the ten level groups and start
// markers, the HUD canvas with its control sets, minimap and end-of-level panels (every button
// bound by operation name and known to the key bindings by its control name), and the main
// camera. Only the level being played is built in full from its level file; the other groups stay
// empty. Which camera rig drives the vehicle follows the level file.
//
// Paths (children of Panels by index: 0 pause, 1 fail, 2 win, 3 time over, 4 spare, 5 crash):
//   GameController, MainCamera, PlayerShark, PlayerFocus
//   PlayerVan/Light, PlayerVan/Car0..Car4 (vehicle numbers), PlayerVan/Robot,
//   PlayerVan/Transformation; each form carries HurdleDetection and a "HazardSense" trigger
//   PlayerRig (transformation controller, PlyerBulletController, BulletController, minimap)
//   Levels/LevelN (N = 1..10), Levels/LevelN/Scenery, Levels/LevelN/Enemies/<kind><i>
//   StartPositions/StartN
//   HUD/GamePlayUIController, HUD/CashText, HUD/InsText, HUD/LevelImages/LevelN
//   HUD/GameControls/{Pause,Light,CameraView}
//   HUD/Status/{RemainingEnemies,TimerText,HealthBar/Fill,Minimap}
//   HUD/GameControls/DriveControls/{TouchArea,Joystick1,Joystick2}
//   HUD/RoboControls/{FireButton,GunButton,Transform,Refresh}
//   HUD/CarControls/{FireButton,Transform,Refresh}
//   HUD/SharkControls/Reset
//   HUD/Panels/PausePanel/{Resume,Restart,MainMenu}
//   HUD/Panels/FailPanel/{FailText,Restart,MainMenu}
//   HUD/Panels/WinPanel/{PointsText,TimeText,Stars,NextLevel,Restart,MainMenu}
//   HUD/Panels/TimeOverPanel/{Restart,MainMenu}, HUD/Panels/CrashPanel/{Restart,MainMenu}
#include <array>
#include <string>
#include <vector>

#include "content/LevelData.h"
#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Types.h"
#include "vehicle/FollowActiveForm.h"
#include "vehicle/JoystickToActiveForm.h"
#include "vehicle/TouchSteering.h"
#include "vehicle/UnderwaterWeight.h"

namespace ts {

class GamePlayController;
class GamePlayUIController;
class Image;
class Joystick;
class DragArea;
class TimeController;
class World;

inline constexpr const char* kGamePlaySceneName = "Game_Play";

// The player's forms and their shots keep to layers of their own, so a shot never meets the
// form that fired it.
inline constexpr int kPlayerLayer = 8;
inline constexpr int kPlayerShotLayer = 11;

// Where each level starts the player when its level file cannot say; entry n - 1 is level n.
struct LevelStart {
    Vec3 position{0.0f};
    float yaw = 0.0f;  // degrees
};

// The level table's starts.
constexpr std::array<LevelStart, kLevelCount> defaultLevelStarts() {
    std::array<LevelStart, kLevelCount> starts{};
    for (int n = 1; n <= kLevelCount; ++n) {
        const LevelFacts& f = levelFacts(n);
        starts[static_cast<std::size_t>(n - 1)] = {{f.startX, 0.0f, f.startZ}, f.startYaw};
    }
    return starts;
}

struct GamePlayLayout {
    std::array<LevelStart, kLevelCount> starts = defaultLevelStarts();
    std::array<int, kLevelCount> timeLimits = levelTimeLimits();
    // false: the bare scene (controller, timer, HUD, camera, an empty vehicle object) without
    // level files, models or enemies.
    bool levels = true;
    std::string levelDataDir;  // empty: the game's own data folder
};

// What the builder made.
struct GamePlayParts {
    GameObject* controller = nullptr;
    GamePlayController* level = nullptr;
    TimeController* timer = nullptr;
    GameObject* camera = nullptr;
    GameObject* player = nullptr;  // "PlayerVan": what the level controller puts on the start marker
    GameObject* shark = nullptr;
    GameObject* levelObjects = nullptr;  // child n - 1: level n's group
    GameObject* startPositions = nullptr;
    GameObject* canvas = nullptr;
    GameObject* hudObject = nullptr;
    GamePlayUIController* hud = nullptr;
    GameObject* gameControls = nullptr;
    GameObject* roboControls = nullptr;
    GameObject* carControls = nullptr;
    GameObject* sharkControls = nullptr;
    GameObject* status = nullptr;  // kill line, timer, health bar, minimap: never hidden with the controls
    GameObject* panels = nullptr;

    // With the level built:
    int levelNo = 0;  // the level built in full; 0 when none is
    VehicleRig rig = VehicleRig::Follow;
    std::array<GameObject*, 5> cars{};
    GameObject* car = nullptr;  // the form of the chosen vehicle
    GameObject* robot = nullptr;
    GameObject* transformation = nullptr;
    GameObject* playerRig = nullptr;
    GameObject* driveControls = nullptr;
    Joystick* joystick1 = nullptr;
    Joystick* joystick2 = nullptr;
    DragArea* touchArea = nullptr;
    Image* healthBar = nullptr;
    GameObject* minimap = nullptr;
    GameObject* enemies = nullptr;  // the built level's enemies
};

// Builds the scene into the world's current scene; run it inside a World::BuildScope to add more
// before anything comes to life. A level file with a fault stops the build with nothing built: its
// message goes to the error log and stays in gamePlayBuildError(), and the application is asked to
// quit.
GamePlayParts buildGamePlayParts(World& world, const GamePlayLayout& layout = {});
void buildGamePlayScene(World& world);
void registerGamePlayScene(World& world);
void registerGamePlayScene(World& world, const GamePlayLayout& layout);

// Why the last build of the scene stopped; empty when it did not.
const std::string& gamePlayBuildError();
void clearGamePlayBuildError();

// How the on-screen sticks move a form: through its rigid body's velocity, so walls and rocks stop
// it; objects without a dynamic body are moved directly.
void moveThroughBody(GameObject& target, Vec3 worldVelocity, float dt);

}  // namespace ts
