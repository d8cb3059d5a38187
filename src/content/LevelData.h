#pragma once
// The levels as data: seabed, mood, the player's start, the scenery and the enemies, read from
// data/levels/levelNN.toml. A file with a fault is refused as a whole with one message naming the
// file, the line, the key and how to put it right.
//
// Positions are [x, y, z] in world units where y is the height above the seabed at (x, z), so a
// level stays valid when its terrain seed changes.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "content/EnemyTemplates.h"  // EnemyKind
#include "platform/core/Types.h"
#include "progress/ProgressKeys.h"  // kLevelCount, levelQuota, kVehicleCount

namespace ts {

struct LevelTerrain {
    unsigned seed = 1;
    float size = 400.0f;              // side of the square seabed, centred on the origin
    float amplitude = 4.0f;           // largest rise of dunes and ridges above the flats
    Vec3 colour{0.76f, 0.68f, 0.5f};  // sand
};

struct LevelMood {
    Vec3 fogColour{0.05f, 0.25f, 0.35f};
    float fogDensity = 0.012f;  // exponential fog
    Vec3 ambient{0.25f, 0.32f, 0.38f};
    Vec3 lightColour{0.75f, 0.9f, 1.0f};  // the light from the surface
    float lightIntensity = 0.9f;
};

struct LevelStartMarker {
    Vec3 position{0.0f};
    float yaw = 0.0f;  // degrees
};

enum class SceneryKind { Rock, Wreck, Road, Lamp, Kelp, Coral, Digger, TrafficCar, Water, Grass };

struct SceneryItem {
    SceneryKind kind = SceneryKind::Rock;
    Vec3 position{0.0f};
    float yaw = 0.0f;
    float scale = 1.0f;
    float length = 0.0f;  // roads, water and grass: extent along the item's own Z; 0 takes the kind's own
    float width = 0.0f;   // and along its X
    std::string tag;      // the kind's tag unless the file gives one
    int line = 0;         // where the file declared it, for messages of later checks
};

struct LevelEnemy {
    EnemyKind kind = EnemyKind::Shark;
    std::string tag;  // "sharkenemy", "RoboticEnemyShark", "SimpleEnemyShark" or "ChasingShark" by default
    Vec3 position{0.0f};
    std::vector<Vec3> path;  // patrol points; the chaser hunts instead and has none
    float speed = 4.0f;
    float health = 0.0f;     // starting fill of its health bar, 0.1 to 1 (10 shots); 0: a full bar
    float shotSpeed = 0.0f;  // launch speed of its shots; 0: its kind's own
    int line = 0;
};

// Which of the scene's two vehicle rigs the level uses.
enum class VehicleRig {
    Follow,   // follow camera and the robot transformation driver
    Vehicle,  // vehicle camera, the car transformation and the minimap
    GunRun,   // car only, its turret gun aimed by dragging: the weapon-select HUD and a chase camera
};

struct LevelData {
    int level = 0;
    std::string name;
    VehicleRig rig = VehicleRig::Follow;
    LevelTerrain terrain;
    LevelMood mood;
    LevelStartMarker start;
    std::vector<SceneryItem> scenery;
    std::vector<LevelEnemy> enemies;

    // Enemies the kill counter counts (the chaser has no health).
    int killableEnemies() const;
    int sharkCount() const;
};

std::string_view sceneryKindName(SceneryKind kind);
std::string_view enemyKindName(EnemyKind kind);
// The tag an item or enemy of this kind carries unless its file says otherwise.
std::string_view defaultSceneryTag(SceneryKind kind);
std::string_view defaultEnemyTag(EnemyKind kind);
// Road, water and grass extents when the file leaves them out.
float defaultSceneryLength(SceneryKind kind);
float defaultSceneryWidth(SceneryKind kind);
// Radius around the item's position that blocks movement (0 for kinds nothing bumps into).
float sceneryBlockRadius(const SceneryItem& item);

// "level03.toml" for level 3.
std::string levelFileName(int level);
// Parses one level; `sourceName` names the file in messages. With `expectedLevel` the file must
// say it is that level.
std::optional<LevelData> parseLevel(std::string_view text, std::string_view sourceName, std::string* error,
                                    int expectedLevel = 0);
std::optional<LevelData> loadLevelFile(const std::string& path, std::string* error);
std::optional<LevelData> loadLevelFile(const std::string& path, std::string_view displayName,
                                       std::string* error, int expectedLevel = 0);
// Level n from the game's data folder (the built-in one unless `dataDir` is given).
std::optional<LevelData> loadLevel(int level, std::string* error, const std::string& dataDir = {});
// Every level, in order; stops at the first faulty file.
std::optional<std::vector<LevelData>> loadAllLevels(std::string* error, const std::string& dataDir = {});

}  // namespace ts
