#pragma once
// The gameplay scene "Game_Play": the level controller and timer, the main camera, the player's
// vehicle with its light, the ten level groups and start markers, and the HUD canvas with its
// control sets, level pictures and end-of-level panels, every button bound by operation name.
//
// Paths scenarios use (children of Panels by index: 0 pause, 1 fail, 2 win, 3 time over, 4 spare,
// 5 crash):
//   GameController, MainCamera, PlayerVan/Light, Levels/LevelN, StartPositions/StartN
//   HUD/GamePlayUIController, HUD/CashText, HUD/InsText, HUD/LevelImages/LevelN
//   HUD/GameControls/{Pause,Light,CameraView,RemainingEnemies,TimerText}
//   HUD/RoboControls, HUD/CarControls, HUD/SharkControls/Reset
//   HUD/Panels/PausePanel/{Resume,Restart,MainMenu}
//   HUD/Panels/FailPanel/{FailText,Restart,MainMenu}
//   HUD/Panels/WinPanel/{PointsText,TimeText,Stars,NextLevel,Restart,MainMenu}
//   HUD/Panels/TimeOverPanel/{Restart,MainMenu}, HUD/Panels/CrashPanel/{Restart,MainMenu}
#include <array>

#include "platform/core/Types.h"

namespace ts {

class GameObject;
class GamePlayController;
class GamePlayUIController;
class TimeController;
class World;

inline constexpr const char* kGamePlaySceneName = "Game_Play";

// Where each level starts the player; entry n - 1 belongs to level n.
struct LevelStart {
    Vec3 position{0.0f};
    float yaw = 0.0f;  // degrees
};

struct GamePlayLayout {
    std::array<LevelStart, 10> starts{{{{0.0f, 0.0f, 0.0f}, 0.0f},
                                       {{40.0f, 0.0f, 0.0f}, 30.0f},
                                       {{80.0f, 0.0f, 0.0f}, 60.0f},
                                       {{120.0f, 0.0f, 0.0f}, 90.0f},
                                       {{160.0f, 0.0f, 0.0f}, 120.0f},
                                       {{0.0f, 0.0f, 40.0f}, 150.0f},
                                       {{40.0f, 0.0f, 40.0f}, 180.0f},
                                       {{80.0f, 0.0f, 40.0f}, 210.0f},
                                       {{120.0f, 0.0f, 40.0f}, 240.0f},
                                       {{160.0f, 0.0f, 40.0f}, 270.0f}}};
    std::array<int, 10> timeLimits{580, 180, 160, 370, 350, 330, 480, 470, 460, 510};
};

// What the builder made, so a richer scene can hang models, enemies and physics on it.
struct GamePlayParts {
    GameObject* controller = nullptr;
    GamePlayController* level = nullptr;
    TimeController* timer = nullptr;
    GameObject* camera = nullptr;
    GameObject* player = nullptr;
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
    GameObject* panels = nullptr;
};

// Builds the scene's pieces into the world's current scene; run it inside a World::BuildScope to
// add more before anything comes to life.
GamePlayParts buildGamePlayParts(World& world, const GamePlayLayout& layout = {});
void buildGamePlayScene(World& world);
void registerGamePlayScene(World& world);

}  // namespace ts
