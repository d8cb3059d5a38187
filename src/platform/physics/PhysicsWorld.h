#pragma once
// The simulation behind one World: a Bullet dynamics world stepped by the frame loop. It comes
// into being the first time a body, a collider or a query needs it and lives as long as its World.
//
// Each step: bodies and scenery moved by scripts are placed where their objects now are, queued
// forces are applied, Bullet steps once, dynamic bodies write their poses back, and collider pairs
// that began touching (or overlapping, for triggers) are gathered. dispatchContacts() then tells
// both sides, after the step, so handlers may spawn and destroy freely.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/World.h"
#include "platform/physics/Physics.h"

class btDiscreteDynamicsWorld;

namespace ts {

class Collider;
class Rigidbody;

class PhysicsWorld final : public PhysicsHost {
public:
    explicit PhysicsWorld(World& world);
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // The world's simulation, made and plugged in on first use.
    static PhysicsWorld& of(World& world);
    // Null while the world has none yet.
    static PhysicsWorld* find(const World& world);

    World& world() const { return *world_; }

    void simulate(double dt) override;
    void dispatchContacts() override;
    void sceneUnloaded() override;

    Vec3 gravity() const;
    void setGravity(Vec3 g);
    void setLayerCollision(int layerA, int layerB, bool collide);
    bool layersCollide(int layerA, int layerB) const;
    // Colliding layers push each other apart unless told not to; pairs that do not push still
    // report their contacts to both sides.
    void setLayerPush(int layerA, int layerB, bool push);
    bool layersPush(int layerA, int layerB) const;

    bool raycast(Vec3 origin, Vec3 direction, RaycastHit& hit, float maxDistance, std::uint32_t layerMask,
                 bool hitTriggers);
    std::vector<RaycastHit> raycastAll(Vec3 origin, Vec3 direction, float maxDistance,
                                       std::uint32_t layerMask, bool hitTriggers);
    std::vector<Collider*> overlapSphere(Vec3 center, float radius, std::uint32_t layerMask,
                                         bool hitTriggers);

    std::size_t bodyCount() const;            // bodies in the simulation
    std::size_t sceneryCount() const;         // colliders with an object of their own
    std::size_t pendingContactCount() const;  // gathered by the last step, not yet dispatched
    btDiscreteDynamicsWorld& bullet();        // for tools and measurements

private:
    friend class Collider;
    friend class Rigidbody;
    struct Impl;

    void registerCollider(Collider& c, std::uint32_t keepId = 0);
    void unregisterCollider(Collider& c);
    void registerBody(Rigidbody& rb);
    void unregisterBody(Rigidbody& rb);
    void bodySettingsChanged(Rigidbody& rb);  // mass, drag, gravity, rotation freeze
    void bodyModeChanged(Rigidbody& rb);      // kinematic switch: re-added to the world
    void flush();                             // rebuilds bodies whose shape changed
    void markDirty(Rigidbody& rb);            // out of Bullet until the next flush
    void rebuild(Rigidbody& rb);
    void applySettings(Rigidbody& rb);
    void placeScenery(Collider& c);
    void gatherContacts();

    World* world_;
    std::unique_ptr<Impl> impl_;
};

}  // namespace ts
