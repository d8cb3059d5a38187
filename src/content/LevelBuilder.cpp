#include "content/LevelBuilder.h"

#include <memory>

#include "cameras/CameraFacingBillBoard.h"
#include "content/Models.h"
#include "content/Terrain.h"
#include "enemies/EnemyRobotScript.h"
#include "enemies/SimpleSharkEnemyScript.h"
#include "enemies/StayAboveSeabed.h"
#include "enemies/enemymonster.h"
#include "platform/core/World.h"
#include "platform/pathmover/PathMover.h"
#include "platform/physics/Collider.h"

namespace ts {

namespace {

// Keeps a form set on the marker clear of the seabed's triangles until its first step.
constexpr float kStartLift = 0.4f;
// How near the seabed a swimmer's middle may come.
constexpr float kSwimClearance = 1.0f;

}  // namespace

Vec3 startMarkerPosition(const LevelData& level, const Terrain& terrain) {
    return terrain.onGround(level.start.position) + Vec3(0.0f, kStartLift, 0.0f);
}

namespace {
// How far a walker's collider reaches below its origin, so it can stand on the ground rather than
// in it (the level files give ground positions).
float feetBelowOrigin(const GameObject* enemyTemplate) {
    if (!enemyTemplate) return 0.0f;
    const auto* capsule = enemyTemplate->getComponent<CapsuleCollider>();
    if (!capsule) return 0.0f;
    const float lowest = capsule->center.y - capsule->height * 0.5f;
    return lowest < 0.0f ? -lowest : 0.0f;
}
// A level's own toughness and aim for one enemy: the starting fill of its bar and the launch speed
// of its shots, where the file gives them.
void applyLevelTuning(GameObject& enemy, const LevelEnemy& e) {
    Image* bar = nullptr;
    if (auto* s = enemy.getComponent<SimpleSharkEnemyScript>()) bar = s->roboHealthbar.get();
    if (auto* s = enemy.getComponent<EnemyRobotScript>()) {
        bar = s->roboHealthbar.get();
        if (e.shotSpeed > 0.0f) s->speed = e.shotSpeed;
    }
    if (auto* s = enemy.getComponent<enemymonster>()) {
        bar = s->roboHealthbar.get();
        if (e.shotSpeed > 0.0f) s->speed = e.shotSpeed;
    }
    if (bar && e.health > 0.0f) bar->setFillAmount(e.health);
}
}  // namespace

LevelBuild buildLevelContent(World& world, const LevelData& level, const Terrain& terrain,
                             const EnemyTemplates& templates, const EnemyTargets& targets,
                             GameObject* group) {
    LevelBuild out;
    out.group = group;
    out.scenery = buildLevelScenery(world, level, terrain, group).root;
    out.enemies = world.createObject(kLevelEnemiesName, group);
    // Every enemy but the chasing shark (a body the physics keeps on the seabed) is lifted out of
    // any dune its straight legs would cross.
    auto ground = std::make_shared<const Terrain>(terrain);
    for (const LevelEnemy& e : level.enemies) {
        const EnemyKind kind = e.kind;
        const Vec3 lift(0.0f, enemyKindInfo(kind).walks ? feetBelowOrigin(templates.of(kind)) : 0.0f, 0.0f);
        std::vector<Vec3> path;
        path.reserve(e.path.size());
        for (const Vec3& p : e.path) path.push_back(terrain.onGround(p) + lift);
        GameObject* enemy = placeEnemy(world, templates, kind, terrain.onGround(e.position) + lift, path,
                                       targets, out.enemies);
        if (!enemy) continue;
        enemy->setName(std::string(enemyKindName(e.kind)) + std::to_string(out.enemyObjects.size() + 1));
        if (!e.tag.empty()) enemy->setTag(e.tag);
        if (auto* mover = enemy->getComponent<PathMover>()) mover->speed = e.speed;
        applyLevelTuning(*enemy, e);
        if (GameObject* bar = enemy->find("HealthBar")) bar->addComponent<CameraFacingBillBoard>();
        if (kind != EnemyKind::ChasingShark) {
            auto* keep = enemy->addComponent<StayAboveSeabed>();
            keep->groundAt = [ground](float x, float z) { return ground->terrainHeight(x, z); };
            keep->clearance = enemyKindInfo(kind).walks ? lift.y : kSwimClearance;
        }
        out.enemyObjects.push_back(enemy);
    }
    return out;
}

}  // namespace ts
