/*
 * Runs small scenes through the physics world and checks what bodies, colliders, queries and
 * notifications report. Helpers build scenery from colliders alone and bodies from a collider with
 * a Rigidbody, inside a build scope so that an object is complete before it comes to life. Time
 * moves only through runFrame, one physics step of 0.02 s per call at normal time scale, and
 * recorder components collect the notifications to inspect afterwards. Some tests make their own
 * World per case, so that nothing carries over from one case to the next.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/World.h"
#include "platform/log/Log.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

namespace ts {
namespace {

// Records the contact and trigger notifications its object receives.
class Recorder : public Behaviour {
    TS_COMPONENT(Recorder)
public:
    std::vector<Contact> contacts;
    // Plain pointers for comparing identity; the recorder does not own the colliders.
    std::vector<const Collider*> triggers;
    void onContactBegin(const Contact& c) override { contacts.push_back(c); }
    void onTriggerEnter(const Collider& c) override { triggers.push_back(&c); }
};

// Destroys whatever it touches; counts how often it was told.
class Eater : public Behaviour {
    TS_COMPONENT(Eater)
public:
    // Shared by all instances, so one count covers both sides of a contact. A test has to reset it
    // first.
    static inline int calls = 0;
    void onContactBegin(const Contact& c) override {
        ++calls;
        world().destroy(c.gameObject);
    }
};

class PhysicsTest : public ::testing::Test {
protected:
    void steps(int n) {
        // The frame time equals the step length, so a frame makes one step unless the time scale
        // changes that.
        for (int i = 0; i < n; ++i) world.runFrame(World::kPhysicsStep);
    }
    // Adds no Rigidbody: alone the box is fixed scenery, and under a parent with a body it becomes
    // part of that body.
    GameObject* box(const std::string& name, Vec3 at, Vec3 size, GameObject* parent = nullptr, int layer = 0,
                    bool trigger = false) {
        World::BuildScope scope(world);
        GameObject* o = world.createObject(name, parent);
        o->transform().setPosition(at);
        o->setLayer(layer);
        auto* c = o->addComponent<BoxCollider>();
        c->size = size;
        c->isTrigger = trigger;
        return o;
    }
    // The centre is at -0.5 and the height is 1, so the top surface lies at y = 0.
    GameObject* ground() { return box("ground", Vec3(0, -0.5f, 0), Vec3(20, 1, 20)); }
    // A dynamic ball; its collider and body come to life together, like a built scene.
    GameObject* ball(const std::string& name, Vec3 at, float radius = 0.5f, float mass = 1.0f) {
        World::BuildScope scope(world);
        GameObject* o = world.createObject(name);
        o->transform().setPosition(at);
        o->addComponent<Rigidbody>()->setMass(mass);
        o->addComponent<SphereCollider>()->radius = radius;
        return o;
    }
    World world;
};

TEST_F(PhysicsTest, ContactBeginsOncePerTouchBothSidesAndAgainAfterParting) {
    GameObject* g = ground();
    GameObject* b = ball("ball", Vec3(0, 1.0f, 0));
    auto* gr = g->addComponent<Recorder>();
    auto* br = b->addComponent<Recorder>();

    steps(60);  // falls, lands, rests
    // The ball touches the ground in many of these steps, but only the start of the touch is
    // reported.
    ASSERT_EQ(br->contacts.size(), 1u);
    ASSERT_EQ(gr->contacts.size(), 1u);
    EXPECT_NEAR(b->transform().position().y, 0.5f, 0.05f);

    // The ball hears about scenery: no body on the other side.
    const Contact& fromGround = br->contacts[0];
    EXPECT_EQ(fromGround.gameObject, g);
    EXPECT_EQ(fromGround.colliderObject, g);
    EXPECT_EQ(fromGround.collider, g->getComponent<BoxCollider>());
    EXPECT_EQ(fromGround.bodyObject, nullptr);
    EXPECT_EQ(fromGround.rigidbody, nullptr);
    // Guards the loop below, which would pass without checking anything if there were no points.
    ASSERT_FALSE(fromGround.points.empty());
    for (const ContactPoint& p : fromGround.points) {
        EXPECT_GT(p.normal.y, 0.99f);  // from the ground up toward the ball
        EXPECT_NEAR(p.point.y, 0.0f, 0.05f);
    }
    // The velocity is that of the other side relative to the listener: a ground at rest minus a
    // falling ball points up.
    EXPECT_GT(fromGround.relativeVelocity.y, 1.0f);  // the ground comes up at the falling ball

    // The ground hears about the ball and its body, with normals pointing down at itself.
    const Contact& fromBall = gr->contacts[0];
    EXPECT_EQ(fromBall.gameObject, b);
    EXPECT_EQ(fromBall.rigidbody, b->getComponent<Rigidbody>());
    EXPECT_EQ(fromBall.bodyObject, b);
    ASSERT_EQ(fromBall.points.size(), fromGround.points.size());
    EXPECT_LT(fromBall.points[0].normal.y, -0.99f);

    // Lifted by a script it parts, falls and meets the ground again: one more each.
    b->transform().setPosition(Vec3(0, 2.0f, 0));
    // Five steps drop the ball by about 0.06, so it is still clear of the ground. The count must
    // not rise just because it was moved.
    steps(5);
    EXPECT_EQ(br->contacts.size(), 1u);
    steps(60);
    EXPECT_EQ(br->contacts.size(), 2u);
    EXPECT_EQ(gr->contacts.size(), 2u);
}

TEST_F(PhysicsTest, OtherSideIsTheBodyObjectWhenTheColliderSitsBelowIt) {
    GameObject* g = ground();
    auto* gr = g->addComponent<Recorder>();
    GameObject* car = nullptr;
    GameObject* bumper = nullptr;
    {
        // One scope spans the parent and both boxes, so the body comes to life with its colliders
        // in place.
        World::BuildScope scope(world);
        car = world.createObject("car");
        car->transform().setPosition(Vec3(0, 2, 0));
        car->addComponent<Rigidbody>();
        bumper = box("bumper", Vec3(0, 1.5f, 0), Vec3(1, 0.5f, 1), car);
        box("roof", Vec3(0, 2.5f, 0), Vec3(1, 0.5f, 1), car);
    }
    auto* carRec = car->addComponent<Recorder>();
    auto* bumperRec = bumper->addComponent<Recorder>();
    steps(80);

    ASSERT_EQ(gr->contacts.size(), 1u);
    const Contact& c = gr->contacts[0];
    // With a body above the collider, gameObject names the body's object and colliderObject the
    // child that was actually touched.
    EXPECT_EQ(c.gameObject, car);
    EXPECT_EQ(c.bodyObject, car);
    EXPECT_EQ(c.colliderObject, bumper);
    EXPECT_EQ(c.collider, bumper->getComponent<BoxCollider>());
    EXPECT_EQ(c.rigidbody, car->getComponent<Rigidbody>());
    EXPECT_FALSE(c.points.empty());
    // The collider's object and the body's object are both told, once.
    EXPECT_EQ(bumperRec->contacts.size(), 1u);
    EXPECT_EQ(carRec->contacts.size(), 1u);
    // The two boxes move as one body: the roof stays 1 above the bumper.
    EXPECT_NEAR(car->child(1)->transform().position().y - bumper->transform().position().y, 1.0f, 1e-3f);

    RaycastHit hit;
    // Coming from above, the ray meets the roof first. The hit names the collider's own object,
    // unlike a contact's gameObject, and gives the body separately.
    ASSERT_TRUE(Physics::raycast(Vec3(0, 10, 0), Vec3(0, -1, 0), hit));
    EXPECT_EQ(hit.gameObject, car->child(1));
    EXPECT_EQ(hit.rigidbody, car->getComponent<Rigidbody>());
}

TEST_F(PhysicsTest, TriggersReportEntryBothWaysAndDoNotStopAnything) {
    struct Case {
        const char* name;
        bool triggerOnBody;  // else the trigger is scenery and the solid side moves through it
    };
    for (const Case& tc : {Case{"scenery trigger", false}, Case{"trigger carried by a body", true}}) {
        SCOPED_TRACE(tc.name);
        World w;
        GameObject* volume = nullptr;
        BoxCollider* volumeBox = nullptr;
        {
            World::BuildScope scope(w);
            volume = w.createObject("volume");
            volume->transform().setPosition(Vec3(0, 0, 5));
            volumeBox = volume->addComponent<BoxCollider>();
            volumeBox->size = Vec3(2, 2, 2);
            // Exactly one side is the trigger in each case: the volume here, or the mover's shell
            // below.
            volumeBox->isTrigger = !tc.triggerOnBody;
        }
        auto* volumeRec = volume->addComponent<Recorder>();

        GameObject* mover = nullptr;
        Collider* moverCollider = nullptr;
        {
            World::BuildScope scope(w);
            mover = w.createObject("mover");
            auto* rb = mover->addComponent<Rigidbody>();
            rb->setUseGravity(false);
            // The collider sits on a child and the recorder on the parent with the body, so a
            // notification has to find its way up.
            GameObject* shell = w.createObject("shell", mover);
            auto* s = shell->addComponent<SphereCollider>();
            s->isTrigger = tc.triggerOnBody;
            moverCollider = s;
        }
        auto* moverRec = mover->addComponent<Recorder>();
        mover->getComponent<Rigidbody>()->setVelocity(Vec3(0, 0, 10));
        // 100 steps at 10 units per second are 20 units, well past the volume, which ends at z =
        // 6.
        for (int i = 0; i < 100; ++i) w.runFrame(World::kPhysicsStep);

        EXPECT_GT(mover->transform().position().z, 10.0f);  // went straight through
        EXPECT_NEAR(mover->getComponent<Rigidbody>()->velocity().z, 10.0f, 1e-3f);
        ASSERT_EQ(volumeRec->triggers.size(), 1u);
        EXPECT_EQ(volumeRec->triggers[0], moverCollider);
        ASSERT_EQ(moverRec->triggers.size(), 1u);  // told through the body's object
        EXPECT_EQ(moverRec->triggers[0], volumeBox);
        EXPECT_TRUE(volumeRec->contacts.empty());
        EXPECT_TRUE(moverRec->contacts.empty());
    }
}

TEST_F(PhysicsTest, RaycastHonoursLayerMaskAndDistance) {
    box("near", Vec3(0, 0, 5), Vec3(1, 1, 1));
    box("middle", Vec3(0, 0, 10), Vec3(1, 1, 1), nullptr, 3);
    box("far", Vec3(0, 0, 15), Vec3(1, 1, 1));
    // The sensor is a trigger in front of the others, so it is hit only when triggers are asked
    // for.
    box("sensor", Vec3(0, 0, 2), Vec3(1, 1, 1), nullptr, 0, true);

    // The boxes are 1 deep, so each distance is the centre minus 0.5: the middle one at z = 10 is
    // hit at 9.5 and lies out of reach at 9.
    struct Case {
        std::uint32_t mask;
        float maxDistance;
        bool triggers;
        const char* expect;  // null: no hit
        float distance;
    };
    const Case cases[] = {
        {kAllLayers, kInfinity, false, "near", 4.5f},
        {kAllLayers, kInfinity, true, "sensor", 1.5f},
        {layerBit(3), kInfinity, false, "middle", 9.5f},
        {kAllLayers & ~layerBit(0), kInfinity, false, "middle", 9.5f},
        {layerBit(3), 9.0f, false, nullptr, 0},
        {kAllLayers, 4.0f, false, nullptr, 0},
        {layerBit(7), kInfinity, true, nullptr, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.expect ? c.expect : "none") + " mask " + std::to_string(c.mask));
        RaycastHit hit;
        // The direction has length 2 on purpose. Distances must come out in world units, not in
        // multiples of the direction.
        const bool got = Physics::raycast(Vec3(0), Vec3(0, 0, 2), hit, c.maxDistance, c.mask, c.triggers);
        ASSERT_EQ(got, c.expect != nullptr);
        // After a miss the hit has nothing to compare.
        if (!got) continue;
        EXPECT_EQ(hit.gameObject->name(), c.expect);
        EXPECT_NEAR(hit.distance, c.distance, 1e-3f);
        EXPECT_NEAR(hit.point.z, c.distance, 1e-3f);
        EXPECT_NEAR(hit.normal.z, -1.0f, 1e-4f);
        EXPECT_EQ(hit.rigidbody, nullptr);
    }

    // Every solid collider along an unlimited ray, each once.
    std::vector<RaycastHit> all = Physics::raycastAll(Ray{Vec3(0), Vec3(0, 0, 1)});
    std::vector<std::string> names;
    for (auto& h : all) names.push_back(h.gameObject->name());
    // Sorted so that the check does not depend on the order in which the hits are returned.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"far", "middle", "near"}));
    // Within 12 units lie the faces at 4.5 and 9.5, but not the one at 14.5.
    EXPECT_EQ(Physics::raycastAll(Ray{Vec3(0), Vec3(0, 0, 1)}, 12.0f).size(), 2u);
    EXPECT_EQ(Physics::raycastAll(Ray{Vec3(0), Vec3(0, 0, 1)}, kInfinity, layerBit(3)).size(), 1u);
    EXPECT_TRUE(Physics::raycastAll(Ray{Vec3(0), Vec3(0, 0, -1)}).empty());
}

TEST_F(PhysicsTest, QueuedForcesActOverOneStep) {
    struct Case {
        // For one step of 0.02 s, acceleration gives 1000·0.02 = 20, force 1000/5·0.02 = 4,
        // impulse 10/5 = 2, and a velocity change its own amount.
        ForceMode mode;
        float mass;
        float amount;
        float speed;  // along the object's forward after one step
    };
    // The fire control's figure: 1000 in acceleration mode is 20 units/s whatever the mass.
    const Case cases[] = {
        {ForceMode::Acceleration, 1, 1000, 20}, {ForceMode::Acceleration, 5, 1000, 20},
        {ForceMode::Force, 5, 1000, 4},         {ForceMode::Impulse, 5, 10, 2},
        {ForceMode::VelocityChange, 5, 3, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("mass " + std::to_string(c.mass) + " mode " + std::to_string(static_cast<int>(c.mode)));
        World w;
        GameObject* o = w.createObject("shot");
        // Turning the object shows that the push follows its forward axis. Forward stays level, so
        // gravity does not mix into the measured speed.
        o->transform().setRotation(Transform::euler(Vec3(0, 90, 0)));  // forward is +X
        auto* rb = o->addComponent<Rigidbody>();
        rb->setMass(c.mass);
        o->addComponent<SphereCollider>()->radius = 0.1f;
        rb->addForce(o->transform().forward() * c.amount, c.mode);
        EXPECT_EQ(rb->velocity(), Vec3(0.0f));  // nothing until the step
        w.runFrame(World::kPhysicsStep);
        const Vec3 fwd = o->transform().forward();
        EXPECT_NEAR(glm::dot(rb->velocity(), fwd), c.speed, 1e-4f);
        EXPECT_NEAR(rb->velocity().y, -9.81f * 0.02f, 1e-4f);  // gravity as usual
        w.runFrame(World::kPhysicsStep);                       // used up: no more push
        EXPECT_NEAR(glm::dot(rb->velocity(), fwd), c.speed, 1e-4f);
        EXPECT_GT(o->transform().position().x, 0.0f);
    }
}

TEST_F(PhysicsTest, TorqueSpinsUnlessRotationIsFrozen) {
    for (bool frozen : {false, true}) {
        SCOPED_TRACE(frozen ? "frozen" : "free");
        World w;
        GameObject* o = w.createObject("o");
        auto* rb = o->addComponent<Rigidbody>();
        rb->setUseGravity(false);
        // Angular drag would slow the spin over the ten steps, and the speed is expected to stay
        // at 50·0.02 = 1.
        rb->setAngularDrag(0.0f);
        rb->setFreezeRotation(frozen);
        o->addComponent<BoxCollider>();
        rb->addTorque(Vec3(0, 50, 0), ForceMode::Acceleration);  // 1 rad/s after one step
        for (int i = 0; i < 10; ++i) w.runFrame(World::kPhysicsStep);
        EXPECT_NEAR(rb->angularVelocity().y, frozen ? 0.0f : 1.0f, 1e-4f);
        // Ten steps at 1 rad/s turn it 0.18 rad (the first step already spins).
        EXPECT_NEAR(glm::angle(o->transform().rotation()), frozen ? 0.0f : 0.2f, 1e-3f);
    }
}

TEST_F(PhysicsTest, DragRemovesItsShareOfVelocityPerStep) {
    // A step multiplies the velocity by 1 - drag·0.02. Drag 0.5 gives 0.99 and so 9.9, drag 10
    // gives 0.8 and so 8. Drag 100 would give -1, which must stop the body and not reverse it.
    const std::pair<float, float> cases[] = {{0.0f, 10.0f}, {0.5f, 9.9f}, {10.0f, 8.0f}, {100.0f, 0.0f}};
    for (auto [drag, expect] : cases) {
        SCOPED_TRACE("drag " + std::to_string(drag));
        World w;
        GameObject* o = w.createObject("o");
        auto* rb = o->addComponent<Rigidbody>();
        rb->setUseGravity(false);
        rb->setDrag(drag);
        rb->setVelocity(Vec3(10, 0, 0));
        w.runFrame(World::kPhysicsStep);
        EXPECT_NEAR(rb->velocity().x, expect, 1e-4f);
    }
}

TEST_F(PhysicsTest, KinematicBodyFollowsItsObjectUntilSwitchedOff) {
    ground();
    GameObject* lamp = nullptr;
    {
        World::BuildScope scope(world);
        lamp = world.createObject("lamp");
        lamp->transform().setPosition(Vec3(0, 3, 0));
        lamp->addComponent<Rigidbody>()->setKinematic(true);
        lamp->addComponent<BoxCollider>();
    }
    auto* rb = lamp->getComponent<Rigidbody>();
    steps(20);
    EXPECT_FLOAT_EQ(lamp->transform().position().y, 3.0f);  // no gravity while kinematic

    lamp->transform().setPosition(Vec3(4, 3, 0));
    // A single step is enough to carry the object's new place over to its kinematic body.
    steps(1);
    EXPECT_NEAR(rb->position().x, 4.0f, 1e-5f);
    RaycastHit hit;
    ASSERT_TRUE(Physics::raycast(Vec3(4, 10, 0), Vec3(0, -1, 0), hit));
    // The query must find the lamp at its new x, not where it was built.
    EXPECT_EQ(hit.gameObject, lamp);

    rb->setKinematic(false);
    EXPECT_TRUE(rb->inSimulation());
    // 20 steps are 0.4 s, a fall of about 0.8 from y = 3.
    steps(20);
    EXPECT_LT(lamp->transform().position().y, 2.5f);
    rb->setKinematic(true);  // and back: stays where it is
    // Read after the switch, so the check is that no leftover falling speed moves the body from
    // here on.
    const float y = lamp->transform().position().y;
    steps(10);
    EXPECT_FLOAT_EQ(lamp->transform().position().y, y);
}

TEST_F(PhysicsTest, NoStepsAndNoNotificationsWhileTimeStandsStill) {
    GameObject* g = ground();
    auto* gr = g->addComponent<Recorder>();
    GameObject* b = ball("ball", Vec3(0, 3, 0));
    world.setTimeScale(0.0f);
    const auto stepsBefore = world.physicsStepCount();
    // Frames still run at time scale zero; they just make no physics steps.
    steps(30);
    // With radius 0.5 the ball now reaches 0.05 into the ground. That overlap must be neither
    // resolved nor reported until time runs again.
    b->transform().setPosition(Vec3(0, 0.45f, 0));  // dropped onto the ground by a script
    steps(30);
    EXPECT_EQ(world.physicsStepCount(), stepsBefore);
    EXPECT_FLOAT_EQ(b->transform().position().y, 0.45f);
    EXPECT_TRUE(gr->contacts.empty());

    world.setTimeScale(1.0f);
    steps(2);
    // The touch that came about during the standstill is reported once, when steps resume.
    EXPECT_EQ(gr->contacts.size(), 1u);
}

TEST_F(PhysicsTest, DeactivatedObjectsLeaveTheSimulationAndComeBack) {
    ground();
    GameObject* b = ball("ball", Vec3(0, 5, 0));
    GameObject* wall = box("wall", Vec3(3, 0, 0), Vec3(1, 10, 10));
    auto* pw = PhysicsWorld::find(world);
    ASSERT_NE(pw, nullptr);
    RaycastHit hit;
    ASSERT_TRUE(Physics::raycast(Vec3(0, 10, 0), Vec3(0, -1, 0), hit));
    EXPECT_EQ(hit.gameObject, b);

    b->setActive(false);
    wall->setActive(false);
    // Only bodies count, so the ground does not show here although it is still present. The count
    // drops at once, without a step in between.
    EXPECT_EQ(pw->bodyCount(), 0u);
    ASSERT_TRUE(Physics::raycast(Vec3(0, 10, 0), Vec3(0, -1, 0), hit));
    EXPECT_EQ(hit.gameObject->name(), "ground");
    // The wall was the only thing along +X at this height, with its face at x = 2.5.
    EXPECT_FALSE(Physics::raycast(Vec3(0, 1, 0), Vec3(1, 0, 0), hit));
    steps(10);
    EXPECT_FLOAT_EQ(b->transform().position().y, 5.0f);

    b->setActive(true);
    wall->setActive(true);
    // No step has run since the reactivation: queries must see the objects again straight away.
    ASSERT_TRUE(Physics::raycast(Vec3(0, 10, 0), Vec3(0, -1, 0), hit));
    EXPECT_EQ(hit.gameObject, b);
    EXPECT_TRUE(Physics::raycast(Vec3(0, 1, 0), Vec3(1, 0, 0), hit));
    steps(10);
    EXPECT_LT(b->transform().position().y, 5.0f);
}

TEST_F(PhysicsTest, SceneryMovedByAScriptIsMetWhereItNowIs) {
    GameObject* door = box("door", Vec3(0, 0, 5), Vec3(4, 4, 0.5f));
    GameObject* b = ball("ball", Vec3(0, 0, 0));
    b->getComponent<Rigidbody>()->setUseGravity(false);
    door->transform().setPosition(Vec3(0, 0, 2));
    // The step lets the simulation take over the door's new place before the queries.
    steps(1);
    RaycastHit hit;
    ASSERT_TRUE(Physics::raycast(Vec3(0, 0, -1), Vec3(0, 0, 1), hit, kInfinity, layerBit(0)));
    EXPECT_EQ(hit.gameObject, b);
    // At y = 1.5 the ray passes above the ball, whose top is at 0.5, and reaches the door's face
    // at 2 - 0.25 = 1.75.
    ASSERT_TRUE(Physics::raycast(Vec3(0, 1.5f, 0), Vec3(0, 0, 1), hit));
    EXPECT_EQ(hit.gameObject, door);
    EXPECT_NEAR(hit.distance, 1.75f, 1e-3f);
    b->getComponent<Rigidbody>()->setVelocity(Vec3(0, 0, 5));
    steps(40);
    // The door's face at 1.75 less the radius of 0.5 stops the centre near 1.25. At the door's old
    // place the ball could have gone on to 4.25, and 40 steps at 5 units per second would nearly
    // have taken it there.
    EXPECT_LT(b->transform().position().z, 1.3f);  // stopped by the door in its new place

    // The sphere reaches down to y = 1, clear of the ball's top at 0.5, so the door is the only
    // overlap. The sphere in the query below lies between the two and touches both.
    std::vector<Collider*> near = Physics::overlapSphere(Vec3(0, 1.5f, 2), 0.5f);
    ASSERT_EQ(near.size(), 1u);
    EXPECT_EQ(near[0]->owner(), door);
    EXPECT_EQ(Physics::overlapSphere(Vec3(0, 0, 1.5f), 0.6f).size(), 2u);
    EXPECT_TRUE(Physics::overlapSphere(Vec3(0, 1.5f, 2), 0.5f, layerBit(4)).empty());
}

TEST_F(PhysicsTest, SpawnedCopiesBringTheirOwnBodies) {
    ground();
    GameObject* shell = world.createTemplate("shell");
    shell->addComponent<Rigidbody>();
    shell->addComponent<SphereCollider>()->radius = 0.25f;
    GameObject* a = world.spawn(*shell, Vec3(0, 5, 0), kIdentity);
    GameObject* b = world.spawn(*shell, Vec3(3, 8, 0), kIdentity);
    // Only the first copy gets a velocity; the second must stay at z = 0, which shows that the
    // bodies are separate.
    a->getComponent<Rigidbody>()->setVelocity(Vec3(0, 0, 2));
    steps(10);
    EXPECT_LT(a->transform().position().y, 5.0f);
    EXPECT_LT(b->transform().position().y, 8.0f);
    EXPECT_GT(a->transform().position().z, 0.3f);
    EXPECT_FLOAT_EQ(b->transform().position().z, 0.0f);
    EXPECT_EQ(shell->transform().position(), Vec3(0.0f));
    // The template has a Rigidbody too but is not counted: only its spawned copies are simulated.
    EXPECT_EQ(PhysicsWorld::find(world)->bodyCount(), 2u);
    world.destroy(a);
    // Destroying a copy takes its body out at once, before the next step.
    EXPECT_EQ(PhysicsWorld::find(world)->bodyCount(), 1u);
    steps(1);
}

TEST_F(PhysicsTest, FastSmallBodyStopsAtAThinWall) {
    GameObject* wall = box("wall", Vec3(0, 0, 5), Vec3(4, 4, 0.1f));
    auto* wr = wall->addComponent<Recorder>();
    GameObject* shot = ball("shot", Vec3(0), 0.1f);
    auto* rb = shot->getComponent<Rigidbody>();
    rb->setUseGravity(false);
    // A step covers 0.8 units, more than the wall and the ball take up together. Checked only at
    // the end of each step, the ball would stand at 4.8, just short of the wall, and then at 5.6,
    // already behind it.
    rb->setVelocity(Vec3(0, 0, 40));
    steps(30);  // 24 units of free flight
    EXPECT_LT(shot->transform().position().z, 5.0f);
    EXPECT_EQ(wr->contacts.size(), 1u);
}

TEST_F(PhysicsTest, HandlersMayDestroyTheOtherSideMidDispatch) {
    Eater::calls = 0;
    GameObject* g = ground();
    g->addComponent<Eater>();
    GameObject* b = ball("ball", Vec3(0, 0.6f, 0));
    b->addComponent<Eater>();
    // A Ref turns false once its object is destroyed, so the outcome can be read without touching
    // a dead pointer.
    Ref<GameObject> groundRef(g), ballRef(b);
    steps(20);
    EXPECT_EQ(Eater::calls, 1);  // whoever heard first ate the other, who then hears nothing
    // Exactly one of the two must be left; which one depends on the order of delivery and is not
    // fixed here.
    EXPECT_NE(static_cast<bool>(groundRef), static_cast<bool>(ballRef));
    // A few more steps run with one side gone, so a leftover contact or body would get its chance
    // to cause trouble.
    steps(5);
}

TEST_F(PhysicsTest, LayerCollisionMatrixLetsBodiesPass) {
    box("ground", Vec3(0, -0.5f, 0), Vec3(20, 1, 20), nullptr, 9);
    GameObject* b = ball("ball", Vec3(0, 1, 0));
    b->setLayer(8);
    b->setActive(false);  // the layer is read when the body comes to life
    b->setActive(true);
    EXPECT_TRUE(Physics::layersCollide(8, 9));
    Physics::setLayerCollision(8, 9, false);
    // Asked in the opposite order from the call that set it: the rule holds for the pair,
    // whichever layer comes first.
    EXPECT_FALSE(Physics::layersCollide(9, 8));
    steps(50);
    EXPECT_LT(b->transform().position().y, -1.0f);  // fell through

    b->transform().setPosition(Vec3(0, 1, 0));
    // The speed gained while falling through has to be cleared, or the ball would arrive much
    // faster than from a plain drop.
    b->getComponent<Rigidbody>()->setVelocity(Vec3(0));
    // Here the ball is not switched off and on: a change of the matrix must also reach bodies
    // already in the simulation.
    Physics::setLayerCollision(8, 9, true);
    steps(50);
    EXPECT_NEAR(b->transform().position().y, 0.5f, 0.05f);
}

// A kinematic body driven through a resting dynamic one on layers that do not push: the resting
// body stays on its ground, and both sides still hear of the touch once.
TEST_F(PhysicsTest, LayersThatDoNotPushStillReportTheirContacts) {
    ground();
    GameObject* resting = ball("resting", Vec3(0, 0.5f, 0));
    resting->setLayer(8);
    resting->setActive(false);
    resting->setActive(true);
    auto* restingSeen = resting->addComponent<Recorder>();
    GameObject* mover = box("mover", Vec3(-3, 0.6f, 0), Vec3(1), nullptr, 9);
    mover->addComponent<Rigidbody>()->setKinematic(true);
    auto* moverSeen = mover->addComponent<Recorder>();
    // Unlike the collision matrix, this keeps the pair's contacts and only takes away the push.
    PhysicsWorld::of(world).setLayerPush(8, 9, false);
    EXPECT_FALSE(PhysicsWorld::of(world).layersPush(9, 8));
    EXPECT_TRUE(PhysicsWorld::of(world).layersPush(8, 0));
    // Lets the ball settle, so that its contact with the ground is recorded before the list is
    // cleared.
    steps(5);
    restingSeen->contacts.clear();   // its ground
    for (int i = 0; i < 100; ++i) {  // straight through the ball at 3 units a second, and slightly down
        // 0.06 per step of 0.02 s is 3 units per second, and 100 steps take the box from x = -3 to
        // 3. Its height falls from 0.6 to 0.2, so a box that did push would press the ball down
        // and aside.
        mover->transform().setPosition(mover->transform().position() + Vec3(0.06f, -0.004f, 0));
        steps(1);
    }
    const Vec3 p = resting->transform().position();
    EXPECT_NEAR(p.x, 0.0f, 0.01f);
    EXPECT_NEAR(p.y, 0.5f, 0.05f);
    ASSERT_EQ(restingSeen->contacts.size(), 1u);
    EXPECT_EQ(restingSeen->contacts.front().gameObject, mover);
    EXPECT_FALSE(restingSeen->contacts.front().points.empty());
    // The box also sinks into the ground on its way, so a count of one means that a kinematic body
    // meeting scenery reports nothing.
    ASSERT_EQ(moverSeen->contacts.size(), 1u);
    EXPECT_EQ(moverSeen->contacts.front().gameObject, resting);
}

TEST_F(PhysicsTest, HeightFieldAndMeshHoldBodiesAtTheirSurface) {
    // A slope rising 1 per unit along +X, 10 × 10 units, corner at the object's origin.
    GameObject* terrain = nullptr;
    GameObject* floor = nullptr;
    {
        World::BuildScope scope(world);
        terrain = world.createObject("terrain");
        terrain->transform().setPosition(Vec3(-5, 0, -5));
        auto* field = terrain->addComponent<HeightFieldCollider>();
        // Samples lie at the corners of the cells, so 10 units per side need 11 of them.
        field->columns = 11;
        field->rows = 11;
        // Samples are stored row by row, with x running fastest; swapping the loops would turn the
        // slope toward Z.
        for (int z = 0; z < 11; ++z)
            for (int x = 0; x < 11; ++x) field->heights.push_back(x * 0.5f);
        // A floor of two triangles at y = 10 beside it.
        floor = world.createObject("floor");
        auto* mesh = floor->addComponent<MeshCollider>();
        mesh->vertices = {{10, 10, -5}, {20, 10, -5}, {20, 10, 5}, {10, 10, 5}};
        // The index order makes both triangles face up, toward the side the ray and the ball come
        // from.
        mesh->indices = {0, 2, 1, 0, 3, 2};
    }
    RaycastHit hit;
    ASSERT_TRUE(Physics::raycast(Vec3(-3, 20, 2), Vec3(0, -1, 0), hit));  // 2 units in: height 1
    EXPECT_EQ(hit.gameObject, terrain);
    EXPECT_NEAR(hit.point.y, 1.0f, 1e-3f);
    ASSERT_TRUE(Physics::raycast(Vec3(12, 20, 2), Vec3(0, -1, 0), hit));
    EXPECT_EQ(hit.gameObject, floor);
    // Falls onto the flat mesh at y = 10 and should rest one radius above it, at 10.5.
    GameObject* b = ball("ball", Vec3(15, 12, 0));
    GameObject* c = ball("rolling", Vec3(-3, 3, 0));
    steps(80);
    EXPECT_NEAR(b->transform().position().y, 10.5f, 0.05f);
    EXPECT_GT(c->transform().position().y, -0.5f);  // rolls down the slope, never through it
}

TEST_F(PhysicsTest, UnusableColliderDataIsReportedAndLeftOut) {
    // Marks the end of the log so far, so that errors from earlier tests are not counted.
    const auto seq = Log::lastSeq();
    MeshCollider* mesh = nullptr;
    {
        World::BuildScope scope(world);
        mesh = world.createObject("rock")->addComponent<MeshCollider>();
        mesh->vertices = {{0, 0, 0}, {1, 0, 0}, {0, 0, 1}};
        // Three vertices allow the indices 0 to 2, so 7 points past the end.
        mesh->indices = {0, 1, 7};
    }
    int errors = 0;
    for (const LogLine& line : Log::history())
        if (line.seq > seq && line.level == LogLevel::Error) {
            ++errors;
            EXPECT_NE(line.text.find("\"rock\""), std::string::npos) << line.text;
            EXPECT_NE(line.text.find("index"), std::string::npos) << line.text;
        }
    // One error in all, already there when the scope has closed and before any step is made.
    EXPECT_EQ(errors, 1);
    // The component still exists on its object; it just takes no part in the simulation, and the
    // steps below run without it.
    EXPECT_FALSE(mesh->inSimulation());
    steps(2);
}

}  // namespace
}  // namespace ts
