/*
 * Measures age on the real clock but moves by game time, so a paused shot hangs still until its
 * age removes it.
 */
#include "weapons/Bullet.h"

#include "platform/core/GameObject.h"
#include "platform/core/World.h"

namespace ts {

void Bullet::onStart() {
    startTime = static_cast<float>(time::realtimeSinceStartup());
}

void Bullet::onUpdate() {
    if (time::realtimeSinceStartup() - startTime >= kRealLifetime) {
        destroy(&gameObject());
        return;
    }
    transform().translate(Vec3(0.0f, 0.0f, kDriftSpeed * time::deltaTime()), Transform::Space::Self);
}

}  // namespace ts
