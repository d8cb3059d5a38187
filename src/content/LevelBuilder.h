#pragma once
// One level's group of the gameplay scene, built from its level file: the seabed (mesh and
// height-field collider), the scenery with its tags and colliders, and the enemies on their
// patrol paths, hunting the player's forms. Enemy health bars turn to face the main camera.
#include <string>
#include <vector>

#include "content/EnemyTemplates.h"
#include "content/LevelData.h"
#include "platform/core/Types.h"

namespace ts {

class GameObject;
class Terrain;
class World;

// Children of a level group, by name.
inline constexpr const char* kLevelSceneryName = "Scenery";
inline constexpr const char* kLevelEnemiesName = "Enemies";

struct LevelBuild {
    GameObject* group = nullptr;
    GameObject* scenery = nullptr;
    GameObject* enemies = nullptr;
    std::vector<GameObject*> enemyObjects;  // in file order
};

// Fills `group` (the level's object under the scene's level parent) with everything in `level`.
LevelBuild buildLevelContent(World& world, const LevelData& level, const Terrain& terrain,
                             const EnemyTemplates& templates, const EnemyTargets& targets, GameObject* group);

// Where the level's start marker stands: on the seabed, lifted so a form set there rests on it.
Vec3 startMarkerPosition(const LevelData& level, const Terrain& terrain);

}  // namespace ts
