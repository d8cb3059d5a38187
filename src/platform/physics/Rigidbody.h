#pragma once
// A body moved by the physics: gravity, forces, collisions. Its shape is made of the colliders on
// its object and below it (down to any object with a body of its own). The body's origin and
// centre of mass is its object's origin. Bodies never sleep.
//
// Each step the body starts from its object's pose when a script moved the object since the last
// step (velocity kept); after the step the simulated pose is written back to the object. A
// kinematic body ignores forces and gravity and follows its object every step, pushing dynamic
// bodies out of its way.
//
// Angular quantities are in radians per second about world axes. Drag d removes the fraction
// d × step of the velocity each step (never more than all of it), as angularDrag does for spin.
#include <memory>

#include "platform/core/Component.h"
#include "platform/core/Types.h"
#include "platform/physics/Physics.h"

namespace ts {

struct BodyState;

class Rigidbody : public Component {
    TS_COMPONENT(Rigidbody)
public:
    Rigidbody();
    Rigidbody(const Rigidbody& other);
    ~Rigidbody() override;

    float mass() const { return mass_; }
    void setMass(float mass);  // kept above a small minimum
    float drag() const { return drag_; }
    void setDrag(float drag);
    float angularDrag() const { return angularDrag_; }
    void setAngularDrag(float drag);
    bool useGravity() const { return useGravity_; }
    void setUseGravity(bool on);
    bool isKinematic() const { return kinematic_; }
    void setKinematic(bool on);  // may switch at any time; the body stays in the world
    bool freezeRotation() const { return freezeRotation_; }
    void setFreezeRotation(bool on);

    // Velocity changes take effect at once; a body that is not in the world reads zero.
    Vec3 velocity() const;
    void setVelocity(Vec3 v);
    Vec3 angularVelocity() const;
    void setAngularVelocity(Vec3 radiansPerSecond);

    // Queued for the next physics step and applied over it; kinematic bodies ignore them.
    void addForce(Vec3 force, ForceMode mode = ForceMode::Force);
    void addRelativeForce(Vec3 force, ForceMode mode = ForceMode::Force);  // in the body's own axes
    void addTorque(Vec3 torque, ForceMode mode = ForceMode::Force);
    void addRelativeTorque(Vec3 torque, ForceMode mode = ForceMode::Force);

    // Simulated pose; the object's pose while the body is not in the world.
    Vec3 position() const;
    Quat rotation() const;
    int layer() const;
    bool inSimulation() const;

    void onEnable() override;
    void onDisable() override;

private:
    friend class PhysicsWorld;
    float mass_ = 1.0f;
    float drag_ = 0.0f;
    float angularDrag_ = 0.05f;
    bool useGravity_ = true;
    bool kinematic_ = false;
    bool freezeRotation_ = false;
    std::unique_ptr<BodyState> state_;  // never copied: a copy makes its own when it comes to life
};

}  // namespace ts
