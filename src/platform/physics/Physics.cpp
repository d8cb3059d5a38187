/*
 * Passes each script call on to the physics of the current world, looked up afresh every time so
 * that nothing outlives a change of world. The lookup makes the physics if the world has none yet,
 * so even a query can create it. With no current world, queries find nothing, setters do nothing
 * and the getters answer with defaults.
 */
#include "platform/physics/Physics.h"

#include "platform/core/World.h"
#include "platform/physics/PhysicsWorld.h"

namespace ts {
namespace {
PhysicsWorld* current() {
    World* w = World::currentOrNull();
    return w ? &PhysicsWorld::of(*w) : nullptr;
}
}  // namespace

// On a miss hit keeps its old contents, so test the result before reading it.
bool Physics::raycast(Vec3 origin, Vec3 direction, RaycastHit& hit, float maxDistance,
                      std::uint32_t layerMask, bool hitTriggers) {
    PhysicsWorld* pw = current();
    return pw && pw->raycast(origin, direction, hit, maxDistance, layerMask, hitTriggers);
}

bool Physics::raycast(const Ray& ray, RaycastHit& hit, float maxDistance, std::uint32_t layerMask,
                      bool hitTriggers) {
    return raycast(ray.origin, ray.direction, hit, maxDistance, layerMask, hitTriggers);
}

std::vector<RaycastHit> Physics::raycastAll(const Ray& ray, float maxDistance, std::uint32_t layerMask,
                                            bool hitTriggers) {
    PhysicsWorld* pw = current();
    return pw ? pw->raycastAll(ray.origin, ray.direction, maxDistance, layerMask, hitTriggers)
              : std::vector<RaycastHit>{};
}

std::vector<Collider*> Physics::overlapSphere(Vec3 center, float radius, std::uint32_t layerMask,
                                              bool hitTriggers) {
    PhysicsWorld* pw = current();
    return pw ? pw->overlapSphere(center, radius, layerMask, hitTriggers) : std::vector<Collider*>{};
}

Vec3 Physics::gravity() {
    PhysicsWorld* pw = current();
    // The same value a new PhysicsWorld starts with; keep the two in step.
    return pw ? pw->gravity() : Vec3(0.0f, -9.81f, 0.0f);
}

void Physics::setGravity(Vec3 g) {
    if (PhysicsWorld* pw = current()) pw->setGravity(g);
}

void Physics::setLayerCollision(int layerA, int layerB, bool collide) {
    if (PhysicsWorld* pw = current()) pw->setLayerCollision(layerA, layerB, collide);
}

bool Physics::layersCollide(int layerA, int layerB) {
    PhysicsWorld* pw = current();
    return pw ? pw->layersCollide(layerA, layerB) : true;
}

}  // namespace ts
