#pragma once
// Bullet-side state of bodies and colliders, shared by the physics sources only. Scripts never
// include this header.
#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/Types.h"

namespace ts {

class Collider;
class PhysicsWorld;
class Rigidbody;

static_assert(sizeof(btScalar) == 8, "build against bullet-float64 (BT_USE_DOUBLE_PRECISION)");

inline btVector3 toBt(Vec3 v) {
    return btVector3(v.x, v.y, v.z);
}
inline Vec3 toVec3(const btVector3& v) {
    return Vec3(static_cast<float>(v.x()), static_cast<float>(v.y()), static_cast<float>(v.z()));
}
inline btQuaternion toBt(Quat q) {
    return btQuaternion(q.x, q.y, q.z, q.w);
}
inline Quat toQuat(const btQuaternion& q) {
    return Quat(static_cast<float>(q.w()), static_cast<float>(q.x()), static_cast<float>(q.y()),
                static_cast<float>(q.z()));
}
inline btTransform toBt(Vec3 p, Quat q) {
    return btTransform(toBt(q), toBt(p));
}

// What a Bullet object's user pointer leads back to.
struct PhysicsActor {
    Rigidbody* body = nullptr;     // the body this object belongs to; null for scenery
    Collider* single = nullptr;    // its collider, when not compound
    std::vector<Collider*> parts;  // compound children by child index
    bool compound = false;
    bool dynamic = false;  // moved by the solver (not kinematic, not scenery)
    int layer = 0;         // layer the object was filtered with when added

    Collider* colliderAt(int childIndex) const {
        if (!compound) return single;
        return childIndex >= 0 && childIndex < static_cast<int>(parts.size()) ? parts[childIndex] : nullptr;
    }
};

struct ColliderState {
    PhysicsWorld* world = nullptr;                    // set while the collider is registered
    std::unique_ptr<btCollisionShape> shape;          // null when the collider's data is unusable
    std::unique_ptr<btStridingMeshInterface> mesh;    // triangles a mesh shape reads
    std::vector<float> heights;                       // samples a height field reads
    btTransform offset = btTransform::getIdentity();  // shape pose in the collider object's frame
    Rigidbody* body = nullptr;                        // the body it belongs to
    std::unique_ptr<btRigidBody> object;              // own Bullet object: scenery and triggers
    PhysicsActor actor;                               // user pointer of `object`
    Vec3 lastPosition{0.0f};                          // object pose `object` was last placed for
    Quat lastRotation{1.0f, 0.0f, 0.0f, 0.0f};
    std::uint32_t id = 0;  // unique while registered; half of a contact pair key
    int slot = -1;         // index among the world's own-object colliders
};

struct BodyState {
    PhysicsWorld* world = nullptr;
    std::unique_ptr<btRigidBody> body;
    std::unique_ptr<btCompoundShape> compound;
    PhysicsActor actor;
    std::vector<Collider*> solids;     // colliders that make up its shape
    std::vector<Collider*> followers;  // attached colliders with their own object (triggers)
    Vec3 lastPosition{0.0f};           // object pose last written or read
    Quat lastRotation{1.0f, 0.0f, 0.0f, 0.0f};
    btVector3 stepVelocity{0, 0, 0};  // linear velocity as the last step began

    // Queued by addForce/addTorque for the next step (world axes).
    btVector3 force{0, 0, 0}, accel{0, 0, 0}, impulse{0, 0, 0}, deltaV{0, 0, 0};
    btVector3 torque{0, 0, 0}, angAccel{0, 0, 0}, angImpulse{0, 0, 0}, deltaW{0, 0, 0};
    bool pending = false;

    bool inBullet = false;  // added to the dynamics world
    bool dirty = false;     // shape or settings must be rebuilt before the next step or query
    int slot = -1;          // index among the world's bodies
};

}  // namespace ts
