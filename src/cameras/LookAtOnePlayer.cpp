/*
 * Checks the kept target before each turn, so the search by tag runs only in frames where that
 * target is missing or switched off.
 */
#include "cameras/LookAtOnePlayer.h"

#include "platform/core/World.h"

namespace ts {

namespace {
bool usable(const GameObject* t) {
    if (!t || !t->activeSelf()) return false;
    const GameObject* root = t;
    while (root->parent()) root = root->parent();
    return root->activeSelf();
}
}  // namespace

void LookAtOnePlayer::onUpdate() {
    if (!usable(target.get())) {
        target = findWithTag("Player");
        if (!target) return;
    }
    const Vec3 aim = target->transform().position();
    Transform& me = transform();
    // Aiming at the object's own height keeps pitch out of the turn.
    me.lookAt(Vec3(aim.x, me.position().y, aim.z));
}

}  // namespace ts
