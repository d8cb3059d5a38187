/*
 * Holds a body's settings and passes changes on to the physics world while the body is registered
 * there. Enabling registers it and disabling withdraws it; in between, state_ links to the Bullet
 * body and to the world. Settings are kept in members, so they can be changed at any time, while
 * velocities live only in the Bullet body. Forces and torques are summed in state_ until a
 * simulation step uses them.
 */
#include "platform/physics/Rigidbody.h"

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/physics/PhysicsInternal.h"
#include "platform/physics/PhysicsWorld.h"

namespace ts {
namespace {
constexpr float kMinMass = 1e-7f;

bool finite(Vec3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}
}  // namespace

Rigidbody::Rigidbody() = default;

// Copies the settings but not state_, so two components never share one Bullet body through
// copying.
Rigidbody::Rigidbody(const Rigidbody& other)
    : Component(other),
      mass_(other.mass_),
      drag_(other.drag_),
      angularDrag_(other.angularDrag_),
      useGravity_(other.useGravity_),
      kinematic_(other.kinematic_),
      freezeRotation_(other.freezeRotation_) {}

// Covers a body destroyed while still registered, so the world is not left referring to a dead
// component.
Rigidbody::~Rigidbody() {
    if (state_ && state_->world) state_->world->unregisterBody(*this);
}

void Rigidbody::onEnable() {
    PhysicsWorld::of(world()).registerBody(*this);
}

void Rigidbody::onDisable() {
    if (state_ && state_->world) state_->world->unregisterBody(*this);
}

bool Rigidbody::inSimulation() const {
    return state_ && state_->world;
}

void Rigidbody::setMass(float mass) {
    // Zero and negative masses are raised too: -5 becomes 1e-7.
    mass_ = mass > kMinMass ? mass : kMinMass;  // also catches NaN
    if (inSimulation()) state_->world->bodySettingsChanged(*this);
}

void Rigidbody::setDrag(float drag) {
    // NaN fails the comparison and so becomes 0, like any negative drag.
    drag_ = drag > 0.0f ? drag : 0.0f;
    if (inSimulation()) state_->world->bodySettingsChanged(*this);
}

void Rigidbody::setAngularDrag(float drag) {
    angularDrag_ = drag > 0.0f ? drag : 0.0f;
    if (inSimulation()) state_->world->bodySettingsChanged(*this);
}

void Rigidbody::setUseGravity(bool on) {
    useGravity_ = on;
    if (inSimulation()) state_->world->bodySettingsChanged(*this);
}

void Rigidbody::setFreezeRotation(bool on) {
    freezeRotation_ = on;
    if (inSimulation()) state_->world->bodySettingsChanged(*this);
}

void Rigidbody::setKinematic(bool on) {
    // Setting the same value again must not cost a removal and re-adding in the world.
    if (kinematic_ == on) return;
    kinematic_ = on;
    if (inSimulation()) state_->world->bodyModeChanged(*this);
}

Vec3 Rigidbody::velocity() const {
    return inSimulation() ? toVec3(state_->body->getLinearVelocity()) : Vec3(0.0f);
}

void Rigidbody::setVelocity(Vec3 v) {
    // Outside the simulation the value is dropped, not remembered, so set velocity after enabling.
    if (!inSimulation() || kinematic_ || !finite(v)) return;
    state_->body->setLinearVelocity(toBt(v));
}

Vec3 Rigidbody::angularVelocity() const {
    return inSimulation() ? toVec3(state_->body->getAngularVelocity()) : Vec3(0.0f);
}

void Rigidbody::setAngularVelocity(Vec3 radiansPerSecond) {
    if (!inSimulation() || kinematic_ || freezeRotation_ || !finite(radiansPerSecond)) return;
    state_->body->setAngularVelocity(toBt(radiansPerSecond));
}

void Rigidbody::addForce(Vec3 force, ForceMode mode) {
    // One NaN let into a sum would spoil everything added to it later.
    if (!inSimulation() || kinematic_ || !finite(force)) return;
    BodyState& st = *state_;
    const btVector3 f = toBt(force);
    // Each mode has its own sum, as time and mass enter differently. Two Force calls of 3 and 4
    // along x leave 7 in st.force.
    switch (mode) {
        case ForceMode::Force:
            st.force += f;
            break;
        case ForceMode::Acceleration:
            st.accel += f;
            break;
        case ForceMode::Impulse:
            st.impulse += f;
            break;
        case ForceMode::VelocityChange:
            st.deltaV += f;
            break;
    }
    st.pending = true;
}

void Rigidbody::addRelativeForce(Vec3 force, ForceMode mode) {
    // Turns the local force into world space with the rotation at the time of the call; later
    // turning does not redirect it.
    addForce(rotation() * force, mode);
}

void Rigidbody::addTorque(Vec3 torque, ForceMode mode) {
    if (!inSimulation() || kinematic_ || !finite(torque)) return;
    BodyState& st = *state_;
    const btVector3 t = toBt(torque);
    switch (mode) {
        case ForceMode::Force:
            st.torque += t;
            break;
        case ForceMode::Acceleration:
            st.angAccel += t;
            break;
        case ForceMode::Impulse:
            st.angImpulse += t;
            break;
        case ForceMode::VelocityChange:
            st.deltaW += t;
            break;
    }
    st.pending = true;
}

void Rigidbody::addRelativeTorque(Vec3 torque, ForceMode mode) {
    addTorque(rotation() * torque, mode);
}

Vec3 Rigidbody::position() const {
    // Reads the simulated pose, which can lag behind a transform a script has just moved until the
    // next step.
    return inSimulation() ? toVec3(state_->body->getWorldTransform().getOrigin()) : transform().position();
}

Quat Rigidbody::rotation() const {
    return inSimulation() ? toQuat(state_->body->getWorldTransform().getRotation()) : transform().rotation();
}

int Rigidbody::layer() const {
    // Without an owner there is no object to ask, so layer 0 is reported.
    return owner() ? gameObject().layer() : 0;
}

}  // namespace ts
