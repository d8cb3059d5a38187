// The scenery of the levels, the light from the surface, and putting a level's items in place.
#include <algorithm>
#include <cmath>
#include <string>

#include "cameras/LookAtOnePlayer.h"
#include "content/FishSchool.h"
#include "content/LightShafts.h"
#include "content/MarineSnow.h"
#include "content/ModelKit.h"
#include "content/Models.h"
#include "content/RisingBubbles.h"
#include "content/Terrain.h"
#include "platform/core/World.h"
#include "platform/maths/Maths.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSettings.h"

namespace ts {

using kit::ball;
using kit::cube;
using kit::disc;
using kit::piece;
using kit::rod;
using kit::spike;

namespace {

const Vec4 kRust{0.45f, 0.24f, 0.14f, 1.0f};
const Vec4 kRustDark{0.28f, 0.16f, 0.12f, 1.0f};
const Vec4 kAlgae{0.3f, 0.42f, 0.25f, 1.0f};
const Vec4 kAsphalt{0.2f, 0.21f, 0.23f, 1.0f};
const Vec4 kPaint{0.92f, 0.9f, 0.75f, 1.0f};
const Vec4 kKerb{0.55f, 0.55f, 0.52f, 1.0f};
const Vec4 kPole{0.35f, 0.38f, 0.4f, 1.0f};
const Vec4 kDiggerYellow{0.92f, 0.68f, 0.12f, 1.0f};
const Vec4 kTrack{0.12f, 0.12f, 0.13f, 1.0f};
const Vec4 kGlassDark{0.1f, 0.16f, 0.2f, 1.0f};

// Adds one box in the object's own space. It may be called more than once on the same object, as
// the wreck and the digger do, to build a rough shape out of several boxes.
void staticBox(GameObject* o, Vec3 centre, Vec3 size) {
    kit::add<BoxCollider>(o, [&](BoxCollider& b) {
        b.center = centre;
        b.size = size;
    });
}

// For objects moved by code rather than by forces: the mass is recorded, but a kinematic body does
// not answer to gravity or pushes. Used for the lamp post and the car; the rest of the scenery has
// colliders only.
Rigidbody* kinematicBody(GameObject* o, float mass) {
    auto* body = o->addComponent<Rigidbody>();
    body->setMass(mass);
    body->setKinematic(true);
    return body;
}

// ---------------------------------------------------------------- rock

Mesh rockMesh(unsigned variant) {
    // Builds a rock about one unit across: a coarse sphere is stretched, bumped vertex by vertex,
    // flattened below, then faceted and coloured. The same variant always gives the same rock.
    Mesh m = Mesh::sphere(0.5f, 9, 6);
    // With unit running from 0 to 1, the rock is 1 to 1.5 times as wide, 1 to 1.4 times as deep
    // and only 0.6 to 0.95 times as high, so it comes out squat rather than tall.
    const Vec3 stretch(1.0f + 0.5f * kit::unit(variant, 1), 0.6f + 0.35f * kit::unit(variant, 2),
                       1.0f + 0.4f * kit::unit(variant, 3));
    for (Vertex& v : m.vertices) {
        // Keyed on the rounded position so the seam's twin vertices move together.
        const Vec3 q = glm::round(v.position * 64.0f);
        // Through a 64-bit integer: a negative float has no unsigned value of its own.
        auto bits = [](float f) { return static_cast<std::uint32_t>(static_cast<std::int64_t>(f)); };
        // The rounded coordinates run from -32 to 32, so a product can reach about 2.7 billion,
        // past the signed 32-bit range. For q.x = -32 it is about -2.36 billion, which wraps to
        // about 1.93 billion. The three products are mixed into one key per place on the sphere.
        const std::uint32_t key =
            kit::hash(bits(q.x * 73856093.0f) ^ bits(q.y * 19349663.0f) ^ bits(q.z * 83492791.0f));
        // The bump lies between 0.75 and 1.2. The variant takes part as well as the key, so the
        // same vertex is pushed differently from rock to rock.
        const float bump = 0.75f + 0.45f * kit::unit(variant, key);
        v.position *= stretch * bump;
        v.position.y = std::max(v.position.y, -0.15f);  // flat underside, sunk into the sand
    }
    // Must come before the colouring, which reads the normals: the loop above moved the positions
    // but left the normals of the round sphere as they were.
    Mesh f = kit::facet(m);
    const Vec3 base = glm::mix(Vec3(0.38f, 0.36f, 0.34f), Vec3(0.42f, 0.34f, 0.28f), kit::unit(variant, 4));
    for (Vertex& v : f.vertices) {
        // Darker towards the sand, lighter towards the top: the flat underside at y = -0.15 gets
        // 0.75 + 0.5 * 0.15 = 0.825, while y = 0.2 gets the base colour unchanged at 1.0.
        const float shade = 0.75f + 0.5f * std::clamp(v.position.y + 0.3f, 0.0f, 1.0f);
        // Algae settles on what faces up. A level top takes 60 % of the algae colour, a vertical
        // side or an overhang none.
        const float mossy = std::clamp(v.normal.y, 0.0f, 1.0f);
        Vec3 c = glm::mix(base * shade, Vec3(kAlgae) * shade, mossy * 0.6f);
        v.color = Vec4(c, 1.0f);
    }
    f.recalculateBounds();
    return f;
}

// ---------------------------------------------------------------- kelp

constexpr int kKelpSegments = 4;
// How far the tops sway, as a share of the clump's height.
constexpr float kKelpSwayShare = 0.12f;

}  // namespace

GameObject* buildRock(World& world, GameObject* parent, float scale, unsigned variant) {
    GameObject* rock = world.createObject("Rock", parent);
    // The mesh is about one unit across, so this sets the real size. At scale 1 the underside, at
    // -0.15 in the mesh, lies 0.6 below the object's origin, and the collider's radius of 0.7
    // becomes 2.8.
    const float size = 4.0f;
    // The material is plain white because the colours are already in the vertices written by
    // rockMesh.
    rock->addComponent<MeshRenderer>(share(rockMesh(variant)), Material::colored(Vec4(1.0f)));
    rock->transform().setLocalScale(Vec3(size * scale));
    kit::add<SphereCollider>(rock, [](SphereCollider& c) {
        c.center = Vec3(0.0f, 0.1f, 0.0f);
        c.radius = 0.7f;  // scaled with the object
    });
    return rock;
}

GameObject* buildWreck(World& world, GameObject* parent, float scale, unsigned variant) {
    GameObject* wreck = world.createObject("Wreck", parent);
    wreck->transform().setLocalScale(Vec3(scale));
    // A tilt of 14 to 24 degrees about the long axis. Hull, deck and upper works take the same
    // angle so that they lean as one ship; the two rods add their own offset to it.
    const float list = 14.0f + 10.0f * kit::unit(variant, 1);
    const Vec4 hull = glm::mix(kRust, Vec4(0.25f, 0.3f, 0.35f, 1.0f), kit::unit(variant, 2));
    kit::skin(
        wreck,
        {piece(cube(), hull, Vec3(0.0f, 1.6f, 0.0f), Vec3(0.0f, 0.0f, list), Vec3(4.6f, 3.0f, 13.0f)),
         piece(spike(), hull, Vec3(0.0f, 1.6f, 6.5f), Vec3(90.0f, 0.0f, list), Vec3(4.6f, 3.0f, 3.0f)),
         piece(cube(), kRustDark, Vec3(0.3f, 3.2f, 0.0f), Vec3(0.0f, 0.0f, list), Vec3(4.4f, 0.2f, 12.6f)),
         piece(cube(), kRust, Vec3(0.8f, 4.6f, -2.5f), Vec3(0.0f, 0.0f, list), Vec3(2.6f, 2.4f, 3.0f)),
         piece(cube(), kGlassDark, Vec3(0.9f, 5.0f, -0.98f), Vec3(0.0f, 0.0f, list), Vec3(2.2f, 0.6f, 0.06f)),
         piece(rod(), kRustDark, Vec3(1.4f, 6.0f, 2.5f), Vec3(0.0f, 0.0f, list + 8.0f),
               Vec3(0.3f, 5.0f, 0.3f)),
         piece(rod(), kRustDark, Vec3(2.1f, 7.0f, 2.5f), Vec3(0.0f, 0.0f, list + 90.0f),
               Vec3(0.18f, 2.6f, 0.18f)),
         piece(cube(), kAlgae, Vec3(-1.2f, 0.5f, -3.0f), Vec3(0.0f, 0.0f, list), Vec3(2.5f, 1.2f, 4.0f)),
         piece(ball(), Vec4(0.04f, 0.05f, 0.06f, 1.0f), Vec3(2.1f, 1.4f, 2.0f), Vec3(0.0f),
               Vec3(0.5f, 1.6f, 1.8f)),
         piece(cube(), kRust, Vec3(-3.5f, 0.3f, -5.0f), Vec3(20.0f, 35.0f, 60.0f), Vec3(1.8f, 0.15f, 2.5f))});
    // The two boxes stand upright whatever the tilt, so the shape to collide with is the same for
    // every variant: one for hull and bow together, one for the block on deck.
    staticBox(wreck, Vec3(0.2f, 1.7f, 0.5f), Vec3(4.8f, 3.4f, 15.0f));
    staticBox(wreck, Vec3(0.8f, 4.6f, -2.5f), Vec3(2.6f, 2.4f, 3.0f));
    // A child of the wreck, so it scales and turns with it. The column starts at 5.8, the height
    // of the upper block's top before tilting: 4.6 plus half of 2.4.
    GameObject* bubbles = buildBubbles(world, wreck, 10, 14.0f, variant + 11);
    bubbles->transform().setLocalPosition(Vec3(0.8f, 5.8f, -2.5f));
    return wreck;
}

GameObject* buildRoadSegment(World& world, GameObject* parent, float length, float width) {
    GameObject* road = world.createObject("Road", parent);
    road->setTag("Street");
    // The asphalt's top is at y = 0.05. The paint is centred at 0.055 and 0.02 thick, so it shows
    // 0.015 above the asphalt instead of sharing a plane with it and flickering.
    std::vector<MeshPart> p{
        piece(cube(), kAsphalt, Vec3(0.0f, -0.05f, 0.0f), Vec3(0.0f), Vec3(width, 0.2f, length))};
    for (float side : {-1.0f, 1.0f}) {
        // The kerb is 0.4 wide and centred 0.2 outside the asphalt, so its inner face meets the
        // asphalt's edge. Both kerbs together add the 0.8 that the collider below allows for.
        p.push_back(piece(cube(), kKerb, Vec3(side * (width * 0.5f + 0.2f), 0.0f, 0.0f), Vec3(0.0f),
                          Vec3(0.4f, 0.3f, length)));
        p.push_back(piece(cube(), kPaint, Vec3(side * (width * 0.5f - 0.35f), 0.055f, 0.0f), Vec3(0.0f),
                          Vec3(0.15f, 0.02f, length)));
    }
    // About one dash every 6 units. The minimum of one keeps the division below valid on a road
    // shorter than that.
    const int dashes = std::max(1, static_cast<int>(length / 6.0f));
    for (int i = 0; i < dashes; ++i) {
        // Puts each dash in the middle of its equal share of the road. A length of 20 gives 3
        // dashes 6.67 apart, at z = -6.67, 0 and 6.67, so the gaps at both ends match.
        const float z =
            -length * 0.5f + (static_cast<float>(i) + 0.5f) * (length / static_cast<float>(dashes));
        p.push_back(piece(cube(), kPaint, Vec3(0.0f, 0.055f, z), Vec3(0.0f), Vec3(0.2f, 0.02f, 2.5f)));
    }
    kit::skin(road, p);
    // The box's top is at y = 0.05, level with the asphalt. The kerbs rise 0.1 above it, so they
    // are seen but do not form a step to bump into.
    staticBox(road, Vec3(0.0f, -0.1f, 0.0f), Vec3(width + 0.8f, 0.3f, length));
    return road;
}

GameObject* buildLampPost(World& world, GameObject* parent, float scale) {
    GameObject* lamp = world.createObject("LampPost", parent);
    lamp->setTag("Lights");
    lamp->transform().setLocalScale(Vec3(scale));
    kit::skin(lamp, {piece(rod(), kPole, Vec3(0.0f, 0.2f, 0.0f), Vec3(0.0f), Vec3(0.6f, 0.4f, 0.6f)),
                     piece(rod(), kPole, Vec3(0.0f, 3.2f, 0.0f), Vec3(0.0f), Vec3(0.22f, 6.0f, 0.22f))});
    // The arm swings round the pole to keep its lamp on the player, as a watch light would.
    GameObject* arm = kit::part(
        world, "Arm", lamp, Vec3(0.0f),
        {piece(rod(), kPole, Vec3(0.0f, 6.1f, 0.7f), Vec3(90.0f, 0.0f, 0.0f), Vec3(0.14f, 1.5f, 0.14f)),
         piece(cube(), kPole, Vec3(0.0f, 6.05f, 1.45f), Vec3(0.0f), Vec3(0.6f, 0.2f, 0.9f))});
    // The arm's origin is on the pole's axis and its pieces are offset from there, so turning the
    // arm carries the lamp round the pole on a circle of radius 1.45. With the origin at the lamp
    // it would spin on the spot.
    arm->addComponent<LookAtOnePlayer>();
    // A child of the arm, so that the light added to it follows the swing. The glowing plate's
    // top, at 5.94, sits just under the housing's underside at 5.95.
    GameObject* head =
        kit::part(world, "Lamp", arm, Vec3(0.0f, 5.88f, 1.45f),
                  {piece(cube(), Vec4(1.0f), Vec3(0.0f), Vec3(0.0f), Vec3(0.45f, 0.12f, 0.7f))},
                  kit::glow(Vec3(1.0f, 0.9f, 0.6f), 1.4f));
    auto* light = head->addComponent<Light>();
    light->type = LightType::Point;
    light->color = Vec3(1.0f, 0.88f, 0.6f);
    light->intensity = 1.3f;
    light->range = 14.0f;
    // Runs from the ground to 6.2 and covers the pole only; the arm and the lamp have no collider.
    kit::add<CapsuleCollider>(lamp, [](CapsuleCollider& c) {
        c.center = Vec3(0.0f, 3.1f, 0.0f);
        c.radius = 0.3f;
        c.height = 6.2f;
    });
    kinematicBody(lamp, 40.0f);
    return lamp;
}

GameObject* buildKelp(World& world, GameObject* parent, float scale, unsigned variant) {
    GameObject* kelp = world.createObject("Kelp", parent);
    kelp->transform().setLocalScale(Vec3(scale));
    // Gives 3 to 5 strands as long as unit stays below 1.
    const int strands = 3 + static_cast<int>(kit::unit(variant, 1) * 3.0f);
    std::vector<MeshPart> p;
    for (int s = 0; s < strands; ++s) {
        // Strands are spread evenly round the circle, then shifted by up to a fifth of a turn. The
        // sample numbers here and below are ten apart per property, so with this few strands no
        // two properties draw the same value.
        const float a = 6.283f * (static_cast<float>(s) / strands + 0.2f * kit::unit(variant, 10 + s));
        const float r = 0.4f + 0.5f * kit::unit(variant, 20 + s);
        const float segLen = 1.8f + 0.8f * kit::unit(variant, 30 + s);
        const Vec4 green = glm::mix(Vec4(0.22f, 0.42f, 0.14f, 1.0f), Vec4(0.45f, 0.4f, 0.12f, 1.0f),
                                    kit::unit(variant, 40 + s));
        // Each strand leans a little its own way; the current bends them all as one mesh.
        const Mat4 strand =
            kit::place(Vec3(r * std::cos(a), 0.0f, r * std::sin(a)),
                       Vec3(8.0f * (kit::unit(variant, 50 + s) - 0.5f), 360.0f * kit::unit(variant, 60 + s),
                            8.0f * (kit::unit(variant, 70 + s) - 0.5f)));
        // Segments are stacked end to end: the rod of segment k is centred half a segment above y,
        // so it ends where the next begins. Four segments of 1.8 to 2.6 make a strand 7.2 to 10.4
        // long.
        for (int k = 0; k < kKelpSegments; ++k) {
            const float y = segLen * static_cast<float>(k);
            for (MeshPart leaf : {piece(rod(), green, Vec3(0.0f, y + segLen * 0.5f, 0.0f), Vec3(0.0f),
                                        Vec3(0.09f, segLen, 0.09f)),
                                  piece(cube(), green * 1.15f, Vec3(0.22f, y + segLen * 0.6f, 0.0f),
                                        Vec3(0.0f, 0.0f, -35.0f), Vec3(0.35f, 0.9f, 0.04f)),
                                  piece(cube(), green * 1.1f, Vec3(-0.22f, y + segLen * 0.25f, 0.0f),
                                        Vec3(0.0f, 0.0f, 35.0f), Vec3(0.35f, 0.8f, 0.04f))}) {
                // The leaf is placed along an upright strand first, then carried by the strand's
                // own position and lean. The order of the product matters, and the loop takes leaf
                // by value so it can be changed.
                leaf.transform = strand * leaf.transform;
                p.push_back(leaf);
            }
        }
    }
    kit::skin(kelp, p);
    // Needs kit::skin to have run, since the renderer and the bounds of its finished mesh are read
    // here.
    auto* look = kelp->getComponent<MeshRenderer>();
    // The bounds are in unscaled units, hence the factor scale. A mesh 10 high at scale 1.5 sways
    // by 0.12 * 10 * 1.5 = 1.8.
    look->material.sway = kKelpSwayShare * look->mesh->bounds.max.y * scale;
    return kelp;
}

GameObject* buildCoral(World& world, GameObject* parent, float scale, unsigned variant) {
    GameObject* coral = world.createObject("Coral", parent);
    coral->transform().setLocalScale(Vec3(scale));
    static const Vec4 kHues[] = {{0.95f, 0.45f, 0.45f, 1.0f},
                                 {0.95f, 0.62f, 0.25f, 1.0f},
                                 {0.65f, 0.35f, 0.8f, 1.0f},
                                 {0.95f, 0.85f, 0.55f, 1.0f},
                                 {0.35f, 0.75f, 0.7f, 1.0f}};
    std::vector<MeshPart> p;
    const Vec4 brain = kHues[kit::hash(variant + 3) % 5];
    p.push_back(piece(ball(), brain, Vec3(0.6f, 0.2f, -0.3f), Vec3(0.0f), Vec3(1.3f, 0.8f, 1.1f)));
    // Gives 4 to 7 branches as long as unit stays below 1.
    const int branches = 4 + static_cast<int>(kit::unit(variant, 1) * 4.0f);
    for (int i = 0; i < branches; ++i) {
        const Vec4 hue = kHues[kit::hash(variant * 7 + i) % 5];
        const float a = 6.283f * static_cast<float>(i) / branches;
        const float lean = 15.0f + 25.0f * kit::unit(variant, 50 + i);
        const float h = 0.9f + 0.9f * kit::unit(variant, 60 + i);
        // The branches stand in a ring of radius 0.35 about x = -0.4, leaving room for the large
        // ball at x = 0.6.
        const Vec3 at(-0.4f + 0.35f * std::cos(a), 0.0f, 0.35f * std::sin(a));
        // Leans a branch away from the ring's middle by 15 to 40 degrees. At a = 0 the tilt is
        // purely -lean about z, which tips the top towards +x, the side the branch stands on.
        const Vec3 tilt(lean * std::sin(a), 0.0f, -lean * std::cos(a));
        p.push_back(piece(spike(), hue, at, tilt, Vec3(0.22f, h, 0.22f)));
        // The spike grows from its base at the given point, so its tip is found by turning an
        // upright vector of length h by the same tilt. Changing tilt or h for only one of the two
        // pieces would detach the ball.
        p.push_back(piece(ball(), hue * 1.1f, at + rotate(eulerToQuat(tilt), Vec3(0.0f, h, 0.0f)), Vec3(0.0f),
                          Vec3(0.16f)));
    }
    kit::skin(coral, p);
    return coral;
}

GameObject* buildDigger(World& world, GameObject* parent, float scale) {
    GameObject* digger = world.createObject("Digger", parent);
    digger->setTag("digger");
    digger->transform().setLocalScale(Vec3(scale));
    // Everything above the tracks is turned 12 degrees about the vertical, as if the machine had
    // stopped in mid-swing.
    kit::skin(digger, {piece(cube(), kTrack, Vec3(1.3f, 0.5f, 0.0f), Vec3(0.0f), Vec3(0.9f, 1.0f, 4.6f)),
                       piece(cube(), kTrack, Vec3(-1.3f, 0.5f, 0.0f), Vec3(0.0f), Vec3(0.9f, 1.0f, 4.6f)),
                       piece(cube(), kDiggerYellow, Vec3(0.0f, 1.4f, -0.3f), Vec3(0.0f, 12.0f, 0.0f),
                             Vec3(3.0f, 0.9f, 3.6f)),
                       piece(cube(), kDiggerYellow, Vec3(-0.6f, 2.5f, 0.2f), Vec3(0.0f, 12.0f, 0.0f),
                             Vec3(1.4f, 1.4f, 1.5f)),
                       piece(cube(), kGlassDark, Vec3(-0.45f, 2.6f, 0.95f), Vec3(0.0f, 12.0f, 0.0f),
                             Vec3(1.1f, 0.9f, 0.06f)),
                       piece(cube(), kRustDark, Vec3(0.3f, 1.6f, -2.0f), Vec3(0.0f, 12.0f, 0.0f),
                             Vec3(2.6f, 1.1f, 0.7f))});
    // The arm is its own part, resting with the bucket in the sand.
    kit::part(
        world, "Arm", digger, Vec3(0.6f, 1.9f, 0.9f),
        {piece(cube(), kDiggerYellow, Vec3(0.0f, 1.0f, 1.2f), Vec3(-40.0f, 0.0f, 0.0f),
               Vec3(0.45f, 0.5f, 3.2f)),
         piece(cube(), kDiggerYellow, Vec3(0.0f, 0.9f, 3.4f), Vec3(50.0f, 0.0f, 0.0f),
               Vec3(0.4f, 0.45f, 2.6f)),
         piece(cube(), kRustDark, Vec3(0.0f, -0.9f, 4.3f), Vec3(20.0f, 0.0f, 0.0f), Vec3(1.1f, 0.8f, 0.9f))});
    // One box for the body and one for the arm, overlapping between z = 2.2 and 2.4 so nothing
    // slips between them. Both belong to the digger itself, so they would not follow the arm if it
    // were moved.
    staticBox(digger, Vec3(0.0f, 1.4f, 0.0f), Vec3(3.6f, 2.8f, 4.8f));
    staticBox(digger, Vec3(0.6f, 1.5f, 3.6f), Vec3(1.2f, 2.6f, 2.8f));
    return digger;
}

GameObject* buildTrafficCar(World& world, GameObject* parent, float scale, unsigned variant) {
    GameObject* car = world.createObject("TrafficCar", parent);
    car->setTag("Traffic");
    car->transform().setLocalScale(Vec3(scale));
    static const Vec4 kPaints[] = {{0.7f, 0.12f, 0.12f, 1.0f},
                                   {0.15f, 0.3f, 0.6f, 1.0f},
                                   {0.85f, 0.85f, 0.82f, 1.0f},
                                   {0.25f, 0.45f, 0.3f, 1.0f},
                                   {0.55f, 0.5f, 0.45f, 1.0f}};
    // Years on the seabed dull the paint towards the sand.
    const Vec4 paint = glm::mix(kPaints[kit::hash(variant) % 5], Vec4(0.5f, 0.45f, 0.36f, 1.0f), 0.35f);
    // The dark glass is 0.02 wider than the cabin but shorter, so it emerges by 0.01 on either
    // side as side windows and stays hidden at front and back.
    std::vector<MeshPart> p{
        piece(cube(), paint, Vec3(0.0f, 0.75f, 0.0f), Vec3(0.0f), Vec3(1.9f, 0.7f, 4.3f)),
        piece(cube(), paint, Vec3(0.0f, 1.35f, -0.2f), Vec3(0.0f), Vec3(1.7f, 0.6f, 2.2f)),
        piece(cube(), kGlassDark, Vec3(0.0f, 1.35f, -0.2f), Vec3(0.0f), Vec3(1.72f, 0.45f, 2.0f)),
        piece(cube(), kAlgae, Vec3(0.3f, 1.67f, -0.4f), Vec3(0.0f), Vec3(0.9f, 0.04f, 1.1f))};
    // Wheel centres are at 0.38, half of the 0.76 diameter, so the tyres just touch y = 0.
    for (float x : {-0.85f, 0.85f})
        for (float z : {-1.35f, 1.35f})
            p.push_back(piece(disc(), Vec4(0.08f, 0.08f, 0.09f, 1.0f), Vec3(x, 0.38f, z), Vec3(0.0f),
                              Vec3(0.3f, 0.76f, 0.76f)));
    kit::skin(car, p);
    // Spans y = 0.2 to 1.7, which leaves a gap under the car so the box does not rest on the
    // ground.
    staticBox(car, Vec3(0.0f, 0.95f, 0.0f), Vec3(1.9f, 1.5f, 4.3f));
    kinematicBody(car, 900.0f);
    return car;
}

GameObject* buildWaterHole(World& world, GameObject* parent, float length, float width) {
    GameObject* hole = world.createObject("WaterHole", parent);
    hole->setTag("Water");
    kit::skin(hole, {piece(cube(), Vec4(0.03f, 0.05f, 0.08f, 1.0f), Vec3(0.0f, 0.02f, 0.0f), Vec3(0.0f),
                           Vec3(width, 0.04f, length))});
    // The surface of the sinkhole's water, a shade lighter than the sea around it.
    GameObject* surface = kit::part(
        world, "Surface", hole, Vec3(0.0f, 2.4f, 0.0f),
        {piece(cube(), Vec4(1.0f), Vec3(0.0f), Vec3(0.0f), Vec3(width + 2.0f, 0.02f, length + 2.0f))},
        kit::glow(Vec3(0.1f, 0.35f, 0.5f), 0.4f, 0.45f));
    surface->getComponent<MeshRenderer>()->castsLight = false;
    // A trigger reports what enters without stopping it. It fills the hole from the floor up to
    // 2.4, exactly where the visible surface lies, so the two heights must be changed together.
    kit::add<BoxCollider>(hole, [&](BoxCollider& c) {
        c.isTrigger = true;
        c.center = Vec3(0.0f, 1.2f, 0.0f);
        c.size = Vec3(width, 2.4f, length);
    });
    return hole;
}

GameObject* buildGrassPatch(World& world, GameObject* parent, float length, float width, unsigned variant) {
    GameObject* grass = world.createObject("Grass", parent);
    grass->setTag("Grass");
    // About one blade per 3 square units: 9 by 10 gives 31. Small patches still get 12, and above
    // roughly 340 square units the count stays at 120 to bound the mesh.
    const int blades = std::clamp(static_cast<int>(length * width * 0.35f), 12, 120);
    std::vector<MeshPart> p{piece(cube(), Vec4(0.32f, 0.42f, 0.22f, 1.0f), Vec3(0.0f, 0.01f, 0.0f),
                                  Vec3(0.0f), Vec3(width, 0.02f, length))};
    for (int i = 0; i < blades; ++i) {
        // Each blade uses three sample numbers in a row, up to 359 with 120 blades, clear of the
        // tilts from 700 and the colours from 900. A cap above 200 would make the tilts run into
        // the colours.
        const float x = (kit::unit(variant, 3 * i) - 0.5f) * width;
        const float z = (kit::unit(variant, 3 * i + 1) - 0.5f) * length;
        const float h = 0.6f + 0.9f * kit::unit(variant, 3 * i + 2);
        const Vec4 c = glm::mix(Vec4(0.25f, 0.55f, 0.2f, 1.0f), Vec4(0.5f, 0.6f, 0.22f, 1.0f),
                                kit::unit(variant, 900 + i));
        p.push_back(piece(spike(), c, Vec3(x, 0.0f, z),
                          Vec3(8.0f * (kit::unit(variant, 700 + i) - 0.5f), 0.0f, 0.0f),
                          Vec3(0.12f, h, 0.05f)));
    }
    kit::skin(grass, p);
    // The top is at y = 0, so one stands on the ground among the blades, which do not block.
    staticBox(grass, Vec3(0.0f, -0.1f, 0.0f), Vec3(width, 0.2f, length));
    return grass;
}

GameObject* buildBubbles(World& world, GameObject* parent, int count, float height, unsigned seed) {
    GameObject* column = world.createObject("Bubbles", parent);
    // Every bubble its own object to move; all of them one mesh to draw.
    Material look = kit::glow(Vec3(0.75f, 0.92f, 1.0f), 0.5f, 0.5f);
    // The renderer starts without a mesh and takes the one owned by RisingBubbles just below, so
    // both work on the same mesh.
    auto* drawn = column->addComponent<MeshRenderer>(nullptr, look);
    drawn->castsLight = false;
    auto* rise = column->addComponent<RisingBubbles>();
    drawn->mesh = rise->mesh();
    rise->height = height;
    rise->seed = seed;
    // Child objects and radii are added in step, one of each per bubble, so that index i means the
    // same bubble in both. Radii run from 0.06 to 0.16.
    for (int i = 0; i < count; ++i) {
        world.createObject("Bubble", column);
        rise->radii.push_back(0.06f + 0.1f * kit::unit(seed, i));
    }
    // Comes last because it needs the children, the radii, the height and the seed to be in place.
    rise->rebuild();
    return column;
}

GameObject* buildLightShafts(World& world, GameObject* parent, Vec3 centre, float radius, int count,
                             unsigned seed) {
    GameObject* shafts = world.createObject("LightShafts", parent);
    // Relative to the parent, whereas buildFishSchool sets a world position; the two agree while
    // the parent sits untransformed at the origin.
    shafts->transform().setLocalPosition(centre);
    Material look;
    look.color = Vec4(0.55f, 0.8f, 0.85f, 0.35f);
    look.unlit = true;
    look.additive = true;
    look.transparent = true;
    look.doubleSided = true;
    auto* r = shafts->addComponent<MeshRenderer>(nullptr, look);
    r->castsLight = false;
    auto* beams = shafts->addComponent<LightShafts>();
    for (int i = 0; i < count; ++i) {
        const float a = 6.283f * kit::unit(seed, i);
        // The square root spreads the shafts evenly over the disc. A sample of 0.25 lands at half
        // the radius, and that inner circle holds a quarter of the area; without the root they
        // would crowd the middle.
        const float d = radius * std::sqrt(kit::unit(seed, 100 + i));
        LightShafts::Beam b;
        b.base = Vec3(d * std::cos(a), 0.0f, d * std::sin(a));
        // A fixed slight lean, turned to a random heading for each beam.
        b.axis =
            rotate(eulerToQuat(Vec3(14.0f, 360.0f * kit::unit(seed, 400 + i), 6.0f)), Vec3(0.0f, 1.0f, 0.0f));
        b.width = 1.5f + 2.0f * kit::unit(seed, 200 + i);
        b.strength = 0.6f + 0.4f * kit::unit(seed, 300 + i);
        beams->beams.push_back(b);
    }
    // Runs once all beams are in the list and before the renderer is given the mesh, so there is
    // something to draw from the start.
    beams->rebuild(Vec3(0.0f, 0.0f, -1e4f));
    r->mesh = beams->mesh();
    return shafts;
}

GameObject* buildFishSchool(World& world, GameObject* parent, const Terrain& terrain, Vec3 at, int count,
                            unsigned seed) {
    GameObject* shoal = world.createObject("FishSchool", parent);
    shoal->transform().setPosition(at);
    auto* school = shoal->addComponent<FishSchool>();
    school->count = count;
    school->seed = seed;
    // Silver, blue or a warm yellow, shoal by shoal.
    static const Vec4 kScales[] = {
        {0.62f, 0.7f, 0.78f, 1.0f}, {0.35f, 0.55f, 0.8f, 1.0f}, {0.85f, 0.72f, 0.3f, 1.0f}};
    school->colour = kScales[kit::hash(seed) % 3];
    // The school keeps its own copy of the terrain, held by the function that asks for the
    // seabed's height. It therefore stays valid after the caller's terrain is gone, but does not
    // see later changes to it.
    auto ground = std::make_shared<const Terrain>(terrain);
    school->seabed = [ground](float x, float z) { return ground->terrainHeight(x, z); };
    return shoal;
}

GameObject* buildMarineSnow(World& world, GameObject* parent, unsigned seed) {
    GameObject* snow = world.createObject("MarineSnow", parent);
    snow->addComponent<MarineSnow>()->seed = seed;
    return snow;
}

GameObject* buildSurfaceLight(World& world, const LevelMood& mood, GameObject* parent) {
    GameObject* sun = world.createObject("SurfaceLight", parent);
    sun->transform().setLocalRotation(eulerToQuat(Vec3(65.0f, 30.0f, 0.0f)));
    auto* light = sun->addComponent<Light>();
    // A directional light has a heading but no place, so only the rotation is set above.
    light->type = LightType::Directional;
    light->color = mood.lightColour;
    light->intensity = mood.lightIntensity;
    return sun;
}

void applyUnderwaterLook(const LevelMood& mood, RenderSettings& settings) {
    settings.ambient = mood.ambient;
    settings.fogMode = FogMode::Exponential;
    settings.fogColor = mood.fogColour;
    settings.fogDensity = mood.fogDensity;
    // Linear bounds too, for a renderer that falls back to them: where exp fog reaches ~95 %.
    settings.fogStart = 5.0f;
    // Exponential fog lets e^-3, about 5 %, through at 3 / density: a density of 0.02 gives 150.
    // Densities under 0.0075 are held at 400, and zero takes that value directly instead of
    // dividing.
    settings.fogEnd = mood.fogDensity > 0.0f ? std::min(3.0f / mood.fogDensity, 400.0f) : 400.0f;
    settings.waterGradient = true;
    settings.deepColor = mood.fogColour * 0.3f;
    // Brighter than the fog and capped per channel: a fog blue of 0.5 would give 1.05 and is held
    // at 1. The added constant keeps a little light above even when the fog is black.
    settings.surfaceColor = glm::min(mood.fogColour * 1.8f + Vec3(0.08f, 0.15f, 0.15f), Vec3(1.0f));
    settings.caustics = true;
    settings.causticsScale = 0.08f;
    // A light intensity of 1 gives 0.35, and the upper limit is reached at 1.5.
    settings.causticsStrength = std::clamp(0.15f + 0.2f * mood.lightIntensity, 0.1f, 0.45f);
    settings.specular = 0.18f;
    settings.rim = 0.4f;
}

GameObject* buildScenery(World& world, const SceneryItem& item, const Terrain& terrain, GameObject* parent) {
    const unsigned variant =
        static_cast<unsigned>(item.line * 7919 + static_cast<int>(item.position.x * 13.0f) +
                              static_cast<int>(item.position.z * 31.0f));
    // The code after the switch uses o unconditionally, so a new kind needs its own case here.
    GameObject* o = nullptr;
    switch (item.kind) {
        case SceneryKind::Rock:
            o = buildRock(world, parent, item.scale, variant);
            break;
        case SceneryKind::Wreck:
            o = buildWreck(world, parent, item.scale, variant);
            break;
        case SceneryKind::Road:
            o = buildRoadSegment(world, parent, item.length, item.width);
            break;
        case SceneryKind::Lamp:
            o = buildLampPost(world, parent, item.scale);
            break;
        case SceneryKind::Kelp:
            o = buildKelp(world, parent, item.scale, variant);
            break;
        case SceneryKind::Coral:
            o = buildCoral(world, parent, item.scale, variant);
            break;
        case SceneryKind::Digger:
            o = buildDigger(world, parent, item.scale);
            break;
        case SceneryKind::TrafficCar:
            o = buildTrafficCar(world, parent, item.scale, variant);
            break;
        case SceneryKind::Water:
            o = buildWaterHole(world, parent, item.length, item.width);
            break;
        case SceneryKind::Grass:
            o = buildGrassPatch(world, parent, item.length, item.width, variant);
            break;
    }
    // Replaces whatever tag the builder gave, such as "Street" or "Traffic"; those last only when
    // a builder is called directly.
    o->setTag(item.tag);
    // The builders shape the object round its own origin, and only here is it put on the seabed.
    // The rotation is the yaw alone, so items stay upright on a slope.
    o->transform().setPosition(terrain.onGround(item.position));
    o->transform().setRotation(eulerToQuat(Vec3(0.0f, item.yaw, 0.0f)));
    return o;
}

LevelScenery buildLevelScenery(World& world, const LevelData& level, const Terrain& terrain,
                               GameObject* parent) {
    LevelScenery out;
    // Parent of everything made below, directly or through another object, so the scenery can be
    // handled as one tree.
    out.root = world.createObject("Scenery", parent);
    out.seabed = buildSeabed(world, terrain, out.root);
    // Items keep the order of level.scenery, so an index fits both lists. The light, shafts,
    // shoals and snow hang under the root but are not listed in items.
    for (const SceneryItem& item : level.scenery)
        out.items.push_back(buildScenery(world, item, terrain, out.root));
    buildSurfaceLight(world, level.mood, out.root);
    buildLightShafts(world, out.root, terrain.onGround(level.start.position), 45.0f, 6, level.terrain.seed);
    // Shoals here and there round the start, above the sand.
    constexpr int kShoals = 3;
    for (int i = 0; i < kShoals; ++i) {
        // Gives neighbouring shoals different seeds: a terrain seed of 7 leads to 217, 218 and
        // 219.
        const unsigned seed = level.terrain.seed * 31u + static_cast<unsigned>(i);
        // The random part is added before dividing by the number of shoals, so each keeps to its
        // own third of the circle and they cannot all gather on one side.
        const float angle = 6.283f * (static_cast<float>(i) + kit::unit(seed, 1)) / kShoals;
        const float reach = 14.0f + 22.0f * kit::unit(seed, 2);
        // Between 14 and 36 units from the start. The height is settled in the call below, 3.5 to
        // 6.5 above the ground at that spot rather than above the start, so a rise in the seabed
        // does not bury the shoal.
        const Vec3 at = level.start.position + Vec3(reach * std::cos(angle), 0.0f, reach * std::sin(angle));
        buildFishSchool(world, out.root, terrain,
                        terrain.onGround(at) + Vec3(0.0f, 3.5f + 3.0f * kit::unit(seed, 3), 0.0f),
                        10 + static_cast<int>(8.0f * kit::unit(seed, 4)), seed);
    }
    buildMarineSnow(world, out.root, level.terrain.seed);
    return out;
}

}  // namespace ts
