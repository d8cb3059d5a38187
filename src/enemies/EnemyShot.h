#pragma once
// What the enemy robot and the sea monster do alike: fire a shot from their muzzle and follow
// which player form is in play.
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/physics/Rigidbody.h"

namespace ts {

// A copy of `shot` at the muzzle's pose, flying along its own forward at `speed`.
inline void fireEnemyShot(const Ref<GameObject>& shot, const Ref<GameObject>& muzzle, float speed) {
    if (!shot || !muzzle) return;
    const Transform& m = muzzle->transform();
    if (GameObject* copy = spawn(*shot, m.position(), m.rotation())) {
        if (auto* body = copy->getComponent<Rigidbody>())
            body->setVelocity(copy->transform().forward() * speed);
    }
}

// The form in play decides the target; the shark form wins when both are active.
inline void trackPlayerForm(const Ref<GameObject>& robot, const Ref<GameObject>& shark, bool& isShark,
                            bool& isRobot) {
    if (robot && robot->activeInHierarchy()) {
        isShark = false;
        isRobot = true;
    }
    if (shark && shark->activeInHierarchy()) {
        isShark = true;
        isRobot = false;
    }
}

}  // namespace ts
