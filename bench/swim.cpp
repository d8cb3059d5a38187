// The swim scene: N free-floating bodies pulled toward a target that circles above a sea floor,
// each turning a child to look at it, stepped through the engine (a World with its physics layer
// and one behaviour per body) and through Bullet by hand with the same bodies, forces and
// look-at maths. Runs alternate, three of each per N; medians are compared.
//
//   bench_swim [--steps S] [--bodies N] [--runs R]   (defaults: 2000 steps; 100, 300 and 1000
//                                                    bodies; 3 runs of each side)
//
//   swim <N> engine: <ms> ms/step
//   swim <N> raw: <ms> ms/step
//   swim <N> ratio: <engine / raw>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <memory>
#include <vector>

#include "BenchArgs.h"
#include "platform/core/World.h"
#include "platform/maths/Maths.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

namespace ts {
namespace {

int gSteps = 2000;
constexpr float kPull = 5.0f;
constexpr float kDrag = 0.5f;
constexpr Vec3 kEyeOffset{0.0f, 0.5f, 0.0f};

// Side of the smallest cube of grid cells that holds n bodies: 100 gives 5, 300 gives 7, 1000
// gives 10. The 1e-9 keeps a cube root that lands a hair above a whole number from rounding up to
// the next side.
int gridSide(int n) {
    return static_cast<int>(std::ceil(std::cbrt(static_cast<double>(n)) - 1e-9));
}

// Fills a row along x, then rows along z, then layers upward, with 2 units between neighbours and
// the lowest layer at y = 2. With side 5, body 7 is at x = 2, z = 1, y = 0 in the grid, which
// gives (-1, 2, -3).
Vec3 startOf(int i, int side) {
    const int x = i % side, z = (i / side) % side, y = i / (side * side);
    return Vec3((x - side / 2.0f) * 2.0f, 2.0f + 2.0f * y, (z - side / 2.0f) * 2.0f);
}

// Depends on the step number alone, not on the clock, so both sides chase the same path. The angle
// grows 0.006 radians a step, about 1047 steps for a full circle of radius 20; the height rises
// with the grid, 8 for side 5.
Vec3 targetAt(unsigned long long step, int side) {
    const float a = static_cast<float>(step) * 0.02f * 0.3f;
    return Vec3(20.0f * std::cos(a), 3.0f + side, 20.0f * std::sin(a));
}

// Only the direction depends on the distance vector; the force has size kPull however far away the
// target is.
Vec3 pullToward(Vec3 target, Vec3 from) {
    return normalized(target - from) * kPull;
}

// Bullet's damping coefficient that keeps 1 - drag × step of the velocity per step, as the
// engine's drag does.
btScalar bulletDamping(float drag) {
    // Bullet scales velocity by (1 - damping)^step, and this solves that for a factor of 1 - drag
    // × step. If the step were 0.02, drag 0.5 would ask for 0.99 a step, so damping is 1 -
    // 0.99^50, about 0.395.
    return 1.0 - std::pow(1.0 - drag * World::kPhysicsStep, 1.0 / World::kPhysicsStep);
}

double now() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// ---------------------------------------------------------------- engine side

class Swimmer : public Behaviour {
    TS_COMPONENT(Swimmer)
public:
    int side = 1;
    int contacts = 0;
    // Caches both pointers for the per-step calls. It needs the Rigidbody and the eye as child 0,
    // and runEngine creates the eye only after adding this component, so the start has to come
    // after the whole object is built.
    void onStart() override {
        body_ = gameObject().getComponent<Rigidbody>();
        eye_ = &gameObject().child(0)->transform();
    }
    void onPhysicsStep() override { body_->addForce(pullToward(targetAt(steps(), side), body_->position())); }
    void onUpdate() override { eye_->lookAt(targetAt(steps(), side)); }
    void onContactBegin(const Contact&) override { ++contacts; }

private:
    unsigned long long steps() const { return world().physicsStepCount(); }
    Rigidbody* body_ = nullptr;
    Transform* eye_ = nullptr;
};

// Builds the scene, runs the start-up work untimed, then returns the mean milliseconds per step
// over gSteps frames.
double runEngine(int n) {
    World world;
    const int side = gridSide(n);
    {
        World::BuildScope scope(world);
        GameObject* floor = world.createObject("floor");
        // The box is 2 high and centred at -1, so its top lies at y = 0. runRaw gives the same box
        // as half extents, 200 by 1 by 200.
        floor->transform().setPosition(Vec3(0, -1, 0));
        floor->addComponent<BoxCollider>()->size = Vec3(400, 2, 400);
        for (int i = 0; i < n; ++i) {
            GameObject* o = world.createObject("swimmer");
            o->transform().setPosition(startOf(i, side));
            auto* rb = o->addComponent<Rigidbody>();
            rb->setUseGravity(false);
            rb->setDrag(kDrag);
            rb->setAngularDrag(kDrag);
            // Even bodies are spheres and odd ones capsules. runRaw alternates the same way, and
            // the two must stay in step for the comparison to hold.
            if (i % 2 == 0) {
                o->addComponent<SphereCollider>()->radius = 0.5f;
            } else {
                auto* c = o->addComponent<CapsuleCollider>();
                c->radius = 0.4f;
                c->height = 1.0f;
            }
            o->addComponent<Swimmer>()->side = side;
            world.createObject("eye", o)->transform().setLocalPosition(kEyeOffset);
        }
    }
    world.runFrame(0.0);  // starts the behaviours outside the timing
    RaycastHit hit;
    Physics::raycast(Vec3(0, 100, 0), Vec3(0, -1, 0), hit);  // and has the bodies built
    const double t0 = now();
    // Each frame lasts exactly one physics step, so frames and steps should match one to one; the
    // count is checked after the timing.
    for (int k = 0; k < gSteps; ++k) world.runFrame(World::kPhysicsStep);
    const double t1 = now();
    // The result divides by gSteps, so another step count would skew the mean. This only warns,
    // and the figure is still returned.
    if (world.physicsStepCount() != static_cast<unsigned long long>(gSteps))
        std::fprintf(stderr, "swim: expected %d steps, ran %llu\n", gSteps, world.physicsStepCount());
    return (t1 - t0) * 1000.0 / gSteps;
}

// ---------------------------------------------------------------- raw Bullet side

double runRaw(int n) {
    // The world keeps pointers to these four objects, so they are declared before it and destroyed
    // after it.
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher(&config);
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld dynamics(&dispatcher, &broadphase, &solver, &config);
    dynamics.setGravity(btVector3(0, 0, 0));
    const int side = gridSide(n);

    btBoxShape floorShape(btVector3(200, 1, 200));
    btRigidBody floor(btRigidBody::btRigidBodyConstructionInfo(0, nullptr, &floorShape));
    floor.setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(0, -1, 0)));
    dynamics.addRigidBody(&floor);

    btSphereShape sphere(0.5);
    // Bullet takes the length between the cap centres, not the full height: 1.0 - 2 × 0.4 = 0.2
    // matches the engine's capsule.
    btCapsuleShape capsule(0.4, 0.2);
    // The world holds raw pointers to the bodies, so each lives on the heap, where growth of the
    // vector cannot move it.
    std::vector<std::unique_ptr<btRigidBody>> bodies;
    std::vector<Quat> eyes(n, kIdentity);
    const btScalar damping = bulletDamping(kDrag);
    for (int i = 0; i < n; ++i) {
        btCollisionShape* shape = i % 2 == 0 ? static_cast<btCollisionShape*>(&sphere) : &capsule;
        btVector3 inertia;
        shape->calculateLocalInertia(1.0, inertia);
        auto b = std::make_unique<btRigidBody>(
            btRigidBody::btRigidBodyConstructionInfo(1.0, nullptr, shape, inertia));
        const Vec3 p = startOf(i, side);
        b->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(p.x, p.y, p.z)));
        b->setDamping(damping, damping);
        // Bodies never fall asleep, so each timed step simulates all n of them.
        b->setActivationState(DISABLE_DEACTIVATION);
        const btScalar inner = i % 2 == 0 ? 0.5 : 0.4;  // smallest half extent, as the engine sets it
        // A body that moves further than this in one step is swept as a sphere of 0.9 times the
        // size, 0.45 for spheres and 0.36 for capsules, to stop it passing through others.
        b->setCcdMotionThreshold(inner);
        b->setCcdSweptSphereRadius(inner * 0.9);
        dynamics.addRigidBody(b.get());
        bodies.push_back(std::move(b));
    }

    const double t0 = now();
    for (int k = 0; k < gSteps; ++k) {
        const Vec3 target = targetAt(k, side);
        for (auto& b : bodies) {
            const btVector3& o = b->getWorldTransform().getOrigin();
            const Vec3 f = pullToward(target, Vec3(float(o.x()), float(o.y()), float(o.z())));
            b->applyCentralForce(btVector3(f.x, f.y, f.z));
        }
        // Zero substeps makes Bullet advance by the given time in a single step, with no remainder
        // carried over. It clears the forces afterwards, which is why the loop above applies them
        // anew each time.
        dynamics.stepSimulation(World::kPhysicsStep, 0, World::kPhysicsStep);
        // The eyes look at the target as it stands after the step: round k = 0 pulls toward target
        // 0 and then looks at target 1.
        const Vec3 look = targetAt(k + 1, side);
        for (int i = 0; i < n; ++i) {
            const btTransform& t = bodies[i]->getWorldTransform();
            const btQuaternion r = t.getRotation();
            const Quat bodyRot(float(r.w()), float(r.x()), float(r.y()), float(r.z()));
            const btVector3& o = t.getOrigin();
            const Vec3 eye = Vec3(float(o.x()), float(o.y()), float(o.z())) + bodyRot * kEyeOffset;
            // The look rotation is in world space; the inverse of the body's rotation turns it
            // into the local rotation a child would store.
            eyes[i] = glm::inverse(bodyRot) * lookRotation(look - eye);
        }
    }
    const double t1 = now();
    // The bodies, floor and shapes are declared after the world and so are destroyed before it;
    // removing them first leaves it no dangling pointers.
    for (auto& b : bodies) dynamics.removeRigidBody(b.get());
    dynamics.removeRigidBody(&floor);
    // The volatile store uses a result of the look-at maths, so the optimiser cannot drop that
    // work as unused.
    volatile float sink = eyes.empty() ? 0.0f : eyes.back().w;
    (void)sink;
    return (t1 - t0) * 1000.0 / gSteps;
}

}  // namespace
}  // namespace ts

int main(int argc, char** argv) {
    using ts::bench::takeCount;
    ts::gSteps = static_cast<int>(takeCount(argc, argv, "--steps", 2000, 1, 1000000));
    // The default 0 lies outside the accepted range and so means the option was not given, which
    // selects the three standard sizes below.
    const long bodies = takeCount(argc, argv, "--bodies", 0, 1, 100000);
    const long runs = takeCount(argc, argv, "--runs", 3, 1, 100);
    // Relies on takeCount removing the options it recognises from argv, so whatever remains is
    // unknown.
    if (argc > 1) {
        std::fprintf(stderr, "%s: unknown argument %s (try --steps, --bodies, --runs)\n", argv[0], argv[1]);
        return 2;
    }
    const std::vector<int> sizes =
        bodies ? std::vector<int>{static_cast<int>(bodies)} : std::vector<int>{100, 300, 1000};
    for (int n : sizes) {
        std::vector<double> engine, raw;
        for (long r = 0; r < runs; ++r) {
            engine.push_back(ts::runEngine(n));
            raw.push_back(ts::runRaw(n));
        }
        const double e = ts::bench::median(engine), w = ts::bench::median(raw);
        std::printf("swim %d engine: %.3f ms/step\n", n, e);
        std::printf("swim %d raw: %.3f ms/step\n", n, w);
        std::printf("swim %d ratio: %.2f\n", n, e / w);
        // Shows each size's figures at once even when stdout is a pipe, since the next size may
        // take long.
        std::fflush(stdout);
    }
    return 0;
}
