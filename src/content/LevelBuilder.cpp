#include "content/LevelBuilder.h"

#include "cameras/CameraFacingBillBoard.h"
#include "content/Models.h"
#include "content/Terrain.h"
#include "platform/core/World.h"
#include "platform/pathmover/PathMover.h"

namespace ts {

namespace {

// Keeps a form set on the marker clear of the seabed's triangles until its first step.
constexpr float kStartLift = 0.4f;

}  // namespace

EnemyKind enemyKindOf(LevelEnemyKind kind) {
    switch (kind) {
        case LevelEnemyKind::Shark:
            return EnemyKind::Shark;
        case LevelEnemyKind::Robot:
            return EnemyKind::Robot;
        case LevelEnemyKind::Monster:
            return EnemyKind::Monster;
        case LevelEnemyKind::Chaser:
            return EnemyKind::ChasingShark;
    }
    return EnemyKind::Shark;
}

Vec3 startMarkerPosition(const LevelData& level, const Terrain& terrain) {
    return terrain.onGround(level.start.position) + Vec3(0.0f, kStartLift, 0.0f);
}

LevelBuild buildLevelContent(World& world, const LevelData& level, const Terrain& terrain,
                             const EnemyTemplates& templates, const EnemyTargets& targets,
                             GameObject* group) {
    LevelBuild out;
    out.group = group;
    out.scenery = buildLevelScenery(world, level, terrain, group).root;
    out.enemies = world.createObject(kLevelEnemiesName, group);
    for (const LevelEnemy& e : level.enemies) {
        std::vector<Vec3> path;
        path.reserve(e.path.size());
        for (const Vec3& p : e.path) path.push_back(terrain.onGround(p));
        GameObject* enemy = placeEnemy(world, templates, enemyKindOf(e.kind), terrain.onGround(e.position),
                                       path, targets, out.enemies);
        if (!enemy) continue;
        enemy->setName(std::string(enemyKindName(e.kind)) + std::to_string(out.enemyObjects.size() + 1));
        if (!e.tag.empty()) enemy->setTag(e.tag);
        if (auto* mover = enemy->getComponent<PathMover>()) mover->speed = e.speed;
        if (GameObject* bar = enemy->find("HealthBar")) bar->addComponent<CameraFacingBillBoard>();
        out.enemyObjects.push_back(enemy);
    }
    return out;
}

}  // namespace ts
