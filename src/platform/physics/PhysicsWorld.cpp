/*
 * Couples game objects to a Bullet dynamics world. A solid collider at or below a body joins that
 * body's shape, while triggers, meshes, height fields and colliders without a body get a Bullet
 * object of their own. Changing a body's shape takes it out of Bullet and marks it dirty, and
 * flush rebuilds it before the next step or query. simulate copies script moves in, steps once,
 * copies poses out and gathers new contacts; dispatchContacts delivers them later, so handlers do
 * not run inside the step. Bullet's user pointers lead back through PhysicsActor to colliders and
 * bodies.
 */
#include "platform/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/core/GameObject.h"
#include "platform/log/Log.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsInternal.h"
#include "platform/physics/Rigidbody.h"

namespace ts {
namespace {

// A pair that was apart counts as touching once its closest point is this near; it then stays
// touching while Bullet keeps any contact point for it, so resting bodies do not flicker.
constexpr btScalar kTouchDistance = 0.01;
constexpr btScalar kMaxBoxMargin = 0.04;

// Bullet keeps (1 - c)^dt of the velocity per step; this c keeps 1 - drag × dt at the fixed step.
btScalar bulletDamping(float drag) {
    const double dt = World::kPhysicsStep;
    // The negated test sends NaN here as well as zero and negative drag.
    if (!(drag > 0.0f)) return 0.0;
    const double keep = 1.0 - static_cast<double>(drag) * dt;
    // Drag so strong that one step would use up all the velocity: full damping, since a negative
    // base has no real power.
    if (keep <= 0.0) return 1.0;
    // With a step of 0.02, for example, drag 5 keeps 0.9 per step; c is 1 - 0.9^50, about 0.995,
    // and (1 - c)^0.02 gives the 0.9 back.
    return 1.0 - std::pow(keep, 1.0 / dt);
}

// The smaller id goes in the upper half, so ids 7 and 3 give the same key in either order.
std::uint64_t pairKey(std::uint32_t a, std::uint32_t b) {
    return a < b ? (std::uint64_t(a) << 32) | b : (std::uint64_t(b) << 32) | a;
}

// The result indexes the layer mask arrays, so a number out of range falls back to layer 0.
int validLayer(int layer) {
    return layer >= 0 && layer < kLayerCount ? layer : 0;
}

bool finite(Vec3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// Null for an object without a user pointer, such as the probe in overlapSphere, so callers test
// the result.
const PhysicsActor* actorOf(const btCollisionObject* o) {
    return static_cast<const PhysicsActor*>(o->getUserPointer());
}

// Touching pairs of one step, keyed by collider ids; cleared in O(1) by bumping a generation.
class PairTable {
public:
    void clear() {
        // After the counter wraps, old slots could look current again. All are set back to 0,
        // which marks a slot as unused, and counting restarts at 1.
        if (++gen_ == 0) {
            for (auto& s : slots_) s.gen = 0;
            gen_ = 1;
        }
        count_ = 0;
    }
    bool contains(std::uint64_t key) const {
        // Also covers a table that has no slots yet, where there is nothing to index. Otherwise
        // the probe ends at a free slot, since insert keeps at least half of them free.
        if (count_ == 0) return false;
        for (std::size_t i = index(key);; i = (i + 1) & mask_) {
            const Slot& s = slots_[i];
            if (s.gen != gen_) return false;
            if (s.key == key) return true;
        }
    }
    // The value stored for key, made (as -1) when new.
    int& insert(std::uint64_t key, bool& added) {
        // Grows before the table is more than half full: with 256 slots, when 128 are in use.
        // Growing moves the slots, so a reference returned earlier is good only until the next
        // insert.
        if ((count_ + 1) * 2 > slots_.size()) grow();
        for (std::size_t i = index(key);; i = (i + 1) & mask_) {
            Slot& s = slots_[i];
            if (s.gen != gen_) {
                s = Slot{key, -1, gen_};
                ++count_;
                added = true;
                return s.value;
            }
            if (s.key == key) {
                added = false;
                return s.value;
            }
        }
    }

private:
    struct Slot {
        std::uint64_t key = 0;
        int value = -1;
        std::uint32_t gen = 0;
    };
    std::size_t index(std::uint64_t key) const {
        // Takes the top bits of the product: 256 slots need 8 bits, so the shift is 56.
        return static_cast<std::size_t>((key * 0x9E3779B97F4A7C15ull) >> shift_);
    }
    void grow() {
        std::vector<Slot> old = std::move(slots_);
        // The size must stay a power of two, because the mask and the shift are both derived from
        // it.
        std::size_t cap = old.empty() ? 256 : old.size() * 2;
        slots_.assign(cap, Slot{});
        mask_ = cap - 1;
        shift_ = 64;
        for (std::size_t c = cap; c > 1; c >>= 1) --shift_;
        count_ = 0;
        for (const Slot& s : old) {
            // Slots of earlier generations are dropped here instead of being carried over.
            if (s.gen != gen_) continue;
            bool added = false;
            insert(s.key, added) = s.value;
        }
    }
    std::vector<Slot> slots_;
    std::size_t mask_ = 0;
    int shift_ = 64;
    std::uint32_t gen_ = 1;
    std::size_t count_ = 0;
};

// Layers through the proxies' group and mask; besides, scenery never meets scenery and the parts
// of one body never meet each other.
struct PairFilter : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        // Both sides have to accept the other's layer. The masks are changed in pairs, so normally
        // the two tests agree.
        if (!(p0->m_collisionFilterGroup & p1->m_collisionFilterMask)) return false;
        if (!(p1->m_collisionFilterGroup & p0->m_collisionFilterMask)) return false;
        const PhysicsActor* a = actorOf(static_cast<const btCollisionObject*>(p0->m_clientObject));
        const PhysicsActor* b = actorOf(static_cast<const btCollisionObject*>(p1->m_clientObject));
        if (!a || !b) return true;
        if (!a->body && !b->body) return false;
        // A trigger carried by a body has that body in its actor, so it does not report the body
        // it rides on.
        return a->body != b->body;
    }
};

// Layer and trigger test shared by the queries; compound bodies are checked per child later.
bool queryWants(const btBroadphaseProxy* proxy, std::uint32_t mask, bool triggers) {
    const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    // Triggers are the objects registered with the no-response flag, so this is the trigger test.
    if (!triggers && !o->hasContactResponse()) return false;
    const PhysicsActor* a = actorOf(o);
    if (!a) return false;
    if (a->compound) return true;
    // The layer is read from the game object now, not from the actor, so queries notice a layer
    // change at once while collision filtering keeps the layer the object was added with.
    return a->single && (mask & layerBit(a->single->gameObject().layer()));
}

struct RayQuery : btCollisionWorld::RayResultCallback {
    btVector3 from, to;
    btScalar length = 0;
    std::uint32_t mask = kAllLayers;
    bool triggers = false;
    bool all = false;
    std::vector<RaycastHit> hits;  // every accepted hit, or just the closest

    bool needsCollision(btBroadphaseProxy* proxy) const override { return queryWants(proxy, mask, triggers); }

    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        const btCollisionObject* o = r.m_collisionObject;
        const PhysicsActor* a = actorOf(o);
        // Returning the unchanged fraction ignores this hit without shortening the ray, so
        // colliders behind it can still be found.
        if (!a) return m_closestHitFraction;
        // For a compound Bullet passes the child index in m_triangleIndex. For a single shape the
        // number may be a real triangle or -1, and colliderAt ignores it.
        Collider* c = a->colliderAt(r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1);
        if (!c || !(mask & layerBit(c->gameObject().layer()))) return m_closestHitFraction;
        btVector3 n =
            normalInWorldSpace ? r.m_hitNormalLocal : o->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        if (n.length2() > 0) n.normalize();
        RaycastHit h;
        h.point = toVec3(from.lerp(to, r.m_hitFraction));
        h.normal = toVec3(n);
        // The fraction runs from 0 to 1 over the whole ray: 0.25 of a ray 40 long is a distance of
        // 10.
        h.distance = static_cast<float>(r.m_hitFraction * length);
        h.collider = c;
        h.gameObject = c->owner();
        h.rigidbody = a->body;
        m_collisionObject = o;
        // The fraction stays as it was, so Bullet goes on reporting hits at any distance along the
        // ray.
        if (all) {
            hits.push_back(h);
            return m_closestHitFraction;
        }
        // Shortens the ray to this hit. Bullet then drops what lies farther away, so the last hit
        // accepted is the closest.
        m_closestHitFraction = r.m_hitFraction;
        hits.assign(1, h);
        return r.m_hitFraction;
    }
};

struct OverlapQuery : btCollisionWorld::ContactResultCallback {
    const btCollisionObject* probe = nullptr;
    std::uint32_t mask = kAllLayers;
    bool triggers = false;
    std::vector<Collider*> found;

    bool needsCollision(btBroadphaseProxy* proxy) const override { return queryWants(proxy, mask, triggers); }

    btScalar addSingleResult(btManifoldPoint&, const btCollisionObjectWrapper* w0, int, int i0,
                             const btCollisionObjectWrapper* w1, int, int i1) override {
        // Bullet may hand over the pair in either order; the side that is not the probe is the one
        // found, and its index names the compound child.
        const bool first = w0->getCollisionObject() != probe;
        const PhysicsActor* a = actorOf(first ? w0->getCollisionObject() : w1->getCollisionObject());
        if (!a) return 0;
        Collider* c = a->colliderAt(first ? i0 : i1);
        if (!c || !(mask & layerBit(c->gameObject().layer()))) return 0;
        // Called once per contact point, so the same collider can come up several times.
        if (std::find(found.begin(), found.end(), c) == found.end()) found.push_back(c);
        return 0;
    }
};

// A pair that began touching in the last step, told to both sides after it.
struct PendingPair {
    Ref<Collider> refA, refB;
    Collider* a = nullptr;
    Collider* b = nullptr;
    Rigidbody* bodyA = nullptr;
    Rigidbody* bodyB = nullptr;
    Vec3 velocityA{0.0f}, velocityB{0.0f};
    std::vector<ContactPoint> points;  // normals toward a
    bool trigger = false;
};

// Gathers references before any handler runs, because a handler may add or remove components while
// the list is being worked through.
void collectBehaviours(GameObject* obj, std::vector<Ref<Behaviour>>& out) {
    if (!obj) return;
    for (auto& c : obj->components())
        if (auto* b = dynamic_cast<Behaviour*>(c.get())) out.emplace_back(b);
}

// Pairs of layers that touch without pushing: Bullet still finds their contact points (so both
// sides hear of the contact) but leaves them out of the solver.
class LayerDispatcher : public btCollisionDispatcher {
public:
    using btCollisionDispatcher::btCollisionDispatcher;
    // Indexed by the layer stored in the actor, one bit per other layer; setLayerPush keeps both
    // directions equal.
    std::uint32_t pushMasks[kLayerCount];

    bool needsResponse(const btCollisionObject* a, const btCollisionObject* b) override {
        // Bullet's own answer comes first: the masks can only take a response away, never add one
        // that a trigger's flag rules out.
        if (!btCollisionDispatcher::needsResponse(a, b)) return false;
        const PhysicsActor* pa = actorOf(a);
        const PhysicsActor* pb = actorOf(b);
        if (!pa || !pb) return true;
        return (pushMasks[pa->layer] & layerBit(pb->layer)) != 0;
    }
};

}  // namespace

struct PhysicsWorld::Impl {
    // Declaration order matters: dynamics holds pointers to the four members before it, so it must
    // be built after them and destroyed first.
    btDefaultCollisionConfiguration config;
    LayerDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld dynamics{&dispatcher, &broadphase, &solver, &config};
    PairFilter filter;
    // Shared by all bodies without a usable collider, since a Bullet body needs some shape.
    btEmptyShape emptyShape;
    std::uint32_t layerMasks[kLayerCount];

    // Bodies and scenery are unordered: removal moves the last entry into the gap, and each
    // entry's slot records its index.
    std::vector<Rigidbody*> bodies;
    std::vector<Collider*> scenery;  // colliders with an object of their own
    std::vector<Rigidbody*> dirty;
    PairTable before, now;
    std::vector<PendingPair> pending;
    std::uint32_t nextId = 1;

    Impl() {
        std::fill(std::begin(layerMasks), std::end(layerMasks), kAllLayers);
        std::fill(std::begin(dispatcher.pushMasks), std::end(dispatcher.pushMasks), kAllLayers);
        broadphase.getOverlappingPairCache()->setOverlapFilterCallback(&filter);
        dynamics.setGravity(btVector3(0, -9.81, 0));
        // Scenery stays put unless a script moves it, and then it is refreshed by hand.
        dynamics.setForceUpdateAllAabbs(false);
    }

    void add(btRigidBody& b, PhysicsActor& actor, int layer) {
        // Remembered so that setLayerCollision can add the object again under the same layer.
        actor.layer = validLayer(layer);
        // The group is the single bit of the layer (layer 3 gives 8) and the mask holds the layers
        // it may meet. Layer 31 lands on the sign bit, which the bitwise tests treat like any
        // other.
        dynamics.addRigidBody(&b, static_cast<int>(layerBit(actor.layer)),
                              static_cast<int>(layerMasks[actor.layer]));
    }

    std::uint32_t takeId() {
        // Skips 0 after a wrap, because registerCollider reads an id of 0 as none given.
        if (nextId == 0) nextId = 1;
        return nextId++;
    }
};

// ---------------------------------------------------------------- lifetime

PhysicsWorld::PhysicsWorld(World& world) : world_(&world), impl_(std::make_unique<Impl>()) {}

// Bodies go first: removing one can turn its active colliders into scenery, which the second loop
// then clears.
PhysicsWorld::~PhysicsWorld() {
    // Normally empty by now: every component left in its onDisable.
    while (!impl_->bodies.empty()) unregisterBody(*impl_->bodies.back());
    while (!impl_->scenery.empty()) unregisterCollider(*impl_->scenery.back());
}

PhysicsWorld& PhysicsWorld::of(World& world) {
    // Made on first use and then owned by the world. The reference is taken before the pointer is
    // moved away.
    if (auto* p = dynamic_cast<PhysicsWorld*>(world.physics())) return *p;
    auto made = std::make_unique<PhysicsWorld>(world);
    PhysicsWorld& ref = *made;
    world.adoptPhysics(std::move(made));
    return ref;
}

// Unlike of(), this does not create the physics; the result is null when the world has none.
PhysicsWorld* PhysicsWorld::find(const World& world) {
    return dynamic_cast<PhysicsWorld*>(world.physics());
}

btDiscreteDynamicsWorld& PhysicsWorld::bullet() {
    return impl_->dynamics;
}
std::size_t PhysicsWorld::bodyCount() const {
    return impl_->bodies.size();
}
std::size_t PhysicsWorld::sceneryCount() const {
    return impl_->scenery.size();
}
std::size_t PhysicsWorld::pendingContactCount() const {
    return impl_->pending.size();
}

// Forgets touches and undelivered events but leaves bodies and colliders registered. A pair that
// still touches after this counts as new in the next step.
void PhysicsWorld::sceneUnloaded() {
    impl_->before.clear();
    impl_->now.clear();
    impl_->pending.clear();
}

// ---------------------------------------------------------------- colliders

namespace {
Rigidbody* nearestBody(GameObject& from, const PhysicsWorld* world) {
    // Starts at the object itself, so a body on the same object wins over one higher up. Bodies
    // outside the simulation or in another world are passed over.
    for (GameObject* g = &from; g; g = g->parent())
        for (auto& comp : g->components())
            if (auto* rb = dynamic_cast<Rigidbody*>(comp.get());
                rb && rb->inSimulation() && &rb->world() == &world->world())
                return rb;
    return nullptr;
}
}  // namespace

void PhysicsWorld::registerCollider(Collider& c, std::uint32_t keepId) {
    if (!c.state_) c.state_ = std::make_unique<ColliderState>();
    ColliderState& s = *c.state_;
    // A second call does nothing; unregister first to apply changed fields.
    if (s.world) return;
    Impl& w = *impl_;
    s.world = this;
    // Contact keys are made of ids. Keeping the id when a collider changes bodies lets a lasting
    // touch go on without a second begin event.
    s.id = keepId ? keepId : w.takeId();
    s.offset = btTransform::getIdentity();
    c.buildShape(s, c.transform().lossyScale());

    Rigidbody* rb = nearestBody(c.gameObject(), this);
    s.body = rb;
    // No Bullet object of its own here: rebuild puts the shape into the body later. An unusable
    // shape is listed too and skipped there.
    if (rb && !c.isTrigger && c.canBePartOfBody()) {
        rb->state_->solids.push_back(&c);
        markDirty(*rb);
        return;
    }
    if (rb) rb->state_->followers.push_back(&c);
    // With unusable data the collider stays registered, so it still knows its body, but Bullet
    // never sees it.
    if (!s.shape) return;

    // Mass 0 makes a static object. There is no motion state, because poses are copied by hand in
    // both directions.
    btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, s.shape.get());
    s.object = std::make_unique<btRigidBody>(info);
    btRigidBody& ob = *s.object;
    int flags = ob.getCollisionFlags();
    if (rb) {
        // Carried along by its body: kinematic, so it stays awake and meets scenery.
        flags = (flags & ~btCollisionObject::CF_STATIC_OBJECT) | btCollisionObject::CF_KINEMATIC_OBJECT;
        ob.forceActivationState(DISABLE_DEACTIVATION);
    }
    if (c.isTrigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    ob.setCollisionFlags(flags);
    // The actor must be filled in before the object is added, since the pair filter reads it
    // through the user pointer. It lives in the heap-allocated state, so its address holds while
    // registered.
    s.actor = PhysicsActor{};
    s.actor.body = rb;
    s.actor.single = &c;
    ob.setUserPointer(&s.actor);
    // Placed before it is added, so the broadphase starts with the right bounds.
    placeScenery(c);
    w.add(ob, s.actor, c.gameObject().layer());
    s.slot = static_cast<int>(w.scenery.size());
    w.scenery.push_back(&c);
}

void PhysicsWorld::placeScenery(Collider& c) {
    ColliderState& s = *c.state_;
    const Transform& t = c.transform();
    s.lastPosition = t.position();
    s.lastRotation = t.rotation();
    btTransform pose = toBt(s.lastPosition, s.lastRotation) * s.offset;
    s.object->setWorldTransform(pose);
    // With both poses set the move is a jump: Bullet sees no distance between them and derives no
    // velocity from it.
    s.object->setInterpolationWorldTransform(pose);
    // Bounds of resting objects are not refreshed in each step, so a moved one would otherwise be
    // looked for at its old place. Before the object is added there is no handle and nothing to
    // refresh.
    if (s.object->getBroadphaseHandle()) impl_->dynamics.updateSingleAabb(s.object.get());
}

void PhysicsWorld::unregisterCollider(Collider& c) {
    if (!c.state_ || !c.state_->world) return;
    Impl& w = *impl_;
    ColliderState& s = *c.state_;
    if (s.object) {
        // Bullet keeps a plain pointer, so the object has to leave the world before it is freed.
        w.dynamics.removeRigidBody(s.object.get());
        // The last entry fills the gap: removing B from A, B, C, D leaves A, D, C. Order is lost,
        // but no search is needed.
        if (s.slot >= 0 && s.slot < static_cast<int>(w.scenery.size()) && w.scenery[s.slot] == &c) {
            Collider* last = w.scenery.back();
            w.scenery[s.slot] = last;
            last->state_->slot = s.slot;
            w.scenery.pop_back();
        }
        s.object.reset();
    }
    if (Rigidbody* rb = s.body) {
        BodyState& bs = *rb->state_;
        auto it = std::find(bs.solids.begin(), bs.solids.end(), &c);
        if (it != bs.solids.end()) {
            bs.solids.erase(it);
            markDirty(*rb);  // out of the world before its compound can reach the freed shape
        } else {
            std::erase(bs.followers, &c);
        }
    }
    // Frees the shape and clears world, body and id together; the empty state is reused by the
    // next registration.
    s = ColliderState{};
}

// ---------------------------------------------------------------- bodies

void PhysicsWorld::registerBody(Rigidbody& rb) {
    if (!rb.state_) rb.state_ = std::make_unique<BodyState>();
    BodyState& st = *rb.state_;
    if (st.world) return;
    Impl& w = *impl_;
    st.world = this;
    // Starts with the empty shape and is not yet in Bullet; markDirty at the end queues the
    // rebuild that adds it.
    btRigidBody::btRigidBodyConstructionInfo info(rb.mass_, nullptr, &w.emptyShape);
    st.body = std::make_unique<btRigidBody>(info);
    st.actor = PhysicsActor{};
    st.actor.body = &rb;
    st.body->setUserPointer(&st.actor);
    const Transform& t = rb.transform();
    st.body->setWorldTransform(toBt(t.position(), t.rotation()));
    st.slot = static_cast<int>(w.bodies.size());
    w.bodies.push_back(&rb);

    // Colliders below that came to life first now belong to this body.
    std::vector<Collider*> adopt;
    // Collected first and changed afterwards, so the walk over the hierarchy does not overlap with
    // re-registering. Colliders that so far belonged to a body higher up are picked up as well.
    std::vector<GameObject*> stack{&rb.gameObject()};
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        for (auto& comp : o->components())
            if (auto* c = dynamic_cast<Collider*>(comp.get());
                c && c->state_ && c->state_->world == this && c->state_->body != &rb)
                adopt.push_back(c);
        for (std::size_t i = 0; i < o->childCount(); ++i) stack.push_back(o->child(i));
    }
    for (Collider* c : adopt) {
        // A body between this one and the collider is nearer and keeps it.
        if (nearestBody(c->gameObject(), this) != &rb) continue;
        // Read before unregistering, which resets the id.
        std::uint32_t id = c->state_->id;
        unregisterCollider(*c);
        registerCollider(*c, id);
    }
    markDirty(rb);
}

void PhysicsWorld::unregisterBody(Rigidbody& rb) {
    if (!rb.state_ || !rb.state_->world) return;
    Impl& w = *impl_;
    BodyState& st = *rb.state_;
    if (st.inBullet) w.dynamics.removeRigidBody(st.body.get());
    st.inBullet = false;
    // The dirty list holds plain pointers, so the body must not stay in it.
    if (st.dirty) std::erase(w.dirty, &rb);
    if (st.slot >= 0 && st.slot < static_cast<int>(w.bodies.size()) && w.bodies[st.slot] == &rb) {
        Rigidbody* last = w.bodies.back();
        w.bodies[st.slot] = last;
        last->state_->slot = st.slot;
        w.bodies.pop_back();
    }
    st.world = nullptr;  // from here on no collider finds this body
    // A copy, because unregisterCollider removes entries from both lists while the loop runs.
    std::vector<Collider*> members = st.solids;
    members.insert(members.end(), st.followers.begin(), st.followers.end());
    for (Collider* c : members) {
        std::uint32_t id = c->state_->id;
        unregisterCollider(*c);
        // Still alive without the body (the body alone went): scenery, or part of a body above.
        if (c->isActiveAndEnabled()) registerCollider(*c, id);
    }
    // Comes last, since unregisterCollider reaches these lists through the collider's body
    // pointer.
    rb.state_.reset();
}

void PhysicsWorld::markDirty(Rigidbody& rb) {
    BodyState& st = *rb.state_;
    if (!st.world) return;
    // Taken out at once but rebuilt only in flush, so several changes in a row cost one rebuild.
    // The btRigidBody itself lives on and keeps its velocity.
    if (st.inBullet) {
        impl_->dynamics.removeRigidBody(st.body.get());
        st.inBullet = false;
    }
    if (!st.dirty) {
        st.dirty = true;
        impl_->dirty.push_back(&rb);
    }
}

void PhysicsWorld::flush() {
    Impl& w = *impl_;
    if (w.dirty.empty()) return;
    // Moved out first, so a body marked dirty during the loop lands in a fresh list and does not
    // disturb this one.
    std::vector<Rigidbody*> list = std::move(w.dirty);
    w.dirty.clear();
    for (Rigidbody* rb : list)
        if (rb->state_ && rb->state_->dirty) rebuild(*rb);
}

void PhysicsWorld::rebuild(Rigidbody& rb) {
    Impl& w = *impl_;
    BodyState& st = *rb.state_;
    st.dirty = false;
    btRigidBody& b = *st.body;
    const Transform& t = rb.transform();
    const Vec3 p = t.position();
    const Quat q = t.rotation();
    const btTransform pose = toBt(p, q);

    std::vector<Collider*> parts;
    for (Collider* c : st.solids)
        if (c->state_->shape) parts.push_back(c);
    st.actor.parts.clear();
    st.actor.single = nullptr;
    st.actor.compound = false;
    std::unique_ptr<btCompoundShape> compound;
    btCollisionShape* shape = &w.emptyShape;
    // One shape that sits exactly on the body can be used directly. A collider on a child object
    // or with an offset needs a compound to hold its pose.
    if (parts.size() == 1 && parts[0]->owner() == rb.owner() &&
        parts[0]->state_->offset == btTransform::getIdentity()) {
        shape = parts[0]->state_->shape.get();
        st.actor.single = parts[0];
    } else if (!parts.empty()) {
        // The first argument turns on a search tree over the children, used for more than 8 of
        // them.
        compound = std::make_unique<btCompoundShape>(parts.size() > 8, static_cast<int>(parts.size()));
        const btTransform toBody = pose.inverse();
        for (Collider* c : parts) {
            const Transform& ct = c->transform();
            // World pose of the collider, brought into the body's frame: with no rotation, a body
            // at x = 10, a collider at x = 12 and an offset of 1 put the child at x = 3.
            compound->addChildShape(toBody * toBt(ct.position(), ct.rotation()) * c->state_->offset,
                                    c->state_->shape.get());
            // Pushed in the same order as the children, because colliderAt finds a collider by its
            // child index.
            st.actor.parts.push_back(c);
        }
        st.actor.compound = true;
        shape = compound.get();
    }
    // The new shape is set before the next line frees the old compound, so the body does not point
    // at freed memory.
    b.setCollisionShape(shape);
    st.compound = std::move(compound);
    // Needs the shape in place for the inertia, and must run before the body is added, because
    // Bullet looks at its flags when it hands out gravity.
    applySettings(rb);

    b.setWorldTransform(pose);
    b.setInterpolationWorldTransform(pose);
    // Small fast bodies (projectiles) sweep instead of stepping through thin walls.
    if (!parts.empty() && !rb.kinematic_) {
        btVector3 lo, hi;
        shape->getAabb(btTransform::getIdentity(), lo, hi);
        const btVector3 half = (hi - lo) * 0.5;
        const btScalar inner = std::min({half.x(), half.y(), half.z()});
        // For half extents of 0.1, 0.2 and 0.5, a move of more than 0.1 in one step is swept with
        // a sphere of radius 0.09. A threshold of 0, as in the other branch, turns sweeping off.
        b.setCcdMotionThreshold(inner);
        b.setCcdSweptSphereRadius(inner * 0.9);
    } else {
        b.setCcdMotionThreshold(0);
    }
    // The whole body is filtered by the layer of its own object; layers of child colliders count
    // only in queries.
    w.add(b, st.actor, rb.gameObject().layer());
    st.lastPosition = p;
    st.lastRotation = q;
    st.inBullet = true;
}

void PhysicsWorld::applySettings(Rigidbody& rb) {
    BodyState& st = *rb.state_;
    btRigidBody& b = *st.body;
    const bool kinematic = rb.kinematic_;
    // Both flags are cleared first, so a body that was kinematic before does not stay so.
    int flags = b.getCollisionFlags() &
                ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT);
    if (kinematic) {
        flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
        b.setMassProps(0, btVector3(0, 0, 0));
    } else {
        const btScalar mass = rb.mass_;
        btVector3 inertia(0, 0, 0);
        const btCollisionShape* shape = b.getCollisionShape();
        if (shape == &impl_->emptyShape) {
            inertia = btVector3(1, 1, 1) * (0.1 * mass);  // a ball of half a unit
        } else {
            shape->calculateLocalInertia(mass, inertia);
        }
        b.setMassProps(mass, inertia);
    }
    b.setCollisionFlags(flags);  // after setMassProps, which marks massless bodies static
    b.updateInertiaTensor();
    b.setDamping(bulletDamping(rb.drag_), bulletDamping(rb.angularDrag_));
    // The factor only blocks new rotation. Spin the body already has would go on, so the next line
    // stops it.
    b.setAngularFactor(rb.freezeRotation_ ? 0.0 : 1.0);
    if (rb.freezeRotation_) b.setAngularVelocity(btVector3(0, 0, 0));
    // Without this flag Bullet would give the body the world's gravity again whenever it is added
    // or gravity changes.
    int bodyFlags = b.getFlags() & ~BT_DISABLE_WORLD_GRAVITY;
    if (!rb.useGravity_) bodyFlags |= BT_DISABLE_WORLD_GRAVITY;
    b.setFlags(bodyFlags);
    b.setGravity(rb.useGravity_ && !kinematic ? impl_->dynamics.getGravity() : btVector3(0, 0, 0));
    // Keeps the body from falling asleep, so moves, forces and settings from scripts act without
    // waking it first.
    b.forceActivationState(DISABLE_DEACTIVATION);
    st.actor.dynamic = !kinematic;
}

void PhysicsWorld::bodySettingsChanged(Rigidbody& rb) {
    if (!rb.state_ || !rb.state_->world || rb.state_->dirty) return;  // a rebuild applies them anyway
    applySettings(rb);
}

void PhysicsWorld::bodyModeChanged(Rigidbody& rb) {
    if (!rb.state_ || !rb.state_->world) return;
    BodyState& st = *rb.state_;
    // Speed and queued forces belong to the old mode and are dropped, so a body that turns dynamic
    // starts from rest.
    st.body->setLinearVelocity(btVector3(0, 0, 0));
    st.body->setAngularVelocity(btVector3(0, 0, 0));
    st.force = st.accel = st.impulse = st.deltaV = btVector3(0, 0, 0);
    st.torque = st.angAccel = st.angImpulse = st.deltaW = btVector3(0, 0, 0);
    st.pending = false;
    // Re-added with its new flags so broadphase and solver see it as what it now is.
    markDirty(rb);
}

// ---------------------------------------------------------------- stepping

void PhysicsWorld::simulate(double dt) {
    // Bodies changed since the last step go back into Bullet first; otherwise they would miss this
    // one.
    flush();
    Impl& w = *impl_;
    for (Rigidbody* rb : w.bodies) {
        BodyState& st = *rb->state_;
        if (!st.inBullet) continue;
        btRigidBody& b = *st.body;
        const Transform& t = rb->transform();
        const Vec3 p = t.position();
        const Quat q = t.rotation();
        if (rb->kinematic_) {
            b.setWorldTransform(toBt(p, q));  // Bullet derives its push velocity from the move
            continue;
        }
        // A pose other than the last one written means something outside the physics moved the
        // object. It jumps there and keeps its velocity.
        if (p != st.lastPosition || q != st.lastRotation) {
            const btTransform pose = toBt(p, q);
            b.setWorldTransform(pose);
            b.setInterpolationWorldTransform(pose);
            st.lastPosition = p;
            st.lastRotation = q;
        }
        if (st.pending) {
            if (!st.force.isZero()) b.applyCentralForce(st.force);
            if (!st.torque.isZero()) b.applyTorque(st.torque);
            // Acceleration goes straight into the velocity, independent of mass: 10 over a step of
            // 0.02 adds 0.2. The factor respects locked axes.
            b.setLinearVelocity(b.getLinearVelocity() + (st.accel * dt + st.deltaV) * b.getLinearFactor());
            if (!st.impulse.isZero()) b.applyCentralImpulse(st.impulse);
            b.setAngularVelocity(b.getAngularVelocity() +
                                 (st.angAccel * dt + st.deltaW) * b.getAngularFactor());
            if (!st.angImpulse.isZero()) b.applyTorqueImpulse(st.angImpulse);
            st.force = st.accel = st.impulse = st.deltaV = btVector3(0, 0, 0);
            st.torque = st.angAccel = st.angImpulse = st.deltaW = btVector3(0, 0, 0);
            st.pending = false;
        }
        // Taken after the queued changes and before the solver, so contact events can report the
        // speed of the impact and not of the rebound.
        st.stepVelocity = b.getLinearVelocity();
    }
    // Triggers carried by a body are in this list too and follow their object through its
    // transform.
    for (Collider* c : w.scenery) {
        ColliderState& s = *c->state_;
        const Transform& t = c->transform();
        if (t.position() != s.lastPosition || t.rotation() != s.lastRotation) placeScenery(*c);
    }

    // With 0 substeps Bullet advances by exactly dt once, without collecting time or
    // interpolating; the fixed step is up to the caller.
    w.dynamics.stepSimulation(dt, 0, dt);

    for (Rigidbody* rb : w.bodies) {
        BodyState& st = *rb->state_;
        if (!st.inBullet || rb->kinematic_) continue;
        const btTransform& pose = st.body->getWorldTransform();
        Transform& t = rb->transform();
        t.setPosition(toVec3(pose.getOrigin()));
        t.setRotation(toQuat(pose.getRotation()));
        // Read back from the transform, so the next step compares with what the transform really
        // returns and does not mistake a conversion difference for a script's move.
        st.lastPosition = t.position();
        st.lastRotation = t.rotation();
    }
    gatherContacts();
}

void PhysicsWorld::gatherContacts() {
    Impl& w = *impl_;
    // The last step's pairs become the ones to compare with, and the older table's storage is
    // reused.
    std::swap(w.before, w.now);
    w.now.clear();
    const int n = w.dispatcher.getNumManifolds();
    for (int i = 0; i < n; ++i) {
        const btPersistentManifold* m = w.dispatcher.getManifoldByIndexInternal(i);
        const int np = m->getNumContacts();
        // Pairs whose bounds merely overlap have a manifold without points.
        if (np == 0) continue;
        const btCollisionObject* oa = m->getBody0();
        const btCollisionObject* ob = m->getBody1();
        const PhysicsActor* aa = actorOf(oa);
        const PhysicsActor* ab = actorOf(ob);
        if (!aa || !ab) continue;
        const btManifoldPoint& first = m->getContactPoint(0);
        Collider* ca = aa->colliderAt(first.m_index0);
        Collider* cb = ab->colliderAt(first.m_index1);
        if (!ca || !cb) continue;
        const bool trigger = !oa->hasContactResponse() || !ob->hasContactResponse();
        // Triggers get past this test, so a kinematic body still sets them off.
        if (!trigger && !aa->dynamic && !ab->dynamic) continue;  // kinematic and scenery: no events

        const std::uint64_t key = pairKey(ca->state_->id, cb->state_->id);
        const bool was = w.before.contains(key);
        // A new pair 0.03 apart is left out, while one 0.008 apart is taken. Once in the table it
        // may drift back to 0.03 and still count as touching.
        if (!was) {
            btScalar closest = first.getDistance();
            for (int j = 1; j < np; ++j) closest = std::min(closest, m->getContactPoint(j).getDistance());
            if (closest > kTouchDistance) continue;
        }
        bool added = false;
        // The stored value is the index of the pair's event in pending, or -1 for a pair that was
        // touching before and needs no event.
        int& event = w.now.insert(key, added);
        if (added && !was) {
            event = static_cast<int>(w.pending.size());
            PendingPair& p = w.pending.emplace_back();
            p.refA = ca;
            p.refB = cb;
            p.a = ca;
            p.b = cb;
            p.bodyA = aa->body;
            p.bodyB = ab->body;
            auto velocityOf = [](Rigidbody* rb) {
                if (!rb || !rb->state_) return Vec3(0.0f);
                const BodyState& st = *rb->state_;
                // A dynamic body has already been slowed or turned by the solver, so its velocity
                // from before the step is used. A kinematic one has the velocity Bullet derived
                // from its move.
                return toVec3(rb->kinematic_ ? st.body->getLinearVelocity() : st.stepVelocity);
            };
            p.velocityA = velocityOf(p.bodyA);
            p.velocityB = velocityOf(p.bodyB);
            p.trigger = trigger;
        }
        if (event < 0) continue;
        // Several manifolds (one per compound child) may make up one collider pair.
        PendingPair& p = w.pending[event];
        // Another manifold of the same pair may name the colliders the other way round; the flip
        // keeps all normals pointing toward p.a.
        const bool flip = ca != p.a;
        for (int j = 0; j < np; ++j) {
            const btManifoldPoint& pt = m->getContactPoint(j);
            const Vec3 at = toVec3((pt.m_positionWorldOnA + pt.m_positionWorldOnB) * 0.5);
            const Vec3 normal = toVec3(pt.m_normalWorldOnB);  // from body1 toward body0
            p.points.push_back(ContactPoint{at, flip ? -normal : normal});
        }
    }
}

void PhysicsWorld::dispatchContacts() {
    Impl& w = *impl_;
    if (w.pending.empty()) return;
    // Taken out of the world first, because a handler can cause changes to the pending list, for
    // example by unloading the scene.
    std::vector<PendingPair> events = std::move(w.pending);
    w.pending.clear();
    std::vector<Ref<Behaviour>> receivers;
    for (PendingPair& e : events) {
        for (int side = 0; side < 2; ++side) {
            const bool toA = side == 0;
            if (!(toA ? e.refA : e.refB)) continue;  // destroyed by an earlier handler
            Collider* self = toA ? e.a : e.b;
            Collider* other = toA ? e.b : e.a;
            Rigidbody* selfBody = toA ? e.bodyA : e.bodyB;
            Rigidbody* otherBody = toA ? e.bodyB : e.bodyA;
            receivers.clear();
            collectBehaviours(self->owner(), receivers);
            // The body's object hears of it as well as the collider's own, but only once when they
            // are the same object.
            if (selfBody && selfBody->owner() != self->owner())
                collectBehaviours(selfBody->owner(), receivers);
            if (receivers.empty()) continue;
            if (e.trigger) {
                // Each receiver is checked again just before its call, since an earlier handler
                // may have destroyed or disabled it.
                for (auto& r : receivers)
                    if (Behaviour* b = r.get(); b && b->isActiveAndEnabled()) b->onTriggerEnter(*other);
                continue;
            }
            Contact c;
            c.collider = other;
            c.colliderObject = other->owner();
            c.rigidbody = otherBody;
            c.bodyObject = otherBody ? otherBody->owner() : nullptr;
            c.gameObject = c.bodyObject ? c.bodyObject : c.colliderObject;
            c.points = e.points;
            // Stored normals point toward a; for b they are turned so that each side gets normals
            // pointing toward itself.
            if (!toA)
                for (auto& pt : c.points) pt.normal = -pt.normal;
            // Velocity of the other side as seen from this one: if A moves at 5 along X into a
            // resting B, A is told -5 and B is told 5.
            c.relativeVelocity = toA ? e.velocityB - e.velocityA : e.velocityA - e.velocityB;
            for (auto& r : receivers)
                if (Behaviour* b = r.get(); b && b->isActiveAndEnabled()) b->onContactBegin(c);
        }
    }
    events.clear();
    if (w.pending.empty()) w.pending = std::move(events);  // keep the capacity
}

// ---------------------------------------------------------------- settings

Vec3 PhysicsWorld::gravity() const {
    return toVec3(impl_->dynamics.getGravity());
}

void PhysicsWorld::setGravity(Vec3 g) {
    if (!finite(g)) {
        Log::error("Physics gravity must be a finite vector; the change is ignored");
        return;
    }
    impl_->dynamics.setGravity(toBt(g));
    // Writes the new gravity into each body. Dirty ones are skipped here and take it over in their
    // rebuild.
    for (Rigidbody* rb : impl_->bodies) bodySettingsChanged(*rb);
}

void PhysicsWorld::setLayerCollision(int layerA, int layerB, bool collide) {
    if (layerA < 0 || layerA >= kLayerCount || layerB < 0 || layerB >= kLayerCount) {
        Log::error("Physics layers are 0 to 31; setLayerCollision(" + std::to_string(layerA) + ", " +
                   std::to_string(layerB) + ") is ignored");
        return;
    }
    Impl& w = *impl_;
    // Leaves early when nothing changes, as adding every object again is costly.
    if (layersCollide(layerA, layerB) == collide) return;
    if (collide) {
        w.layerMasks[layerA] |= layerBit(layerB);
        w.layerMasks[layerB] |= layerBit(layerA);
    } else {
        w.layerMasks[layerA] &= ~layerBit(layerB);
        w.layerMasks[layerB] &= ~layerBit(layerA);
    }
    // Pairs are filtered when they form: re-add everything so existing pairs are judged again.
    btCollisionObjectArray& objects = w.dynamics.getCollisionObjectArray();
    // Gathered into a list first, because removing objects reorders Bullet's own array. Dirty
    // bodies are not in it and pick up the new masks when rebuilt.
    std::vector<btRigidBody*> all;
    for (int i = 0; i < objects.size(); ++i)
        if (auto* b = btRigidBody::upcast(objects[i]); b && b->getUserPointer()) all.push_back(b);
    for (btRigidBody* b : all) {
        auto* actor = static_cast<PhysicsActor*>(b->getUserPointer());
        w.dynamics.removeRigidBody(b);
        w.add(*b, *actor, actor->layer);
    }
}

void PhysicsWorld::setLayerPush(int layerA, int layerB, bool push) {
    if (layerA < 0 || layerA >= kLayerCount || layerB < 0 || layerB >= kLayerCount) {
        Log::error("Physics layers are 0 to 31; setLayerPush(" + std::to_string(layerA) + ", " +
                   std::to_string(layerB) + ") is ignored");
        return;
    }
    // Nothing is added again here: the dispatcher reads these masks whenever Bullet asks whether a
    // pair needs a response.
    std::uint32_t* masks = impl_->dispatcher.pushMasks;
    if (push) {
        masks[layerA] |= layerBit(layerB);
        masks[layerB] |= layerBit(layerA);
    } else {
        masks[layerA] &= ~layerBit(layerB);
        masks[layerB] &= ~layerBit(layerA);
    }
}

bool PhysicsWorld::layersPush(int layerA, int layerB) const {
    if (layerA < 0 || layerA >= kLayerCount || layerB < 0 || layerB >= kLayerCount) return false;
    return (impl_->dispatcher.pushMasks[layerA] & layerBit(layerB)) != 0;
}

bool PhysicsWorld::layersCollide(int layerA, int layerB) const {
    if (layerA < 0 || layerA >= kLayerCount || layerB < 0 || layerB >= kLayerCount) return false;
    return (impl_->layerMasks[layerA] & layerBit(layerB)) != 0;
}

// ---------------------------------------------------------------- queries

namespace {
bool prepareRay(Vec3 origin, Vec3 direction, float maxDistance, RayQuery& q) {
    if (!finite(origin) || !finite(direction)) return false;
    // Bullet needs a real end point, so an infinite length becomes the large fixed one.
    const float len = std::isfinite(maxDistance) ? maxDistance : Physics::kUnlimitedDistance;
    const float dirLen = glm::length(direction);
    // The negated comparisons turn away NaN along with zero and negative lengths.
    if (!(len > 0.0f) || !(dirLen > 1e-12f)) return false;
    q.from = toBt(origin);
    // The direction is normalised first, so its own length has no effect: (0, 0, 5) with a
    // distance of 10 ends 10 away, not 50.
    q.to = toBt(origin + direction / dirLen * len);
    q.length = len;
    return true;
}
}  // namespace

bool PhysicsWorld::raycast(Vec3 origin, Vec3 direction, RaycastHit& hit, float maxDistance,
                           std::uint32_t layerMask, bool hitTriggers) {
    RayQuery q;
    if (!prepareRay(origin, direction, maxDistance, q)) return false;
    // Dirty bodies are out of Bullet and would be missed. Objects that scripts merely moved are
    // still found where the last step or rebuild left them.
    flush();
    q.mask = layerMask;
    q.triggers = hitTriggers;
    impl_->dynamics.rayTest(q.from, q.to, q);
    if (q.hits.empty()) return false;
    hit = q.hits.front();
    return true;
}

std::vector<RaycastHit> PhysicsWorld::raycastAll(Vec3 origin, Vec3 direction, float maxDistance,
                                                 std::uint32_t layerMask, bool hitTriggers) {
    RayQuery q;
    if (!prepareRay(origin, direction, maxDistance, q)) return {};
    flush();
    q.mask = layerMask;
    q.triggers = hitTriggers;
    q.all = true;
    impl_->dynamics.rayTest(q.from, q.to, q);
    // A mesh can be crossed more than once: one hit per collider, its nearest, at its first place.
    std::vector<RaycastHit> out;
    for (const RaycastHit& h : q.hits) {
        auto it = std::find_if(out.begin(), out.end(),
                               [&](const RaycastHit& o) { return o.collider == h.collider; });
        // A nearer hit replaces the stored one in place: hits on A at 8, B at 5 and A at 3 give A
        // at 3, then B at 5.
        if (it == out.end()) {
            out.push_back(h);
        } else if (h.distance < it->distance) {
            *it = h;
        }
    }
    return out;
}

std::vector<Collider*> PhysicsWorld::overlapSphere(Vec3 center, float radius, std::uint32_t layerMask,
                                                   bool hitTriggers) {
    if (!finite(center) || !(radius > 0.0f) || !std::isfinite(radius)) return {};
    flush();
    btSphereShape sphere(radius);
    // The probe is never added to the world, so it needs no clean-up and takes no part in steps.
    btCollisionObject probe;
    probe.setCollisionShape(&sphere);
    probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), toBt(center)));
    OverlapQuery q;
    q.probe = &probe;
    q.mask = layerMask;
    q.triggers = hitTriggers;
    impl_->dynamics.contactTest(&probe, q);
    return q.found;
}

}  // namespace ts
