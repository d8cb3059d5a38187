/*
 * Builds the game's cars, robots, sea creatures, scenery and whole levels in a fresh World and
 * checks them as a player or another system would meet them. Most tests follow one path: call a
 * builder, set animator parameters or play a state, step the World in fixed frames, then read back
 * names, transforms, bounds or states. Meshes go through two shared checks: a recursive walk that
 * totals triangles, and an edge, winding and volume test for closed solids. Tables of parameters
 * repeat one test body over the vehicles, creatures, loft shapes and scenery kinds. Order matters
 * throughout, since poses and states are compared with those left by earlier steps.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "content/ModelKit.h"
#include "content/Models.h"
#include "content/RisingBubbles.h"
#include "content/Terrain.h"
#include "platform/animation/Animation.h"
#include "platform/core/World.h"
#include "platform/maths/Maths.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSettings.h"
#include "vehicle/tyrerotate.h"

namespace ts {
namespace {

constexpr double kFrame = 1.0 / 60.0;

// Steps whole frames and rounds a part frame up: 0.5 s gives 30 frames, 0.15 s gives 9. The 1e-9
// slack absorbs the rounding that builds up in `t`; without it, six steps could sum to a hair
// under 0.1 and add a seventh frame.
void run(World& w, double seconds) {
    for (double t = 0.0; t < seconds - 1e-9; t += kFrame) w.runFrame(kFrame);
}

// As an enemy template would: the controller is set before the animator comes to life.
Animator* animate(GameObject* o, std::shared_ptr<AnimatorController> controller) {
    auto* a = o->addComponent<Animator>();
    // Disabled while the controller is assigned, so that the enable below happens with the
    // controller already in place.
    a->setEnabled(false);
    a->controller = std::move(controller);
    a->setEnabled(true);
    return a;
}

// std::isfinite is false for infinities as well as NaN, so either one in any component fails the
// vector.
bool finite(Vec3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// Every renderer under `root`: each has triangles and finite bounds; returns the triangle total.
std::size_t checkMeshes(const GameObject& root) {
    std::size_t triangles = 0;
    // The walk needs a named std::function because a lambda cannot call itself by its own name. It
    // captures by reference, which is fine as it runs to its end before `triangles` goes out of
    // scope.
    std::function<void(const GameObject&)> visit = [&](const GameObject& o) {
        if (auto* r = o.getComponent<MeshRenderer>()) {
            // EXPECT rather than ASSERT keeps the walk going, so one run reports every bad object
            // by its path; the test below then keeps a missing mesh from being dereferenced.
            EXPECT_TRUE(r->mesh) << o.path();
            if (r->mesh) {
                EXPECT_GT(r->mesh->triangleCount(), 0u) << o.path();
                EXPECT_TRUE(finite(r->mesh->bounds.min) && finite(r->mesh->bounds.max)) << o.path();
                triangles += r->mesh->triangleCount();
            }
        }
        // Children are visited even when their parent has no renderer, because many nodes are bare
        // pivots or markers.
        for (std::size_t i = 0; i < o.childCount(); ++i) visit(*o.child(i));
    };
    visit(root);
    return triangles;
}

// ---------------------------------------------------------------- cars

class CarModel : public ::testing::TestWithParam<int> {};

TEST_P(CarModel, KeepsTheDocumentedChildOrder) {
    World w;
    GameObject* car = buildCar(w, GetParam(), nullptr);
    // Fatal on purpose: the loops below index children by these constants, and `names` must hold
    // an entry for each of them.
    ASSERT_EQ(car->childCount(), static_cast<std::size_t>(kCarChildCount));
    const char* names[] = {"WheelFrontLeft", "WheelFrontRight", "WheelRearLeft", "WheelRearRight",
                           "Muzzle",         "LookPoint",       "BitePoint",     "Headlight"};
    for (int i = 0; i < kCarChildCount; ++i) EXPECT_EQ(car->child(i)->name(), names[i]);
    // The wheel constants must stay consecutive in the order front left, front right, rear left,
    // rear right (0 to 3). The checks below rest on that: an even index means left and an index
    // under 2 means front.
    for (int i = kCarWheelFrontLeft; i <= kCarWheelRearRight; ++i) {
        GameObject* wheel = car->child(i);
        EXPECT_TRUE(wheel->getComponent<tyrerotate>());
        EXPECT_FLOAT_EQ(wheel->getComponent<tyrerotate>()->yRotation, 0.0f);
        // Standing on the ground: the wheel's centre is one radius up (less a facet's sag).
        const Bounds b = wheel->getComponent<MeshRenderer>()->worldBounds();
        EXPECT_NEAR(b.min.y, 0.0f, 0.04f) << wheel->name();
        // Comparing two booleans tests both directions at once: a left wheel must have negative x
        // and a right wheel must not.
        EXPECT_EQ(wheel->transform().localPosition().x < 0.0f, i % 2 == 0) << "left wheels sit at -X";
        EXPECT_EQ(wheel->transform().localPosition().z > 0.0f, i < 2) << "front wheels sit at +Z";
    }
    const Bounds body = car->getComponent<MeshRenderer>()->worldBounds();
    // The car faces +Z, so max.z of the body's box is its nose. The muzzle may sit at most 0.01
    // behind it.
    EXPECT_GT(car->child(kCarMuzzle)->transform().position().z, body.max.z - 0.01f)
        << "shots start clear of the body";
    EXPECT_LT(car->child(kCarBitePoint)->transform().position().z, 0.0f);
    EXPECT_GT(car->child(kCarLookPoint)->transform().position().y, 0.5f);
    auto* lamp = car->child(kCarHeadlight)->getComponent<Light>();
    ASSERT_TRUE(lamp);
    EXPECT_EQ(lamp->type, LightType::Spot);
    EXPECT_TRUE(car->getComponent<BoxCollider>());
    // The total covers the body and everything below it, so the budget is for the whole car,
    // wheels included.
    const std::size_t triangles = checkMeshes(*car);
    EXPECT_LT(triangles, 2500u);
}

// Range excludes its end, so the parameters run from 0 to kVehicleCount - 1. The suffix built
// below has to be unique and alphanumeric, as gtest requires, for instance "Vehicle0".
INSTANTIATE_TEST_SUITE_P(ModelsTest, CarModel, ::testing::Range(0, kVehicleCount),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return "Vehicle" + std::to_string(info.param);
                         });

TEST(ModelsTest, TheFiveCarsLookDifferentAndAnUnknownNumberBuildsTheFirst) {
    World w;
    std::set<std::string> names;
    std::vector<Bounds> shapes;
    for (int n = 0; n < kVehicleCount; ++n) {
        names.insert(std::string(carModelName(n)));
        shapes.push_back(buildCar(w, n, nullptr)->getComponent<MeshRenderer>()->mesh->bounds);
    }
    // The set drops duplicates, so a size of 5 shows five distinct names. Adding a vehicle means
    // changing this number too.
    EXPECT_EQ(names.size(), 5u);
    // Compares each pair once, ten pairs for five cars. The measure is the distance between the
    // max corners plus that between the min corners, so two cars of different detail but equal
    // bounding boxes would still fail.
    for (std::size_t a = 0; a < shapes.size(); ++a)
        for (std::size_t b = a + 1; b < shapes.size(); ++b)
            EXPECT_GT(glm::length(shapes[a].max - shapes[b].max) + glm::length(shapes[a].min - shapes[b].min),
                      0.1f)
                << a << " and " << b << " share a silhouette";
    // 9 lies outside the valid numbers, and must fall back to car 0 rather than return null.
    EXPECT_EQ(buildCar(w, 9, nullptr)->name(), carModelName(0));
}

// ---------------------------------------------------------------- robot

TEST(ModelsTest, RobotLooksFromChildZeroAndRaisesItsLeftArmToFire) {
    World w;
    GameObject* robot = buildRobot(w);
    ASSERT_EQ(robot->childCount(), static_cast<std::size_t>(kRobotChildCount));
    EXPECT_EQ(robot->child(kRobotLookPoint)->name(), "LookPoint");
    EXPECT_EQ(robot->child(kRobotLeftArm)->name(), "LeftArm");
    GameObject* muzzle = robotArmMuzzle(robot);
    ASSERT_TRUE(muzzle);
    EXPECT_EQ(muzzle->name(), "ArmMuzzle");
    checkMeshes(*robot);

    auto* clips = robot->getComponent<ClipPlayer>();
    ASSERT_TRUE(clips);
    run(w, 0.5);
    // The shot leaves in the step that starts the clip, with the arm still hanging.
    EXPECT_GT(muzzle->transform().forward().z, 0.9f) << "the muzzle points ahead with the arm at rest";
    // play reports success through its return value, so a clip missing under this name fails here
    // and not in the pose checks.
    EXPECT_TRUE(clips->play(kFireArmClip));
    // Nine frames in, the clip has to be in its raised part. A change to its timing may move that
    // moment and call for another delay.
    run(w, 0.15);
    // The arm extends along its own -Y, so turning that axis by the arm's world rotation gives the
    // direction of the hand. Hanging straight down gives z = 0 and pointing straight ahead gives z
    // = 1; 0.7 is about 45 degrees up.
    const Vec3 hand = robot->find("LeftArm")->transform().rotation() * Vec3(0.0f, -1.0f, 0.0f);
    EXPECT_GT(hand.z, 0.7f) << "the arm rises to fire";
    EXPECT_GT(muzzle->transform().forward().z, 0.9f) << "the muzzle points ahead while firing";
    run(w, 1.0);
    EXPECT_FALSE(clips->isPlaying());
    EXPECT_GT(muzzle->transform().forward().z, 0.9f) << "and still after the recoil";
}

TEST(ModelsTest, RobotWalksWhileItMovesAndStandsWhenItStops) {
    World w;
    GameObject* robot = buildRobot(w);
    auto* anim = robot->getComponent<Animator>();
    run(w, 0.2);
    EXPECT_EQ(anim->state(), "Idle");
    for (int i = 0; i < 60; ++i) {
        // Moves 4/60 of a unit before each frame, 4 units over the second. The test sets no
        // animator parameter, so Walk has to follow from the change of position itself.
        robot->transform().translate(Vec3(0.0f, 0.0f, 4.0f * kFrame), Transform::Space::World);
        w.runFrame(kFrame);
    }
    EXPECT_EQ(anim->state(), "Walk");
    // Held by value, so it keeps the pose of this moment while the leg goes on turning.
    const Quat a = robot->child(kRobotLeftLeg)->transform().localRotation();
    // The robot has already stopped here, yet the six frames must still show the leg turning;
    // standing for a further second brings back Idle. Angles from angleBetween are in degrees.
    run(w, 0.1);
    EXPECT_GT(angleBetween(a, robot->child(kRobotLeftLeg)->transform().localRotation()), 0.5f)
        << "legs swing";
    run(w, 1.0);
    EXPECT_EQ(anim->state(), "Idle");
}

// ---------------------------------------------------------------- transformation model

class TransformationModelTest : public ::testing::Test {
protected:
    // A fatal failure here makes gtest skip the test body, so the tests can use the three pointers
    // without checking them again.
    void SetUp() override {
        model = buildTransformationModel(w, 1);
        anim = model->getComponent<Animator>();
        chassis = model->find("Chassis");
        head = model->find("Head");
        ASSERT_TRUE(anim && chassis && head);
    }
    // As a car the chassis has its up axis near +Y, so z is about 0; standing as a robot it points
    // to -Z. The -0.9 limit allows a lean of roughly 25 degrees.
    bool upright() const { return chassis->transform().up().z < -0.9f; }  // its roof faces back
    World w;
    // These pointers refer to objects made in `w` and are not freed here. gtest creates a new
    // fixture for every test, so each one starts with its own World and an untouched model.
    GameObject* model = nullptr;
    Animator* anim = nullptr;
    GameObject* chassis = nullptr;
    GameObject* head = nullptr;
};

TEST_F(TransformationModelTest, LooksFromChildZeroAndBuildsWholeMeshes) {
    EXPECT_EQ(model->child(0)->name(), "LookPoint");
    EXPECT_LT(checkMeshes(*model), 4000u);
}

TEST_F(TransformationModelTest, TransformCheckPlaysCarToRobotAndBack) {
    // The extra 0.2 s lets the clip run out before the pose is read. No parameter has been set
    // yet, so Reverse is what plays from the start.
    run(w, kTransformSeconds + 0.2);
    EXPECT_EQ(anim->state(), "Reverse");
    EXPECT_FALSE(upright()) << "by default it settles as a car";
    // In car form the head is hidden by shrinking it, so its scale tells which form the model has
    // reached.
    EXPECT_LT(head->transform().localScale().x, 0.1f);

    anim->setBool("transformcheck", true);
    // The state name changes when the clip starts, long before the pose is done, which is why both
    // are checked. This step needs kTransformSeconds to stay well above one second.
    run(w, 1.0);
    EXPECT_EQ(anim->state(), "Forward");
    EXPECT_FALSE(upright()) << "still on its way after one second";
    run(w, kTransformSeconds);
    EXPECT_TRUE(upright());
    EXPECT_NEAR(head->transform().localScale().x, 1.0f, 1e-4f);
    EXPECT_GT(head->transform().localPosition().y, 3.0f);

    anim->setBool("transformcheck", false);
    run(w, kTransformSeconds + 0.1);
    EXPECT_EQ(anim->state(), "Reverse");
    EXPECT_FALSE(upright());
}

TEST_F(TransformationModelTest, ForwardPlayedByNameIsNotUndoneAndActivationPlaysTheReverse) {
    run(w, 0.1);
    // transformcheck still has its default value here, and that default must not pull the state
    // back to Reverse while Forward plays or after it ends.
    anim->play("Forward");  // the follow rig never touches transformcheck
    run(w, kTransformSeconds + 0.2);
    EXPECT_EQ(anim->state(), "Forward");
    EXPECT_TRUE(upright());
    // No frame runs between the two calls or before the state is read, so the activation itself
    // has to restart Reverse. The pose then needs the full clip time to follow.
    model->setActive(false);
    model->setActive(true);
    EXPECT_EQ(anim->state(), "Reverse");
    run(w, kTransformSeconds + 0.2);
    EXPECT_FALSE(upright());
}

// ---------------------------------------------------------------- creatures

struct Creature {
    // Becomes the suffix of the generated test's name, so it must be unique in the table and made
    // of letters, digits or underscores.
    const char* name;
    std::function<GameObject*(World&, GameObject*)> build;
    std::function<std::shared_ptr<AnimatorController>()> controller;
    // Names looked up below the model. Each must exist, and its local rotation is part of every
    // pose snapshot.
    std::vector<const char*> parts;
    // Played in this order, each state being compared with the pose the one before it left behind.
    std::vector<const char*> states;
};

class CreatureModel : public ::testing::TestWithParam<Creature> {};

// Each state moves the model somewhere other than the pose of the one before it.
TEST_P(CreatureModel, BuildsItsPartsAndEveryStatePosesThem) {
    const Creature& c = GetParam();
    World w;
    GameObject* owner = w.createObject("Enemy");
    // Added before the model, so child 0 is already taken and a builder that put its model first
    // would be caught.
    w.createObject("DeathEffect", owner);
    GameObject* model = c.build(w, owner);
    EXPECT_EQ(model->name(), "Model");
    EXPECT_EQ(owner->child(0)->name(), "DeathEffect") << "the first child stays the owner's";
    for (const char* p : c.parts) EXPECT_TRUE(model->find(p)) << p;
    EXPECT_LT(checkMeshes(*model), 3000u);

    // The animator sits on the owner and not on the model, so the clips have to reach the parts
    // from one level higher.
    auto* anim = animate(owner, c.controller());
    auto snapshot = [&] {
        // The model's own rotation comes first in the list, because a state may turn the whole
        // body and leave the parts alone.
        std::vector<Quat> q{model->transform().localRotation()};
        for (const char* p : c.parts) q.push_back(model->find(p)->transform().localRotation());
        return q;
    };
    auto before = snapshot();
    for (const char* s : c.states) {
        SCOPED_TRACE(s);
        anim->play(s);
        // Long enough for a visible change, yet short enough that a state which ends by itself
        // must still be current at the check below.
        run(w, 0.3);
        EXPECT_EQ(anim->state(), s);
        auto now = snapshot();
        float moved = 0.0f;
        // Keeps the largest change of any single part, so one part that turned by more than a
        // degree is enough and the others may hold still.
        for (std::size_t i = 0; i < now.size(); ++i) moved = std::max(moved, angleBetween(before[i], now[i]));
        EXPECT_GT(moved, 1.0f);
        before = now;
    }
}

// Order within a state list sets the comparisons. For EnemyShark, AttackUp is measured against the
// pose as built, death against AttackUp, and Swim against death, so two neighbours with similar
// poses would fail.
INSTANTIATE_TEST_SUITE_P(ModelsTest, CreatureModel,
                         ::testing::Values(Creature{"EnemyShark",
                                                    buildEnemySharkModel,
                                                    makeEnemySharkAnimator,
                                                    {"Tail", "Jaw"},
                                                    {"AttackUp", "death", "Swim"}},
                                           Creature{"EnemyRobot",
                                                    buildEnemyRobotModel,
                                                    makeEnemyRobotAnimator,
                                                    {"LeftArm", "RightArm", "LeftLeg", "RightLeg"},
                                                    {"shoot", "death", "walk"}},
                                           Creature{"SeaMonster",
                                                    buildSeaMonsterModel,
                                                    makeSeaMonsterAnimator,
                                                    {"Mouth", "Tentacle0", "Tentacle3", "Tentacle5"},
                                                    {"shoot", "idle"}},
                                           Creature{"ChasingShark",
                                                    buildChasingSharkModel,
                                                    makeChasingSharkAnimator,
                                                    {"Tail", "Jaw"},
                                                    {"Hit", "Swim"}}),
                         [](const ::testing::TestParamInfo<Creature>& info) {
                             return std::string(info.param.name);
                         });

TEST(ModelsTest, SharkDeathTurnsItBellyUp) {
    World w;
    GameObject* shark = w.createObject("Shark");
    GameObject* model = buildEnemySharkModel(w, shark);
    auto* anim = animate(shark, makeEnemySharkAnimator());
    anim->play("death");
    run(w, 2.0);
    // Up points down to within about 25 degrees, which leaves room for a body that does not settle
    // exactly on its back.
    EXPECT_LT(model->transform().up().y, -0.9f);
}

TEST(ModelsTest, MonsterTakesTheStrongestRaisedParameterAndLetsShootFinish) {
    World w;
    GameObject* monster = w.createObject("Monster");
    buildSeaMonsterModel(w, monster);
    auto* anim = animate(monster, makeSeaMonsterAnimator());
    // None of the parameters is lowered again, so by the end swim, attack and death are all raised
    // together and the state shows which one wins.
    anim->setBool("swim", true);
    w.runFrame(kFrame);
    EXPECT_EQ(anim->state(), "swim");
    anim->setBool("attack", true);
    w.runFrame(kFrame);
    EXPECT_EQ(anim->state(), "attack");
    anim->play("shoot");
    // Attack stays raised while shoot plays. Shoot must outlast 0.3 s in spite of that, and must
    // have handed back to attack by 0.7 s.
    run(w, 0.3);
    EXPECT_EQ(anim->state(), "shoot");
    run(w, 0.4);
    EXPECT_EQ(anim->state(), "attack");
    anim->setBool("death", true);
    w.runFrame(kFrame);
    EXPECT_EQ(anim->state(), "death");
}

TEST(ModelsTest, ChasingSharkBitesOnTriggersAndStaysDeadUntilRebirth) {
    World w;
    GameObject* shark = w.createObject("Chaser");
    GameObject* model = buildChasingSharkModel(w, shark);
    auto* anim = animate(shark, makeChasingSharkAnimator());
    anim->setFloat("Forward", 2.0f);
    anim->setFloat("Turn", 1.0f);
    run(w, 0.2);
    // The right axis dips below the horizon when the body rolls to that side; -0.2 is a roll of
    // about 12 degrees.
    EXPECT_LT(model->transform().right().y, -0.2f) << "a hard turn banks it";
    const Quat jawClosed = model->find("Jaw")->transform().localRotation();

    anim->setTrigger("BiteLeft");
    // The bite is still playing after 0.2 s and has ended by 0.6 s, returning to Swim with no
    // further trigger.
    run(w, 0.2);
    EXPECT_EQ(anim->state(), "BiteLeft");
    EXPECT_GT(angleBetween(jawClosed, model->find("Jaw")->transform().localRotation()), 20.0f);
    run(w, 0.4);
    EXPECT_EQ(anim->state(), "Swim");

    anim->setTrigger("Death");
    run(w, 0.1);
    // A bite asked for during Death must not interrupt it. Nor may it surface on rebirth, since
    // Swim is expected one frame after that trigger.
    anim->setTrigger("Bite");
    run(w, 2.0);
    EXPECT_EQ(anim->state(), "Death");
    EXPECT_LT(model->transform().up().y, -0.9f);
    anim->setTrigger("Rebirth");
    w.runFrame(kFrame);
    EXPECT_EQ(anim->state(), "Swim");
}

TEST(ModelsTest, DiverIsTaggedSolidAndKicks) {
    World w;
    GameObject* diver = buildScubaDiver(w);
    EXPECT_EQ(diver->tag(), "ScubaDiver");
    EXPECT_TRUE(diver->getComponent<CapsuleCollider>());
    // Read before the first frame, so the builder must hand over a diver whose animator has
    // already entered Swim.
    EXPECT_EQ(diver->getComponent<Animator>()->state(), "Swim");
    const Quat a = diver->find("Model/LeftLeg")->transform().localRotation();
    run(w, 0.3);
    EXPECT_GT(angleBetween(a, diver->find("Model/LeftLeg")->transform().localRotation()), 5.0f);
}

// ---------------------------------------------------------------- mesh soundness

// A surface that is closed and wound outward: every edge is crossed once each way (by position,
// so faceted and merged pieces count), every face turns the way its vertex normals say, and the
// enclosed volume is positive. Returns a description of the first fault, or "".
std::string soundness(const Mesh& m) {
    using Key = std::tuple<long, long, long>;
    // Rounds positions to a grid of 0.0001, so vertices that share a place but differ in normal or
    // colour get one key: 0.3 and 0.30001 both become 3000.
    auto key = [](Vec3 p) {
        return Key{std::lround(p.x * 1e4f), std::lround(p.y * 1e4f), std::lround(p.z * 1e4f)};
    };
    // Counts directed edges: A to B and B to A are separate entries.
    std::map<std::pair<Key, Key>, int> edges;
    double volume = 0.0;
    // Writing the bound as i + 2 < size avoids the unsigned wrap that size - 2 would give on an
    // empty mesh. Such a mesh skips both loops and is reported as enclosing no volume.
    for (std::size_t i = 0; i + 2 < m.indices.size(); i += 3) {
        const Vertex* v[3] = {&m.vertices[m.indices[i]], &m.vertices[m.indices[i + 1]],
                              &m.vertices[m.indices[i + 2]]};
        // The winding of the three corners sets the direction of this vector, which for a
        // counter-clockwise face points at the viewer.
        const Vec3 n = glm::cross(v[1]->position - v[0]->position, v[2]->position - v[0]->position);
        // Adds the signed volume of the tetrahedron between the triangle and the origin. Corners
        // (1,0,0), (0,1,0), (0,0,1) give +1/6, and the reverse order gives -1/6. Over a closed
        // surface the parts outside the solid cancel.
        volume += glm::dot(v[0]->position, glm::cross(v[1]->position, v[2]->position)) / 6.0;
        const Key k[3] = {key(v[0]->position), key(v[1]->position), key(v[2]->position)};
        // Such a triangle has next to no area, hence no dependable direction to hold against its
        // normals, and it would enter an edge running from a point to itself.
        if (k[0] == k[1] || k[1] == k[2] || k[0] == k[2]) continue;  // collapsed at a pole or tip
        for (int c = 0; c < 3; ++c) {
            // Each corner is tested on its own, so smooth shading may tilt normals away from the
            // face as long as none passes 90 degrees.
            if (glm::dot(n, v[c]->normal) < 0.0f)
                return "triangle " + std::to_string(i / 3) + " faces against its normals";
            ++edges[{k[c], k[(c + 1) % 3]}];
        }
    }
    for (const auto& [edge, count] : edges) {
        // Neighbouring triangles run along their shared edge in opposite directions. A hole leaves
        // an edge with no reverse, and a flipped triangle leaves one counted twice one way. Counts
        // are compared with each other and not with 1, because merged pieces may touch along the
        // same edge and give 2 and 2.
        auto back = edges.find({edge.second, edge.first});
        if (back == edges.end() || back->second != count) return "an open or twisted edge";
    }
    // A mesh turned wholly inside out still pairs up all its edges, and its normals may be flipped
    // along with it, so the sign of the volume is what gives it away.
    if (volume <= 0.0) return "it encloses no volume (faces turned inward)";
    return "";
}

struct LoftCase {
    const char* name;
    // Stations may run towards either end of z, and both directions appear in the table. At least
    // one is needed, as the test reads the first.
    std::vector<kit::Station> stations;
};

class LoftShape : public ::testing::TestWithParam<LoftCase> {};

TEST_P(LoftShape, IsClosedAndWoundOutwardWithinItsStations) {
    const std::vector<kit::Station>& st = GetParam().stations;
    const Mesh m = kit::loft(st, 12, Vec4(0.2f, 0.3f, 0.4f, 1.0f), Vec4(0.9f, 0.9f, 0.9f, 1.0f));
    EXPECT_EQ(soundness(m), "");
    // Searches for both ends, because the first station can be the one with the largest z.
    float zMin = st.front().z, zMax = st.front().z, width = 0.0f;
    for (const kit::Station& s : st) {
        zMin = std::min(zMin, s.z);
        zMax = std::max(zMax, s.z);
        width = std::max(width, s.halfWidth);
    }
    EXPECT_NEAR(m.bounds.min.z, zMin, 1e-4f);
    EXPECT_NEAR(m.bounds.max.z, zMax, 1e-4f);
    EXPECT_NEAR(m.bounds.max.x, width, 1e-3f);
    // Countershaded: the top of the widest station is the back's colour, its underside the belly's.
    Vertex top = m.vertices.front(), bottom = m.vertices.front();
    for (const Vertex& v : m.vertices) {
        if (v.position.y > top.position.y) top = v;
        if (v.position.y < bottom.position.y) bottom = v;
    }
    EXPECT_LT(top.color.r, bottom.color.r);
}

INSTANTIATE_TEST_SUITE_P(
    ModelKit, LoftShape,
    ::testing::Values(
        LoftCase{"PointedBothEndsBackToFront",
                 {{1.0f, 0.0f, 0.0f, 0.0f}, {0.5f, 0.1f, 0.4f, 0.3f}, {-1.0f, 0.0f, 0.0f, 0.0f}}},
        LoftCase{"PointedBothEndsFrontToBack",
                 {{-1.0f, 0.0f, 0.0f, 0.0f}, {0.2f, 0.0f, 0.5f, 0.5f}, {1.0f, 0.0f, 0.0f, 0.0f}}},
        LoftCase{"OpenEndsGetCaps", {{0.0f, 0.0f, 0.3f, 0.2f}, {1.0f, 0.2f, 0.2f, 0.1f}}},
        LoftCase{"SquaredSections",
                 {{-2.0f, 0.5f, 0.9f, 0.3f, 4.0f},
                  {0.0f, 0.5f, 1.0f, 0.4f, 4.0f},
                  {2.0f, 0.4f, 0.8f, 0.2f, 4.0f}}}),
    [](const ::testing::TestParamInfo<LoftCase>& info) { return std::string(info.param.name); });

TEST(ModelKitTest, FinsAndBlocksAreClosedSolids) {
    // This outline runs counter-clockwise and leans backwards at the tip, so the solid is checked
    // on a shape that is neither a triangle nor symmetric.
    EXPECT_EQ(soundness(kit::fin({{0.3f, 0.0f}, {0.0f, 0.8f}, {-0.3f, 0.9f}, {-0.2f, 0.2f}}, 0.1f)), "");
    EXPECT_EQ(soundness(*kit::block()), "");
    EXPECT_EQ(soundness(*kit::bead()), "");
    EXPECT_EQ(kit::fin({{0.0f, 0.0f}, {1.0f, 0.0f}}, 0.1f).triangleCount(), 0u) << "two points make no fin";
}

struct ModelCase {
    const char* name;
    std::function<GameObject*(World&)> build;
    // An upper limit and not an exact count, so a model may be merged into fewer meshes without
    // touching the table.
    std::size_t draws;  // meshes drawn for it: software rendering pays for every one
};

class EveryModel : public ::testing::TestWithParam<ModelCase> {};

TEST_P(EveryModel, IsMadeOfClosedOutwardPiecesInAFewDraws) {
    World w;
    GameObject* root = GetParam().build(w);
    std::size_t draws = 0;
    std::function<void(const GameObject&)> visit = [&](const GameObject& o) {
        // An inactive object's own mesh is neither counted nor checked, but the walk still goes on
        // to its children.
        if (auto* r = o.getComponent<MeshRenderer>(); r && r->mesh && o.activeSelf()) {
            ++draws;
            EXPECT_EQ(soundness(*r->mesh), "") << o.path();
        }
        for (std::size_t i = 0; i < o.childCount(); ++i) visit(*o.child(i));
    };
    visit(*root);
    EXPECT_LE(draws, GetParam().draws);
}

// Adapts builders that attach to an owner to the one-argument form the table needs. It returns the
// owner, from which the walk reaches the model as a descendant.
GameObject* owned(World& w, GameObject* (*build)(World&, GameObject*)) {
    GameObject* owner = w.createObject("Enemy");
    build(w, owner);
    return owner;
}

// The limits leave little slack. A car draws its body and four wheels, which already makes 5, so
// any further detail has to be merged into one of those meshes.
INSTANTIATE_TEST_SUITE_P(
    ModelsTest, EveryModel,
    ::testing::Values(
        ModelCase{"PatrolVan", [](World& w) { return buildCar(w, 0); }, 5},
        ModelCase{"SportsCar", [](World& w) { return buildCar(w, 1); }, 5},
        ModelCase{"Jeep", [](World& w) { return buildCar(w, 2); }, 5},
        ModelCase{"Truck", [](World& w) { return buildCar(w, 3); }, 5},
        ModelCase{"HoverCar", [](World& w) { return buildCar(w, 4); }, 5},
        ModelCase{"Robot", [](World& w) { return buildRobot(w); }, 5},
        ModelCase{"Transformation", [](World& w) { return buildTransformationModel(w, 0); }, 11},
        ModelCase{"EnemyShark", [](World& w) { return owned(w, buildEnemySharkModel); }, 3},
        ModelCase{"ChasingShark", [](World& w) { return owned(w, buildChasingSharkModel); }, 3},
        ModelCase{"EnemyRobot", [](World& w) { return owned(w, buildEnemyRobotModel); }, 5},
        ModelCase{"SeaMonster", [](World& w) { return owned(w, buildSeaMonsterModel); }, 8},
        ModelCase{"Diver", [](World& w) { return buildScubaDiver(w); }, 3 + 6}),  // and its bubbles
    [](const ::testing::TestParamInfo<ModelCase>& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------- scenery

enum class Solid { None, Static, Kinematic, Trigger };

struct SceneryCase {
    SceneryKind kind;
    std::string tag;
    Solid solid;
};

class SceneryModel : public ::testing::TestWithParam<SceneryCase> {};

// Sorts an object by its first collider. A trigger is recognised before any body is looked at, and
// a collider without a body counts as Static. A body that is not kinematic yields None, so a piece
// left free to fall does not pass for a solid one.
Solid solidity(const GameObject& o) {
    auto colliders = o.getComponents<Collider>();
    if (colliders.empty()) return Solid::None;
    if (colliders.front()->isTrigger) return Solid::Trigger;
    if (auto* body = o.getComponent<Rigidbody>()) return body->isKinematic() ? Solid::Kinematic : Solid::None;
    return Solid::Static;
}

TEST_P(SceneryModel, StandsOnTheSeabedWithItsTagAndColliders) {
    const SceneryCase& c = GetParam();
    World w;
    LevelTerrain shape;
    shape.seed = 3;
    shape.size = 200.0f;
    shape.amplitude = 5.0f;
    const Terrain terrain(shape);
    SceneryItem item;
    item.kind = c.kind;
    // The y given here is 0 while the check below expects the terrain's height at (12, -20), so
    // the builder must take the height from the terrain and not from the item.
    item.position = Vec3(12.0f, 0.0f, -20.0f);
    item.yaw = 30.0f;
    item.length = defaultSceneryLength(c.kind);
    item.width = defaultSceneryWidth(c.kind);
    // Filled from the defaults for the kind, so the expected tag in the table tests the default as
    // well as its transfer to the object.
    item.tag = std::string(defaultSceneryTag(c.kind));
    GameObject* o = buildScenery(w, item, terrain, nullptr);
    EXPECT_EQ(o->tag(), c.tag);
    EXPECT_EQ(solidity(*o), c.solid);
    EXPECT_NEAR(o->transform().position().y, terrain.terrainHeight(12.0f, -20.0f), 1e-4f);
    EXPECT_NEAR(o->transform().eulerAngles().y, 30.0f, 1e-3f);
    EXPECT_LT(checkMeshes(*o), 4000u);
    run(w, 0.5);  // animated scenery keeps working
    EXPECT_TRUE(finite(o->transform().position()));
}

INSTANTIATE_TEST_SUITE_P(ModelsTest, SceneryModel,
                         ::testing::Values(SceneryCase{SceneryKind::Rock, "", Solid::Static},
                                           SceneryCase{SceneryKind::Wreck, "", Solid::Static},
                                           SceneryCase{SceneryKind::Road, "Street", Solid::Static},
                                           SceneryCase{SceneryKind::Lamp, "Lights", Solid::Kinematic},
                                           SceneryCase{SceneryKind::Kelp, "", Solid::None},
                                           SceneryCase{SceneryKind::Coral, "", Solid::None},
                                           SceneryCase{SceneryKind::Digger, "digger", Solid::Static},
                                           SceneryCase{SceneryKind::TrafficCar, "Traffic", Solid::Kinematic},
                                           SceneryCase{SceneryKind::Water, "Water", Solid::Trigger},
                                           SceneryCase{SceneryKind::Grass, "Grass", Solid::Static}),
                         [](const ::testing::TestParamInfo<SceneryCase>& info) {
                             return std::string(sceneryKindName(info.param.kind));
                         });

TEST(ModelsTest, AKnockedLampFallsWhileAStandingOneStays) {
    World w;
    GameObject* standing = buildLampPost(w, nullptr);
    GameObject* knocked = buildLampPost(w, nullptr);
    // Ten units apart, the falling post stays clear of the standing one.
    knocked->transform().setPosition(Vec3(10.0f, 0.0f, 0.0f));
    ASSERT_TRUE(standing->find("Arm/Lamp")->getComponent<Light>());
    run(w, 0.1);
    // Both posts start kinematic, which holds them in place. Once released, this one is moved by
    // gravity, and with no ground in this World it drops below zero; at 9.81 it would fall about
    // 1.2 units in half a second.
    knocked->getComponent<Rigidbody>()->setKinematic(false);
    run(w, 0.5);
    EXPECT_FLOAT_EQ(standing->transform().position().y, 0.0f);
    EXPECT_LT(knocked->transform().position().y, -0.5f);
}

TEST(ModelsTest, BubblesRiseAndStartAgainAtTheBottom) {
    World w;
    GameObject* column = buildBubbles(w, nullptr, 8, 5.0f, 3);
    run(w, 0.1);
    std::vector<float> start;
    for (std::size_t i = 0; i < column->childCount(); ++i)
        start.push_back(column->child(i)->transform().localPosition().y);
    int rose = 0;
    // Ten seconds of frames, with the range checked after every one, so a bubble that passes the
    // top must be back inside 0 to 5 before the frame ends.
    for (int f = 0; f < 600; ++f) {
        w.runFrame(kFrame);
        for (std::size_t i = 0; i < column->childCount(); ++i) {
            const float y = column->child(i)->transform().localPosition().y;
            ASSERT_GE(y, 0.0f);
            ASSERT_LE(y, 5.0f);
        }
    }
    // Adds one for each bubble whose height differs from its start, up or down, since one that has
    // begun again may now be lower than it was.
    for (std::size_t i = 0; i < column->childCount(); ++i)
        rose += column->child(i)->transform().localPosition().y != start[i];
    EXPECT_EQ(rose, 8);
}

TEST(ModelsTest, TheMoodSetsExponentialFogAndCaustics) {
    LevelMood mood;
    mood.fogColour = Vec3(0.02f, 0.1f, 0.2f);
    mood.fogDensity = 0.02f;
    RenderSettings s;
    // Switched off first, so that finding it on afterwards can be put down to applyUnderwaterLook.
    s.caustics = false;
    applyUnderwaterLook(mood, s);
    EXPECT_EQ(s.fogMode, FogMode::Exponential);
    EXPECT_EQ(s.fogColor, mood.fogColour);
    EXPECT_FLOAT_EQ(s.fogDensity, 0.02f);
    EXPECT_TRUE(s.caustics);
    EXPECT_LT(s.deepColor.b, s.surfaceColor.b);
}

// Every shipped level builds, with every item in place, within a budget that software
// rendering keeps at frame rate.
TEST(ModelsTest, EveryShippedLevelBuildsWithinItsTriangleBudget) {
    std::string error;
    auto levels = loadAllLevels(&error);
    // Fatal, as the loop dereferences the result; the loader's own message is printed with the
    // failure.
    ASSERT_TRUE(levels) << error;
    for (const LevelData& level : *levels) {
        // Adds the level's file name to any failure inside the loop, including those raised within
        // checkMeshes.
        SCOPED_TRACE(levelFileName(level.level));
        World w;
        const Terrain terrain = Terrain::forLevel(level);
        LevelScenery s = buildLevelScenery(w, level, terrain);
        ASSERT_EQ(s.items.size(), level.scenery.size());
        EXPECT_EQ(s.root->child(0), s.seabed);
        EXPECT_LT(checkMeshes(*s.root), 60000u);
        int renderers = 0;
        // Counts over the whole World and not just below the scenery root, adding 1 for each
        // object that has a renderer.
        w.forEachObject([&](GameObject& o) { renderers += o.getComponent<MeshRenderer>() != nullptr; });
        EXPECT_LT(renderers, 300) << "each a draw call";
        run(w, 0.1);
    }
}

}  // namespace
}  // namespace ts
