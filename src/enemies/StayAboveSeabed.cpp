/*
 * Samples the ground once, directly under the origin, and corrects the height alone.
 */
#include "enemies/StayAboveSeabed.h"

#include <cmath>

#include "platform/core/GameObject.h"

namespace ts {

void StayAboveSeabed::onLateUpdate() {
    if (!groundAt) return;
    Transform& t = transform();
    Vec3 p = t.position();
    const float lowest = groundAt(p.x, p.z) + clearance;
    // An infinite or not-a-number ground height moves nothing.
    if (!std::isfinite(lowest) || p.y >= lowest) return;
    p.y = lowest;
    t.setPosition(p);
}

}  // namespace ts
