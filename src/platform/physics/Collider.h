#pragma once
// Collision shapes on game objects. A collider on an object that has, or sits below, a rigid
// body becomes part of the nearest such body; any other collider is scenery that stays where its
// object is (and follows the object when a script moves it). A trigger reports overlaps and
// takes no part in collision response.
//
// Shape fields are read when the collider comes to life, with the object's world scale applied;
// disable and enable it again to apply later changes. Which body a collider belongs to is also
// settled then (and again when a body appears or goes).
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Types.h"

namespace ts {

class Rigidbody;
struct ColliderState;

class Collider : public Component {
public:
    Collider();
    Collider(const Collider& other);
    ~Collider() override;

    bool isTrigger = false;

    // The body this collider belongs to while it is in the simulation, else null.
    Rigidbody* attachedRigidbody() const;
    // True while the collider has a shape in the simulation.
    bool inSimulation() const;

    void onEnable() override;
    void onDisable() override;

protected:
    // Fills the state's shape (and its offset in the object's frame) for the object's world scale;
    // on unusable data logs why and leaves the shape empty.
    virtual void buildShape(ColliderState& state, Vec3 scale) const = 0;
    // Triangle meshes and height fields are scenery only: they never join a body's shape.
    virtual bool canBePartOfBody() const { return true; }

private:
    friend class PhysicsWorld;
    std::unique_ptr<ColliderState> state_;  // never copied: a copy makes its own when it comes to life
};

class BoxCollider : public Collider {
    TS_COMPONENT(BoxCollider)
public:
    Vec3 center{0.0f};  // in the object's own space
    Vec3 size{1.0f};

protected:
    void buildShape(ColliderState& state, Vec3 scale) const override;
};

class SphereCollider : public Collider {
    TS_COMPONENT(SphereCollider)
public:
    Vec3 center{0.0f};
    float radius = 0.5f;  // scaled by the largest axis of the object's scale

protected:
    void buildShape(ColliderState& state, Vec3 scale) const override;
};

class CapsuleCollider : public Collider {
    TS_COMPONENT(CapsuleCollider)
public:
    Vec3 center{0.0f};
    float radius = 0.5f;
    float height = 2.0f;  // end to end, caps included; never less than 2 × radius
    int direction = 1;    // long axis: 0 = X, 1 = Y, 2 = Z

protected:
    void buildShape(ColliderState& state, Vec3 scale) const override;
};

// Static triangle mesh for scenery: three indices per triangle into `vertices` (object space).
class MeshCollider : public Collider {
    TS_COMPONENT(MeshCollider)
public:
    std::vector<Vec3> vertices;
    std::vector<std::uint32_t> indices;

protected:
    void buildShape(ColliderState& state, Vec3 scale) const override;
    bool canBePartOfBody() const override { return false; }
};

// Terrain: columns × rows height samples, row by row (rows along +Z, columns along +X), spaced
// cellSize apart; sample (0, 0) lies at the object's origin.
class HeightFieldCollider : public Collider {
    TS_COMPONENT(HeightFieldCollider)
public:
    int columns = 0;
    int rows = 0;
    float cellSize = 1.0f;
    std::vector<float> heights;

protected:
    void buildShape(ColliderState& state, Vec3 scale) const override;
    bool canBePartOfBody() const override { return false; }
};

}  // namespace ts
