/*
 * Looks its target up again by tag before each turn, then faces it, pitch included.
 */
#include "cameras/LookAtPlayer.h"

#include "platform/core/World.h"

namespace ts {

void LookAtPlayer::onUpdate() {
    target = findWithTag("BulletRef");
    if (!target) return;
    transform().lookAt(target->transform().position());
}

}  // namespace ts
