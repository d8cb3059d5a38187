/*
 * Compares each active gun's forward with the limit in late update and rebuilds only the rotations
 * that fall below it.
 */
#include "weapons/GunPitchLimit.h"

#include <cmath>

#include "platform/maths/Maths.h"

namespace ts {

void GunPitchLimit::onLateUpdate() {
    // For a unit forward, y is the sine of the pitch: -27 degrees gives about -0.454, so a gun at
    // -40 (-0.643) is lifted.
    const float floor = std::sin(glm::radians(lowest));
    for (const Ref<GameObject>& g : guns) {
        GameObject* gun = g.get();
        if (!gun || !gun->activeInHierarchy()) continue;
        Transform& t = gun->transform();
        const Vec3 f = t.forward();
        if (f.y >= floor) continue;
        Vec3 bearing(f.x, 0.0f, f.z);
        // Straight down has no bearing of its own: the mount's forward gives it.
        if (sqrMagnitude(bearing) < 1e-8f) {
            const GameObject* mount = gun->parent();
            const Vec3 m = mount ? mount->transform().forward() : kForward;
            bearing = Vec3(m.x, 0.0f, m.z);
            if (sqrMagnitude(bearing) < 1e-8f) bearing = kForward;
        }
        // Cosine along the level bearing plus sine upward gives a unit vector exactly at the
        // limit.
        const Vec3 aim = normalized(bearing) * std::cos(glm::radians(lowest)) + Vec3(0.0f, floor, 0.0f);
        const GameObject* mount = gun->parent();
        t.setRotation(lookRotation(aim, mount ? mount->transform().up() : kUp));
    }
}

}  // namespace ts
