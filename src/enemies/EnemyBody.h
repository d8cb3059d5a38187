#pragma once
// The round body of an enemy that walks or swims in on the player: where its collider's middle is
// and how thick it is, and how far it may close in before its body meets the one it comes for.
#include <optional>

#include "platform/core/GameObject.h"
#include "platform/maths/Maths.h"

namespace ts {

struct BodyCore {
    Vec3 centre{0.0f};
    Vec3 halfSegment{0.0f};  // from the middle to the centre of one end's cap (none for a sphere)
    float radius = 0.0f;
};

// The middle, long axis and radius of the object's own capsule or sphere collider, in the world;
// none for other shapes or with the collider switched off.
std::optional<BodyCore> bodyCore(const GameObject& o);

// True when `part` and `of` are one body: the same object, or one of them is held by the other.
bool sameBody(const GameObject& part, const GameObject& of);

// How much of a step along the enemy's facing it may take without its body passing into the body
// of `target` (or of the body the target point belongs to): the whole step while there is room,
// what is left of the gap when the step would reach it (just touching, so the touch still counts),
// nothing once the bodies meet, nor while the target is out of play.
float stepShortOfBody(const GameObject& self, const GameObject& target, float step);

}  // namespace ts
