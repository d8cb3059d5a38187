#pragma once
// Templates of the level's enemies and of the robots' shots, and placing copies of them in a
// scene. Each enemy carries its script, a collider, a rigid body (kinematic where a path or the
// script moves it), an Animator posing a procedural model, and, where its script needs them, a
// path mover, a minimap marker, a health-bar Image and a death effect as its first child.
#include <vector>

#include "platform/core/Types.h"

namespace ts {

class GameObject;
class World;

enum class EnemyKind { Shark, Robot, Monster, ChasingShark };

// Enemies and their shots sit on layers of their own so a robot's shot never meets its robot.
inline constexpr int kEnemyLayer = 9;
inline constexpr int kEnemyShotLayer = 10;

inline constexpr const char* kSharkEnemyTag = "sharkenemy";
inline constexpr const char* kRobotEnemyTag = "RoboticEnemyShark";
inline constexpr const char* kMonsterEnemyTag = "SimpleEnemyShark";
inline constexpr const char* kChasingSharkTag = "ChasingShark";
inline constexpr const char* kRobotShotTag = "RoboBullet";

// A robot's shot: a glowing red bead with a sphere collider and a body without gravity that
// flies on the velocity its robot gives it; gone at its first contact or after 3 s.
GameObject* createRobotShotTemplate(World& world);
// Tagged "sharkenemy"; states "Swim", "AttackUp", "death".
GameObject* createSharkEnemyTemplate(World& world);
// Tagged "RoboticEnemyShark"; states "walk", "shoot", "death"; fires `shot` (none when null).
GameObject* createRobotEnemyTemplate(World& world, GameObject* shot);
// Tagged "SimpleEnemyShark"; parameters "swim", "attack", "death".
GameObject* createMonsterEnemyTemplate(World& world);
// A dynamic, gravity-free shark driven by SharkCharacter and SharkChaseAttackScript.
GameObject* createChasingSharkTemplate(World& world);

struct EnemyTemplates {
    GameObject* robotShot = nullptr;
    GameObject* shark = nullptr;
    GameObject* robot = nullptr;
    GameObject* monster = nullptr;
    GameObject* chasingShark = nullptr;

    GameObject* of(EnemyKind kind) const;
};

// Every template above, and the layer rule between enemies and their shots.
EnemyTemplates createEnemyTemplates(World& world);

// The scene objects a placed enemy hunts; any may be null and is then left unset.
struct EnemyTargets {
    GameObject* playerCar = nullptr;         // PlayerShark
    GameObject* playerRobot = nullptr;       // PlayerRobot
    std::vector<GameObject*> carBitePoints;  // the shark's carbite, one per vehicle number
    GameObject* carAimPoint = nullptr;       // the monster's SharkBiteRef
    GameObject* robotBitePoint = nullptr;    // RobotBiteRef of the shark and the monster
    GameObject* retreatPoint = nullptr;      // the shark's endMarker; null: a marker where it is placed
    GameObject* chaseTarget = nullptr;       // the chasing shark's prey; null: the robot form
};

// A copy of the kind's template at `position`, facing along +Z, patrolling `path` (world points;
// empty: it waits where it is) and hunting `targets`.
GameObject* placeEnemy(World& world, const EnemyTemplates& templates, EnemyKind kind, Vec3 position,
                       const std::vector<Vec3>& path, const EnemyTargets& targets = {},
                       GameObject* parent = nullptr);

}  // namespace ts
