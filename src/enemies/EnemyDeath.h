#pragma once
// What every killable enemy does alike when its health runs out, and when its death wait ends.
// Each enemy keeps its own death animation and the fields it clears itself.
#include <string_view>

#include "enemies/EnemyRobotScript.h"
#include "level/GamePlayController.h"
#include "platform/core/GameObject.h"
#include "platform/minimap/Minimap.h"
#include "platform/pathmover/PathMover.h"
#include "progress/ProgressKeys.h"

namespace ts {

// The path stops, the death effect (the enemy's first child) shows, its minimap marker goes out,
// the kill counts toward the level, and the stored tally `tallyKey` rises when the enemy still
// carries its own kind's tag `ownTag`.
inline void countEnemyDeath(GameObject& enemy, const Ref<PathMover>& hm, const Ref<MinimapMarker>& mp,
                            std::string_view ownTag, std::string_view tallyKey) {
    if (hm) hm->stop();
    if (GameObject* effect = enemy.child(0)) effect->setActive(true);
    if (mp) mp->markerActive = false;
    ++EnemyRobotScript::enemyDead;
    if (enemy.compareTag(ownTag)) addToSetting(tallyKey, 1);
}

// The death wait is over: the level controller on `gpc` checks for the win, and the enemy goes.
inline void endEnemyDeath(GameObject& enemy, const Ref<GameObject>& gpc) {
    if (GameObject* controller = gpc.get())
        if (auto* level = controller->getComponent<GamePlayController>()) level->CheckWin();
    enemy.setActive(false);
}

}  // namespace ts
