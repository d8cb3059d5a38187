#include "enemies/EnemyBody.h"

#include <algorithm>
#include <cmath>

#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"

namespace ts {

namespace {

// How far the bodies may sink into each other when they meet, so the physics sees them touch.
constexpr float kTouchDepth = 0.05f;

float largest(Vec3 v) {
    return std::max({std::abs(v.x), std::abs(v.y), std::abs(v.z)});
}

}  // namespace

std::optional<BodyCore> bodyCore(const GameObject& o) {
    const Transform& t = o.transform();
    const float scale = largest(t.lossyScale());
    if (const auto* c = o.getComponent<CapsuleCollider>(); c && c->isActiveAndEnabled() && !c->isTrigger) {
        Vec3 axis(0.0f);
        axis[std::clamp(c->direction, 0, 2)] = 1.0f;
        const float half = std::max(0.0f, c->height * 0.5f - c->radius);
        const Vec3 centre = t.transformPoint(c->center);
        return BodyCore{centre, t.transformPoint(c->center + axis * half) - centre, c->radius * scale};
    }
    if (const auto* s = o.getComponent<SphereCollider>(); s && s->isActiveAndEnabled() && !s->isTrigger)
        return BodyCore{t.transformPoint(s->center), Vec3(0.0f), s->radius * scale};
    return std::nullopt;
}

bool sameBody(const GameObject& part, const GameObject& of) {
    for (const GameObject* p = &part; p; p = p->parent())
        if (p == &of) return true;
    for (const GameObject* p = &of; p; p = p->parent())
        if (p == &part) return true;
    return false;
}

namespace {

// Whether the body, moved by `offset`, sinks into the target's body deeper than a touch.
bool sinksInto(const BodyCore& core, Vec3 offset, const GameObject& target) {
    const std::uint32_t mask = layerBit(target.layer());
    const float radius = std::max(0.0f, core.radius - kTouchDepth);
    // Spheres along the long axis no further apart than the radius cover the capsule.
    const float length = 2.0f * glm::length(core.halfSegment);
    const int spheres = 1 + static_cast<int>(std::ceil(length / std::max(core.radius, 0.05f)));
    for (int i = 0; i < spheres; ++i) {
        const float along = spheres == 1 ? 0.0f : -1.0f + 2.0f * static_cast<float>(i) / (spheres - 1);
        const Vec3 at = core.centre + offset + core.halfSegment * along;
        for (Collider* c : Physics::overlapSphere(at, radius, mask))
            if (sameBody(c->gameObject(), target)) return true;
    }
    return false;
}

}  // namespace

float stepShortOfBody(const GameObject& self, const GameObject& target, float step) {
    // While the form it comes for is out of play (the player changing form), there is no body to
    // walk up to: it waits where it is rather than walk into the place the form will come back.
    if (!target.activeInHierarchy()) return 0.0f;
    const std::optional<BodyCore> core = bodyCore(self);
    if (!core || step <= 0.0f) return step;
    const Vec3 ahead = self.transform().forward();
    if (!sinksInto(*core, ahead * step, target)) return step;
    // Already in it (the player came to it): it closes in no further.
    if (sinksInto(*core, Vec3(0.0f), target)) return 0.0f;
    // Up to where the bodies meet.
    float clear = 0.0f, blocked = step;
    for (int i = 0; i < 6; ++i) {
        const float mid = 0.5f * (clear + blocked);
        (sinksInto(*core, ahead * mid, target) ? blocked : clear) = mid;
    }
    return clear;
}

}  // namespace ts
