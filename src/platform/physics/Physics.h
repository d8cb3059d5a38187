#pragma once
// Scene queries and world-wide settings of the 3D physics, for scripts: ray casts, sphere
// overlaps, gravity and which layers collide. Each call acts on the current world's physics.
#include <cstdint>
#include <vector>

#include "platform/core/Types.h"
#include "platform/maths/Maths.h"
#include "platform/render/Camera.h"

namespace ts {

class Collider;
class GameObject;
class Rigidbody;

inline constexpr int kLayerCount = 32;  // GameObject::layer() is 0..31
inline constexpr std::uint32_t kAllLayers = 0xFFFFFFFFu;
constexpr std::uint32_t layerBit(int layer) {
    return layer >= 0 && layer < kLayerCount ? (1u << layer) : 0u;
}

// How addForce and addTorque read their amount. Force and Acceleration act over the next
// physics step; Impulse and VelocityChange change the velocity at once at that step.
enum class ForceMode {
    Force,           // mass-dependent, continuous
    Acceleration,    // mass ignored, continuous
    Impulse,         // mass-dependent, instant
    VelocityChange,  // mass ignored, instant
};

struct RaycastHit {
    Vec3 point{0.0f};
    Vec3 normal{0.0f};  // unit surface normal at the hit, facing the ray
    float distance = 0.0f;
    Collider* collider = nullptr;
    GameObject* gameObject = nullptr;  // the collider's own object
    Rigidbody* rigidbody = nullptr;    // the body the collider belongs to, or null
};

class Physics {
public:
    // Stand-in for an unlimited ray length: far beyond any level.
    static constexpr float kUnlimitedDistance = 1e5f;

    // Closest hit along the ray within maxDistance on the layers of layerMask. Triggers are
    // skipped unless hitTriggers. A zero direction or a negative distance hits nothing.
    static bool raycast(Vec3 origin, Vec3 direction, RaycastHit& hit, float maxDistance = kInfinity,
                        std::uint32_t layerMask = kAllLayers, bool hitTriggers = false);
    static bool raycast(const Ray& ray, RaycastHit& hit, float maxDistance = kInfinity,
                        std::uint32_t layerMask = kAllLayers, bool hitTriggers = false);
    // One hit per collider along the ray, in the order the physics finds them (not by distance).
    static std::vector<RaycastHit> raycastAll(const Ray& ray, float maxDistance = kInfinity,
                                              std::uint32_t layerMask = kAllLayers, bool hitTriggers = false);
    // Colliders touching or inside the sphere.
    static std::vector<Collider*> overlapSphere(Vec3 center, float radius,
                                                std::uint32_t layerMask = kAllLayers,
                                                bool hitTriggers = false);

    static Vec3 gravity();
    static void setGravity(Vec3 g);

    // All layers collide with each other unless switched off here (both ways).
    static void setLayerCollision(int layerA, int layerB, bool collide);
    static bool layersCollide(int layerA, int layerB);
};

}  // namespace ts
