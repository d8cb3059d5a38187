#pragma once
// Templates of the level's enemies and of the robots' shots, and placing copies of them in a
// scene. Each enemy carries its script, a collider, a rigid body (kinematic where a path or the
// script moves it), an Animator posing a procedural model, and, where its script needs them, a
// path mover, a minimap marker, a health-bar Image and a death effect as its first child.
#include <array>
#include <cstddef>
#include <iterator>
#include <string_view>
#include <vector>

#include "platform/core/Types.h"

namespace ts {

class GameObject;
class World;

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

// The enemy kinds, one entry each, in the order of the enum: everything the level files, the
// templates and the builder need to know about a kind. A fifth kind is one more enum value and
// one more entry (with its template function above).
enum class EnemyKind { Shark, Robot, Monster, ChasingShark };

struct EnemyKindInfo {
    EnemyKind kind;
    std::string_view fileName;  // as the level files name it
    std::string_view tag;       // the tag its copies carry unless the level file gives one
    bool killable;              // has health and counts toward a level's quota
    bool patrols;               // follows a patrol path of 3 to 6 points; otherwise hunts and has none
    bool walks;                 // stands on the seabed by its collider's foot rather than its origin
    bool shoots;                // fires shots at the player, at a launch speed a level may set
    GameObject* (*createTemplate)(World& world, GameObject* robotShot);
};

inline constexpr EnemyKindInfo kEnemyKinds[] = {
    {EnemyKind::Shark, "shark", kSharkEnemyTag, true, true, false, false,
     [](World& w, GameObject*) { return createSharkEnemyTemplate(w); }},
    {EnemyKind::Robot, "robot", kRobotEnemyTag, true, true, true, true,
     [](World& w, GameObject* shot) { return createRobotEnemyTemplate(w, shot); }},
    {EnemyKind::Monster, "monster", kMonsterEnemyTag, true, true, false, true,
     [](World& w, GameObject*) { return createMonsterEnemyTemplate(w); }},
    {EnemyKind::ChasingShark, "chaser", kChasingSharkTag, false, false, false, false,
     [](World& w, GameObject*) { return createChasingSharkTemplate(w); }},
};
inline constexpr std::size_t kEnemyKindCount = std::size(kEnemyKinds);

constexpr bool enemyKindsInEnumOrder() {
    for (std::size_t i = 0; i < kEnemyKindCount; ++i)
        if (static_cast<std::size_t>(kEnemyKinds[i].kind) != i) return false;
    return true;
}
static_assert(enemyKindsInEnumOrder(), "kEnemyKinds holds one entry per EnemyKind, in the enum's order");

constexpr const EnemyKindInfo& enemyKindInfo(EnemyKind kind) {
    return kEnemyKinds[static_cast<std::size_t>(kind)];
}

struct EnemyTemplates {
    GameObject* robotShot = nullptr;
    std::array<GameObject*, kEnemyKindCount> byKind{};  // indexed by EnemyKind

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
