#pragma once
// What a contact or trigger notification tells a behaviour about the other side.
#include <vector>

#include "platform/core/Types.h"

namespace ts {

class GameObject;
class Collider;
class Rigidbody;

struct ContactPoint {
    Vec3 point{0.0f};
    Vec3 normal{0.0f};  // points from the other side toward the receiver
};

// Pointers stay valid for the duration of the notification (destruction frees memory only at the
// end of the frame); hold a Ref to keep one longer.
struct Contact {
    GameObject* gameObject = nullptr;      // the other side: its body's object, else its collider's
    Collider* collider = nullptr;          // the other side's collider
    GameObject* colliderObject = nullptr;  // the object that carries that collider
    GameObject* bodyObject = nullptr;      // the object that owns the other side's rigid body, or null
    Rigidbody* rigidbody = nullptr;        // the other side's rigid body, or null
    std::vector<ContactPoint> points;      // in the order the physics reports them
    Vec3 relativeVelocity{0.0f};
};

}  // namespace ts
