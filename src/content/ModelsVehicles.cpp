// The player's cars, the robot and the transformation model between them.
#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "content/ModelKit.h"
#include "content/Models.h"
#include "platform/animation/Animation.h"
#include "platform/core/World.h"
#include "platform/maths/Maths.h"
#include "platform/physics/Collider.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "vehicle/tyrerotate.h"

namespace ts {

using kit::ball;
using kit::block;
using kit::cube;
using kit::disc;
using kit::piece;
using kit::rod;
using kit::spike;

namespace {

const Vec4 kTyre{0.08f, 0.08f, 0.09f, 1.0f};
const Vec4 kHub{0.7f, 0.72f, 0.75f, 1.0f};
const Vec4 kGlass{0.12f, 0.2f, 0.28f, 1.0f};
const Vec4 kChrome{0.8f, 0.82f, 0.85f, 1.0f};
const Vec4 kDark{0.16f, 0.17f, 0.19f, 1.0f};
const Vec4 kLamp = kit::lamp(Vec3(1.0f, 0.95f, 0.75f), 2.6f);
const Vec4 kTailLamp = kit::lamp(Vec3(0.9f, 0.08f, 0.06f), 2.4f);
const Vec4 kBeacon = kit::lamp(Vec3(0.15f, 0.35f, 1.0f), 2.6f);
const Vec4 kGrille{0.1f, 0.1f, 0.11f, 1.0f};

// A smoother wheel than the shared disc: the tyre's edge shows at the size the cars are seen.
const MeshRef& tyre() {
    // The mesh is built on the first call and shared by later ones. The cylinder's axis is laid
    // along X inside the mesh itself, so a caller's scale reads as width, diameter, diameter:
    // radius 0.5 and length 1 make it one unit in each direction, and Vec3(0.35, 0.9, 0.9) gives a
    // tyre 0.35 wide and 0.9 high.
    static const MeshRef m =
        share(Mesh::merge({MeshPart{share(Mesh::cylinder(0.5f, 1.0f, 16)),
                                    kit::place(Vec3(0.0f), Vec3(0.0f, 0.0f, 90.0f)), Vec4(1.0f)}}));
    return m;
}

// Dimensions from which the body, wheels, collider and markers of a car are derived, so a change
// here moves them together. The builders measure size.y from the body floor, which puts the
// nominal top at clearance + size.y: for the van 0.35 + 1.7 = 2.05.
struct CarSpec {
    const char* name;
    Vec4 paint;
    Vec4 trim;
    Vec3 size;  // body width, height above the axles, length
    float wheelRadius;
    float wheelWidth;
    float wheelbase;  // front axle to rear axle
    float track;      // between the wheel centres
    float clearance;  // body floor above the ground
};

// Row numbers of kCars, which must keep the same order. The switch in carBody and the hover test
// in wheelParts go by these numbers while the dimensions come from the row, so swapping two rows
// would put one car's shape on another's measurements.
constexpr int kVan = 0, kSports = 1, kJeep = 2, kTruck = 3, kHover = 4;

// clang-format off
const std::array<CarSpec, kVehicleCount> kCars{{
    // name         paint                        trim                         body size           wheel r, w    base  track clear
    {"Patrol Van", {0.92f, 0.94f, 0.96f, 1.0f}, {0.1f, 0.25f, 0.7f, 1.0f},   {2.1f, 1.7f, 4.8f}, 0.45f, 0.35f, 3.0f, 1.9f, 0.35f},
    {"Sports Car", {0.9f, 0.28f, 0.12f, 1.0f},  {0.12f, 0.12f, 0.14f, 1.0f}, {2.0f, 0.8f, 4.4f}, 0.4f,  0.4f,  2.7f, 1.8f, 0.18f},
    {"Jeep",       {0.38f, 0.45f, 0.22f, 1.0f}, {0.2f, 0.2f, 0.18f, 1.0f},   {2.0f, 1.1f, 3.9f}, 0.55f, 0.45f, 2.5f, 1.9f, 0.6f},
    {"Truck",      {0.95f, 0.72f, 0.12f, 1.0f}, {0.3f, 0.32f, 0.36f, 1.0f},  {2.3f, 1.5f, 6.2f}, 0.55f, 0.45f, 4.0f, 2.0f, 0.5f},
    {"Hover Car",  {0.1f, 0.65f, 0.7f, 1.0f},   {0.85f, 0.9f, 0.95f, 1.0f},  {2.0f, 0.9f, 4.3f}, 0.35f, 0.25f, 2.9f, 2.3f, 0.5f},
}};
// clang-format on

const CarSpec& specOf(int vehicleNo) {
    // A number outside the table falls back to row 0, the van, so callers get a valid reference
    // for -1 or a number past the end. The reference points into a constant table and can be kept.
    return kCars[static_cast<std::size_t>(vehicleNo >= 0 && vehicleNo < kVehicleCount ? vehicleNo : 0)];
}

// Body of each car, origin on the ground between the wheels, front along +Z.
std::vector<MeshPart> carBody(int no, const CarSpec& s) {
    // Heights below are written as floor plus a fraction of h, and lengths as offsets from front,
    // so the shapes follow the numbers in CarSpec. Fixed offsets of a few hundredths lift details
    // off the surface behind them.
    const float w = s.size.x, h = s.size.y, l = s.size.z, floor = s.clearance;
    const float front = l * 0.5f;
    std::vector<MeshPart> p;
    // Places a mirrored pair of headlamps at +z and a pair of tail lamps at -z. The blocks are
    // 0.06 deep, so z has to lie close to the end of the body or they sink into it: the jeep
    // passes 1.95 + 0.01, which leaves 0.04 of the lamp standing out at both ends.
    auto lights = [&](float y, float z, float spread) {
        p.push_back(piece(block(), kLamp, Vec3(spread, y, z), Vec3(0.0f), Vec3(0.35f, 0.18f, 0.06f)));
        p.push_back(piece(block(), kLamp, Vec3(-spread, y, z), Vec3(0.0f), Vec3(0.35f, 0.18f, 0.06f)));
        p.push_back(piece(block(), kTailLamp, Vec3(spread, y, -z), Vec3(0.0f), Vec3(0.3f, 0.15f, 0.06f)));
        p.push_back(piece(block(), kTailLamp, Vec3(-spread, y, -z), Vec3(0.0f), Vec3(0.3f, 0.15f, 0.06f)));
    };
    switch (no) {
        case kVan:
            // The main box is 0.4 shorter than the car and sits 0.1 back, so with a length of 4.8
            // it runs from -2.3 to 2.1. The lower nose block that follows covers 1.5 to 2.4 and
            // overlaps it, which closes the joint under the sloping windscreen.
            p.push_back(piece(block(), s.paint, Vec3(0.0f, floor + h * 0.5f, -0.1f), Vec3(0.0f),
                              Vec3(w, h, l - 0.4f)));
            // Slightly narrower than the main box, so that the side faces do not coincide where
            // the two overlap and flicker against each other.
            p.push_back(piece(block(), s.paint, Vec3(0.0f, floor + h * 0.3f, front - 0.45f), Vec3(0.0f),
                              Vec3(w * 0.98f, h * 0.6f, 0.9f)));
            p.push_back(piece(block(), kGlass, Vec3(0.0f, floor + h * 0.78f, front - 0.62f),
                              Vec3(-25.0f, 0.0f, 0.0f), Vec3(w * 0.9f, h * 0.45f, 0.08f)));
            // The extra 0.02 of width brings the stripe 0.01 out of the paint on both sides. At
            // the exact body width its faces would share a plane with the box and the two colours
            // would fight.
            p.push_back(piece(block(), s.trim, Vec3(0.0f, floor + h * 0.45f, -0.1f), Vec3(0.0f),
                              Vec3(w + 0.02f, 0.3f, l - 0.5f)));  // livery stripe
            for (float x : {-1.0f, 1.0f})                         // side windows along the cab and the back
                p.push_back(piece(block(), kGlass, Vec3(x * (w * 0.5f + 0.005f), floor + h * 0.78f, 0.4f),
                                  Vec3(0.0f), Vec3(0.04f, h * 0.32f, l * 0.55f)));
            p.push_back(piece(block(), kBeacon, Vec3(0.45f, floor + h + 0.1f, 0.5f), Vec3(0.0f),
                              Vec3(0.7f, 0.2f, 0.35f)));
            p.push_back(piece(block(), kTailLamp, Vec3(-0.45f, floor + h + 0.1f, 0.5f), Vec3(0.0f),
                              Vec3(0.7f, 0.2f, 0.35f)));
            p.push_back(piece(block(), kDark, Vec3(0.0f, floor + 0.15f, front + 0.05f), Vec3(0.0f),
                              Vec3(w, 0.3f, 0.2f)));
            lights(floor + h * 0.35f, front + 0.02f, w * 0.33f);
            break;
        case kSports: {
            // A low lofted wedge with a teardrop canopy, a spoiler on struts and a dark sill.
            const float y = floor + h * 0.5f;
            // The sections run from tail to nose and start with their z, followed by the height of
            // the section's centre. That centre falls from y + 0.06 to y - 0.14, which with y =
            // 0.58 is 0.64 down to 0.44 and makes the wedge. Positions and colours are already
            // final in the loft, hence the identity matrix and the white tint.
            p.push_back(MeshPart{share(kit::loft({{-front, y + 0.06f, w * 0.44f, h * 0.3f, 4.0f},
                                                  {-front + 0.3f, y + 0.05f, w * 0.49f, h * 0.42f, 4.0f},
                                                  {-0.8f, y, w * 0.5f, h * 0.46f, 4.0f},
                                                  {0.6f, y - 0.04f, w * 0.5f, h * 0.42f, 4.0f},
                                                  {front - 0.6f, y - 0.1f, w * 0.47f, h * 0.3f, 4.0f},
                                                  {front, y - 0.14f, w * 0.42f, h * 0.18f, 4.0f}},
                                                 16, s.paint, s.trim)),
                                 Mat4(1.0f), Vec4(1.0f)});
            // The canopy starts low behind the seats, swells, then shrinks to a section of zero
            // width and height at z = 0.7, so the front closes in a point without a cap. Its lower
            // part is sunk into the body, which hides the seam.
            p.push_back(MeshPart{share(kit::loft({{-1.35f, floor + h * 0.78f, w * 0.3f, 0.06f},
                                                  {-0.95f, floor + h * 0.82f, w * 0.34f, h * 0.36f, 2.6f},
                                                  {-0.1f, floor + h * 0.82f, w * 0.35f, h * 0.4f, 2.6f},
                                                  {0.5f, floor + h * 0.74f, w * 0.3f, h * 0.2f},
                                                  {0.7f, floor + h * 0.72f, 0.0f, 0.0f}},
                                                 14, kGlass, kGlass)),
                                 Mat4(1.0f), Vec4(1.0f)});
            p.push_back(piece(block(), s.trim, Vec3(0.0f, floor + h * 1.15f, -front + 0.25f), Vec3(0.0f),
                              Vec3(w * 1.02f, 0.08f, 0.45f)));  // spoiler
            // The struts have to reach both the body and the spoiler. They are centred at 0.18 +
            // 0.72 = 0.9 and 0.35 tall, so they end at 1.075, just inside the spoiler whose
            // underside is at 1.06. Changing the body height moves both but not the strut length.
            for (float x : {-0.75f, 0.75f})
                p.push_back(piece(block(), s.trim, Vec3(x, floor + h * 0.9f, -front + 0.3f), Vec3(0.0f),
                                  Vec3(0.08f, 0.35f, 0.2f)));
            for (float x : {-0.45f, 0.45f})  // air intakes on the bonnet
                p.push_back(piece(kit::chip(), kGrille, Vec3(x, floor + h * 0.83f, front - 0.9f),
                                  Vec3(-6.0f, 0.0f, 0.0f), Vec3(0.4f, 0.03f, 0.5f)));
            p.push_back(piece(kit::chip(), kGrille, Vec3(0.0f, floor + h * 0.3f, front - 0.02f), Vec3(0.0f),
                              Vec3(w * 0.5f, 0.12f, 0.06f)));
            lights(floor + h * 0.45f, front - 0.06f, w * 0.33f);
            break;
        }
        case kJeep:
            p.push_back(piece(block(), s.paint, Vec3(0.0f, floor + h * 0.35f, 0.0f), Vec3(0.0f),
                              Vec3(w, h * 0.7f, l)));
            p.push_back(piece(block(), s.paint, Vec3(0.0f, floor + h * 0.78f, front - 0.75f), Vec3(0.0f),
                              Vec3(w * 0.96f, h * 0.2f, 1.4f)));  // bonnet
            p.push_back(piece(block(), s.trim, Vec3(0.0f, floor + h * 1.15f, front - 1.5f),
                              Vec3(-10.0f, 0.0f, 0.0f),
                              Vec3(w * 0.94f, h * 0.6f, 0.06f)));  // windscreen frame
            // Smaller than the frame and set 0.03 ahead of its centre with the same tilt. The
            // frame is a solid plate, so the glass has to stand out of its front face to be seen,
            // leaving the rest of the plate as a border.
            p.push_back(piece(block(), kGlass, Vec3(0.0f, floor + h * 1.15f, front - 1.47f),
                              Vec3(-10.0f, 0.0f, 0.0f), Vec3(w * 0.84f, h * 0.46f, 0.04f)));
            // The offsets run -0.36, -0.18, 0, 0.18, 0.36, centred on the car. Another number of
            // slots needs a new starting offset to stay in the middle.
            for (int k = 0; k < 5; ++k)  // the slotted grille
                p.push_back(
                    piece(kit::chip(), kGrille,
                          Vec3(-0.36f + 0.18f * static_cast<float>(k), floor + h * 0.5f, front + 0.01f),
                          Vec3(0.0f), Vec3(0.07f, h * 0.34f, 0.04f)));
            for (float x : {-0.9f, 0.9f}) {  // roll bar
                // An upright is 0.9h long around 1.15h, so it ends at 1.6h, exactly the height of
                // the cross bar below. That bar is a rod turned onto its side, where the 1.9 in
                // its y scale becomes its width and reaches the outer edges of the uprights at
                // 0.95.
                p.push_back(piece(rod(), s.trim, Vec3(x, floor + h * 1.15f, -0.7f), Vec3(0.0f),
                                  Vec3(0.1f, h * 0.9f, 0.1f)));
            }
            p.push_back(piece(rod(), s.trim, Vec3(0.0f, floor + h * 1.6f, -0.7f), Vec3(0.0f, 0.0f, 90.0f),
                              Vec3(0.1f, 1.9f, 0.1f)));
            // The disc's axle lies along X like a road wheel's; the quarter turn about Y points it
            // along Z so that the wheel hangs flat against the tail.
            p.push_back(piece(disc(), kTyre, Vec3(0.0f, floor + h * 0.6f, -front - 0.2f),
                              Vec3(0.0f, 90.0f, 0.0f), Vec3(0.35f, 0.95f, 0.95f)));  // spare wheel
            p.push_back(piece(block(), kDark, Vec3(0.0f, floor + 0.25f, front + 0.1f), Vec3(0.0f),
                              Vec3(w * 0.9f, 0.25f, 0.2f)));
            lights(floor + h * 0.6f, front + 0.01f, w * 0.32f);
            break;
        case kTruck:
            // The cab rises to 1.2h above the floor, higher than size.y, and takes the front 1.8
            // of the length: 1.3 to 3.1 for this truck.
            p.push_back(piece(block(), s.paint, Vec3(0.0f, floor + h * 0.6f, front - 0.9f), Vec3(0.0f),
                              Vec3(w, h * 1.2f, 1.8f)));  // cab
            p.push_back(piece(block(), kGlass, Vec3(0.0f, floor + h * 0.9f, front - 0.02f), Vec3(0.0f),
                              Vec3(w * 0.85f, h * 0.4f, 0.06f)));
            for (float x : {-1.0f, 1.0f})  // cab side windows
                p.push_back(piece(block(), kGlass,
                                  Vec3(x * (w * 0.5f + 0.005f), floor + h * 0.92f, front - 0.75f), Vec3(0.0f),
                                  Vec3(0.04f, h * 0.36f, 0.9f)));
            for (int k = 0; k < 4; ++k)  // grille bars
                p.push_back(
                    piece(kit::chip(), kGrille,
                          Vec3(0.0f, floor + h * (0.22f + 0.1f * static_cast<float>(k)), front + 0.01f),
                          Vec3(0.0f), Vec3(w * 0.42f, 0.06f, 0.04f)));
            // With a length of 6.2 the bed is 4.2 long around -0.9, so it runs from -3.0 to 1.2.
            // That leaves a gap of 0.1 to the cab, and exactly the 0.1 at the back that the
            // tailboard fills. The side walls use the same centre and length and must be changed
            // together with it.
            p.push_back(piece(block(), s.trim, Vec3(0.0f, floor + h * 0.3f, -0.9f), Vec3(0.0f),
                              Vec3(w * 1.02f, h * 0.15f, l - 2.0f)));  // bed floor
            for (float x : {-1.0f, 1.0f})
                p.push_back(piece(block(), s.paint, Vec3(x * (w * 0.5f - 0.05f), floor + h * 0.6f, -0.9f),
                                  Vec3(0.0f), Vec3(0.1f, h * 0.5f, l - 2.0f)));
            p.push_back(piece(block(), s.paint, Vec3(0.0f, floor + h * 0.6f, -front + 0.05f), Vec3(0.0f),
                              Vec3(w, h * 0.5f, 0.1f)));
            p.push_back(piece(rod(), kChrome, Vec3(w * 0.5f - 0.15f, floor + h * 1.5f, front - 1.75f),
                              Vec3(0.0f), Vec3(0.14f, 1.2f, 0.14f)));  // exhaust stack
            p.push_back(piece(block(), kChrome, Vec3(0.0f, floor + 0.2f, front + 0.05f), Vec3(0.0f),
                              Vec3(w, 0.3f, 0.15f)));
            lights(floor + h * 0.35f, front + 0.01f, w * 0.35f);
            break;
        // This is the default rather than a kHover case, so any number without a case of its own
        // would get this body. buildCar limits the number before it calls here.
        default: {  // hover car: a smooth pod on four glowing pads
            p.push_back(piece(ball(), s.paint, Vec3(0.0f, floor + h * 0.45f, 0.0f), Vec3(0.0f),
                              Vec3(w, h * 0.9f, l)));
            p.push_back(piece(ball(), kGlass, Vec3(0.0f, floor + h * 0.85f, 0.2f), Vec3(0.0f),
                              Vec3(w * 0.6f, h * 0.6f, 2.0f)));
            for (float x : {-1.0f, 1.0f}) {
                // Multiplying both the position and the tilt by the sign of x makes the two fins
                // mirror images; with the same tilt on both sides they would lean the same way.
                p.push_back(piece(block(), s.trim, Vec3(x * w * 0.55f, floor + h * 0.35f, -0.8f),
                                  Vec3(0.0f, 0.0f, x * 20.0f), Vec3(0.5f, 0.08f, 1.8f)));  // side fins
            }
            p.push_back(piece(spike(), s.trim, Vec3(0.0f, floor + h * 0.8f, -front + 0.6f),
                              Vec3(-20.0f, 0.0f, 0.0f), Vec3(0.12f, 0.9f, 0.6f)));  // tail fin
            p.push_back(piece(block(), kLamp, Vec3(0.0f, floor + h * 0.45f, front - 0.05f), Vec3(0.0f),
                              Vec3(w * 0.6f, 0.1f, 0.1f)));
            break;
        }
    }
    return p;
}

// Wheel parts are centred on the axle, so turning the wheel object about its own X axis spins them
// in place. The side is -1 on the left and 1 on the right and pushes the hub details toward the
// outer face, so one description serves both sides.
std::vector<MeshPart> wheelParts(int no, const CarSpec& s, float side) {
    const float d = s.wheelRadius * 2.0f;
    // The glowing core is smaller across but a little wider than the pad and shifted outward by
    // 0.02. For a width of 0.25 it reaches 0.1575 on the outside, past the pad's 0.125, but only
    // 0.1175 on the inside, so the glow shows on the outer face alone.
    if (no == kHover)
        return {piece(tyre(), s.trim, Vec3(0.0f), Vec3(0.0f), Vec3(s.wheelWidth, d, d)),
                piece(tyre(), kit::lamp(Vec3(0.3f, 1.0f, 0.95f), 2.0f), Vec3(side * 0.02f, 0.0f, 0.0f),
                      Vec3(0.0f), Vec3(s.wheelWidth * 1.1f, d * 0.6f, d * 0.6f))};
    // The hub has 0.9 of the tyre's width and is shifted by 0.1 of it, so it ends at 0.55 widths
    // on the outside, just proud of the tyre's 0.5, and stays buried on the inside. The dark cap
    // is set further out again.
    std::vector<MeshPart> p{piece(tyre(), kTyre, Vec3(0.0f), Vec3(0.0f), Vec3(s.wheelWidth, d, d)),
                            piece(tyre(), kHub, Vec3(side * s.wheelWidth * 0.1f, 0.0f, 0.0f), Vec3(0.0f),
                                  Vec3(s.wheelWidth * 0.9f, d * 0.6f, d * 0.6f)),
                            piece(tyre(), kDark, Vec3(side * s.wheelWidth * 0.52f, 0.0f, 0.0f), Vec3(0.0f),
                                  Vec3(0.04f, d * 0.16f, d * 0.16f))};
    // The right-hand placement applies first: it moves a spoke out by half its length so that one
    // end sits on the axle. The left-hand one then turns it by 0, 72, 144, 216 or 288 degrees
    // about X. In the other order the spokes would no longer radiate from the centre.
    for (int k = 0; k < 5; ++k)  // spokes from the hub outward show the spin
        p.push_back(
            MeshPart{kit::chip(),
                     kit::place(Vec3(side * s.wheelWidth * 0.5f, 0.0f, 0.0f),
                                Vec3(72.0f * static_cast<float>(k), 0.0f, 0.0f)) *
                         kit::place(Vec3(0.0f, d * 0.13f, 0.0f), Vec3(0.0f), Vec3(0.04f, d * 0.26f, 0.06f)),
                     kDark});
    return p;
}

// ---------------------------------------------------------------- robot

const Vec4 kRobotSteel{0.42f, 0.5f, 0.62f, 1.0f};
const Vec4 kRobotDark{0.18f, 0.2f, 0.25f, 1.0f};
const Vec4 kRobotAccent{0.95f, 0.55f, 0.1f, 1.0f};
const Vec4 kRobotEye{0.3f, 0.95f, 1.0f, 1.0f};

// Joint heights above the ground. The hip height equals the length of robotLeg, whose foot is
// centred at -1.5 with a height of 0.2 and so ends at -1.6: the soles stand at zero. Change one
// and the robot floats or sinks unless the other follows.
constexpr float kHipHeight = 1.6f;
constexpr float kShoulderHeight = 3.05f;
constexpr float kShoulderOffset = 1.05f;

// Shoulder joint under a pauldron, upper arm, elbow, an armoured forearm and the arm gun.
std::vector<MeshPart> robotArm(float side) {
    using kit::bead;
    // The origin is the shoulder joint and the arm hangs down from it, so a turn of the arm object
    // swings everything about the shoulder. The last rod, the glowing mouth of the gun at -1.61,
    // has to stay in line with the ArmMuzzle marker that buildRobot places at -1.65.
    return {
        piece(bead(), kRobotDark, Vec3(0.0f), Vec3(0.0f), Vec3(0.5f)),
        piece(block(), kRobotSteel, Vec3(side * 0.08f, 0.14f, 0.0f), Vec3(0.0f, 0.0f, -side * 16.0f),
              Vec3(0.66f, 0.26f, 0.62f)),
        piece(block(), kRobotAccent, Vec3(side * 0.2f, 0.2f, 0.0f), Vec3(0.0f, 0.0f, -side * 16.0f),
              Vec3(0.36f, 0.26f, 0.64f)),
        piece(block(), kRobotSteel, Vec3(side * 0.05f, -0.45f, 0.0f), Vec3(0.0f), Vec3(0.32f, 0.55f, 0.34f)),
        piece(bead(), kRobotDark, Vec3(side * 0.05f, -0.78f, 0.0f), Vec3(0.0f), Vec3(0.3f)),
        piece(block(), kRobotSteel, Vec3(side * 0.05f, -1.08f, 0.04f), Vec3(0.0f), Vec3(0.44f, 0.5f, 0.48f)),
        piece(block(), kRobotAccent, Vec3(side * 0.05f, -0.96f, 0.29f), Vec3(0.0f), Vec3(0.3f, 0.1f, 0.04f)),
        piece(rod(), kRobotDark, Vec3(side * 0.05f, -1.45f, 0.12f), Vec3(0.0f), Vec3(0.18f, 0.3f, 0.18f)),
        piece(rod(), kit::lamp(Vec3(0.3f, 0.95f, 1.0f), 2.0f), Vec3(side * 0.05f, -1.61f, 0.12f), Vec3(0.0f),
              Vec3(0.12f, 0.03f, 0.12f))};
}

// Hip joint, thigh, knee joint under its plate, shin with a guard, a broad foot.
std::vector<MeshPart> robotLeg() {
    using kit::bead;
    // The origin is the hip joint, so the leg swings from there. The parts are symmetrical about x
    // = 0, which is why this needs no side and both legs can use it.
    return {piece(bead(), kRobotDark, Vec3(0.0f, -0.05f, 0.0f), Vec3(0.0f), Vec3(0.42f)),
            piece(block(), kRobotSteel, Vec3(0.0f, -0.4f, 0.0f), Vec3(0.0f), Vec3(0.44f, 0.56f, 0.48f)),
            piece(bead(), kRobotDark, Vec3(0.0f, -0.76f, 0.0f), Vec3(0.0f), Vec3(0.34f)),
            piece(block(), kRobotAccent, Vec3(0.0f, -0.76f, 0.2f), Vec3(-12.0f, 0.0f, 0.0f),
                  Vec3(0.4f, 0.28f, 0.14f)),
            piece(block(), kRobotSteel, Vec3(0.0f, -1.1f, 0.0f), Vec3(0.0f), Vec3(0.42f, 0.5f, 0.46f)),
            piece(block(), kRobotSteel, Vec3(0.0f, -1.08f, 0.22f), Vec3(-4.0f, 0.0f, 0.0f),
                  Vec3(0.46f, 0.44f, 0.1f)),
            piece(block(), kRobotDark, Vec3(0.0f, -1.5f, 0.12f), Vec3(0.0f), Vec3(0.5f, 0.2f, 0.8f))};
}

// Sets a complete pose of absolute values, so nothing builds up from frame to frame. Arms move
// with the opposite leg: the right leg and the left arm both take the negative swing. Limbs hang
// from the robot and not from Body, so bob lifts the torso and head while hips, shoulders and feet
// stay put.
void poseRobotLimbs(GameObject* root, float legSwing, float armSwing, float bob, float leftArmPitch) {
    kit::moveTo(root, "Body", Vec3(0.0f, bob, 0.0f));
    kit::turn(root, "LeftLeg", Vec3(legSwing, 0.0f, 0.0f));
    kit::turn(root, "RightLeg", Vec3(-legSwing, 0.0f, 0.0f));
    kit::turn(root, "LeftArm", Vec3(leftArmPitch - armSwing, 0.0f, 0.0f));
    kit::turn(root, "RightArm", Vec3(armSwing, 0.0f, 0.0f));
}

// Walks while the robot moves over the ground, stands otherwise; the pace follows its speed.
class RobotController final : public AnimatorController {
public:
    std::string defaultState() const override { return "Idle"; }

    void transitions(Animator& a) override {
        // Nobody has to report a speed: it comes from the change of position between two passes,
        // over x and z alone, so rising or sinking does not start a walk. The previous position
        // lives in the animator's values and not in this class, which keeps the controller free of
        // state of its own.
        const Vec3 p = a.transform().position();
        const float dt = time::deltaTime();
        // The first pass has no earlier position to compare with and would otherwise measure a
        // jump from zero. A time step of zero must be skipped too, since the distance is divided
        // by it.
        if (a.getFloat("_seen") > 0.0f && dt > 0.0f) {
            const Vec2 step(p.x - a.getFloat("_x"), p.z - a.getFloat("_z"));
            const float speed = glm::length(step) / dt;
            // Moves part of the way toward the measured speed so that one uneven frame does not
            // flip the state. At a step of 1/60 the share is about 0.13, so starting from rest at
            // a speed of 5 the first pass gives 0.67. The cap of 1 stops long steps from
            // overshooting.
            a.setFloat("Speed",
                       a.getFloat("Speed") + (speed - a.getFloat("Speed")) * std::min(1.0f, dt * 8.0f));
        }
        // Stored even when the speed was not updated, so movement made during a zero step is not
        // counted as speed in the next pass.
        a.setFloat("_x", p.x);
        a.setFloat("_z", p.z);
        a.setFloat("_seen", 1.0f);
        const float speed = a.getFloat("Speed");
        // Two thresholds keep the state steady: walking starts above 0.8 and ends below 0.4, and a
        // speed of 0.6 leaves whichever state is playing. With a single limit a speed hovering
        // around it would restart the animations again and again.
        if (a.state() != "Walk" && speed > 0.8f) a.play("Walk");
        if (a.state() == "Walk" && speed < 0.4f) a.play("Idle");
    }

    void pose(Animator& a, GameObject& model, double t) override {
        GameObject* root = kit::modelRoot(model);
        if (a.state() == "Walk") {
            // The limits keep the stride from crawling or blurring: a speed of 3 gives 2.7 and is
            // raised to 4, 8 gives 7.2, and 13 gives 11.7 and is held at 11. The absolute value in
            // the bob lifts the body on both halves of the swing and never drops it below its rest
            // height.
            const float pace = std::clamp(a.getFloat("Speed") * 0.9f, 4.0f, 11.0f);
            const float swing = 28.0f * kit::wave(t, pace);
            poseRobotLimbs(root, swing, swing * 0.7f, 0.06f * std::fabs(kit::wave(t, pace)), 0.0f);
        } else {
            // The zero for the legs matters: it brings them back upright from wherever the walk
            // left them.
            poseRobotLimbs(root, 0.0f, 3.0f * kit::wave(t, 1.6f), 0.03f * kit::wave(t, 1.6f), 0.0f);
        }
    }
};

// The arm comes up level, kicks back with the shot and settles.
std::shared_ptr<const AnimationClip> fireArmClip() {
    auto clip = std::make_shared<AnimationClip>();
    clip->name = kFireArmClip;
    clip->length = 0.7;
    clip->loop = false;
    // The arm rises for 0.08 s, holds until 0.5 and sinks over the last 0.2, ending with the 0.7 s
    // length so that it hangs again when the clip stops. The kick starts as the arm gets level and
    // fades over 0.3 s. Pitch is -45 at 0.04 s, jumps to -115 at 0.08, is back at -90 from 0.38
    // and returns to 0.
    clip->pose = [](GameObject& robot, double t) {
        const float raise = t < 0.08  ? static_cast<float>(t / 0.08)
                            : t > 0.5 ? 1.0f - kit::ease01(t - 0.5, 0.2)
                                      : 1.0f;
        const float kick = t < 0.08 ? 0.0f : 25.0f * (1.0f - kit::ease01(t - 0.08, 0.3));
        // The muzzle below takes the opposite angle because it is a child of the arm and would
        // inherit this pitch. That cancels its direction only; its position still travels with the
        // hand.
        const float pitch = -90.0f * raise - kick;
        kit::turn(kit::modelRoot(robot), "LeftArm", Vec3(pitch, 0.0f, 0.0f));
        // The muzzle keeps to the robot's heading while the arm rises and kicks.
        kit::turn(kit::modelRoot(robot), "LeftArm/ArmMuzzle", Vec3(-pitch, 0.0f, 0.0f));
    };
    return clip;
}

// ---------------------------------------------------------------- transformation model

struct Keyed {
    // Serves both as the child's name when the model is built and as the key to find it when
    // posing, and transformationPart picks the shape by it. A rename has to be made there as well.
    const char* name;
    Vec3 carPos, carEuler, carScale;
    Vec3 robotPos, robotEuler, robotScale;
    // The windows overlap to stage the change: chassis first, then legs with the rear wheels, arms
    // with the front wheels, and the head last, ending at 3.3. The run is cut off at
    // kTransformSeconds, so a window ending later than that would never complete.
    float from, to;  // seconds of the car-to-robot run during which this part moves
};

// Parts in child order after the look point.
// clang-format off
const std::array<Keyed, 11> kKeys{{
    // name              car: position, euler, scale                     robot: position, euler, scale                   from, to
    {"Chassis",         {0.0f, 0.85f, 0.0f},   {0, 0, 0},   {1, 1, 1},       {0.0f, 2.45f, 0.0f},   {-90, 0, 0}, {1, 1, 1}, 0.2f, 1.6f},
    {"Head",            {0.0f, 0.9f, 0.4f},    {0, 0, 0},   {0.05f, 0.05f, 0.05f}, {0.0f, 4.4f, 0.0f}, {0, 0, 0}, {1, 1, 1}, 2.5f, 3.3f},
    {"LeftArm",         {-0.75f, 0.8f, 0.6f},  {100, 0, 0}, {0.8f, 0.8f, 0.8f}, {-1.35f, 3.2f, 0.0f},  {0, 0, 8},   {1, 1, 1}, 1.5f, 2.8f},
    {"RightArm",        {0.75f, 0.8f, 0.6f},   {100, 0, 0}, {0.8f, 0.8f, 0.8f}, {1.35f, 3.2f, 0.0f},   {0, 0, -8},  {1, 1, 1}, 1.5f, 2.8f},
    {"LeftLeg",         {-0.5f, 0.75f, -0.4f}, {100, 0, 0}, {0.8f, 0.8f, 0.8f}, {-0.5f, 1.65f, 0.0f},  {0, 0, 0},   {1, 1, 1}, 0.9f, 2.2f},
    {"RightLeg",        {0.5f, 0.75f, -0.4f},  {100, 0, 0}, {0.8f, 0.8f, 0.8f}, {0.5f, 1.65f, 0.0f},   {0, 0, 0},   {1, 1, 1}, 0.9f, 2.2f},
    {"WheelFrontLeft",  {-1.0f, 0.45f, 1.4f},  {0, 0, 0},   {1, 1, 1},       {-1.45f, 3.55f, -0.1f}, {0, 0, 90},  {1, 1, 1}, 1.5f, 2.8f},
    {"WheelFrontRight", {1.0f, 0.45f, 1.4f},   {0, 0, 0},   {1, 1, 1},       {1.45f, 3.55f, -0.1f},  {0, 0, -90}, {1, 1, 1}, 1.5f, 2.8f},
    {"WheelRearLeft",   {-1.0f, 0.45f, -1.4f}, {0, 0, 0},   {1, 1, 1},       {-0.82f, 0.7f, -0.05f}, {0, 0, 0},   {1, 1, 1}, 0.9f, 2.2f},
    {"WheelRearRight",  {1.0f, 0.45f, -1.4f},  {0, 0, 0},   {1, 1, 1},       {0.82f, 0.7f, -0.05f},  {0, 0, 0},   {1, 1, 1}, 0.9f, 2.2f},
    {"Backpack",        {0.0f, 1.25f, -1.3f},  {0, 0, 0},   {1, 1, 1},       {0.0f, 2.7f, -0.75f},   {-90, 0, 0}, {1, 1, 1}, 1.2f, 2.6f},
}};
// clang-format on

// Car-to-robot progress at `t` seconds into the run.
void poseTransformation(GameObject* root, double t) {
    // The pose depends on t alone and not on the previous frame, so the same table plays forward,
    // backward or from any moment.
    for (const Keyed& k : kKeys) {
        GameObject* p = root->find(k.name);
        if (!p) continue;
        // Progress within this part's own window: it rests in the car pose before from and in the
        // robot pose after to. The chassis, with 0.2 to 1.6, is 0.7 s into its 1.4 s at t = 0.9,
        // just when the legs begin.
        const float u = kit::ease01(t - k.from, k.to - k.from);
        p->transform().setLocalPosition(glm::mix(k.carPos, k.robotPos, u));
        // Rotations are blended as quaternions, so a limb folded at 100 degrees swings through one
        // turn instead of three angles changing separately.
        p->transform().setLocalRotation(slerp(eulerToQuat(k.carEuler), eulerToQuat(k.robotEuler), u));
        // Scale takes part because the robot's parts must fit into the car: limbs are folded in at
        // 0.8, and the head at 0.05 is a speck of about 0.03 inside the chassis.
        p->transform().setLocalScale(glm::mix(k.carScale, k.robotScale, u));
    }
}

class TransformationController final : public AnimatorController {
public:
    std::string defaultState() const override { return "Reverse"; }

    // Reacts to changes of "transformcheck" only, so playing "Forward" by name is never undone.
    void transitions(Animator& a) override {
        // The last value acted upon is kept in the animator as 0 or 1, so a state starts on the
        // change and is not restarted in the frames after it.
        const bool check = a.getBool("transformcheck");
        const bool seen = a.getFloat("_transformcheckSeen") > 0.5f;
        if (check != seen) {
            a.setFloat("_transformcheckSeen", check ? 1.0f : 0.0f);
            a.play(check ? "Forward" : "Reverse");
        }
    }

    void pose(Animator& a, GameObject& model, double t) override {
        // Past the end the time is held, so Forward stays in the robot pose and Reverse in the car
        // pose. Reverse runs the same table from its end: half a second in shows the moment
        // kTransformSeconds - 0.5. Without the limit it would ask for negative times.
        const double clamped = std::min(t, kTransformSeconds);
        poseTransformation(kit::modelRoot(model),
                           a.state() == "Forward" ? clamped : kTransformSeconds - clamped);
    }
};

std::vector<MeshPart> transformationPart(const char* name, const CarSpec& s) {
    // Copied into a string so that the comparisons below look at the text; comparing the pointers
    // would not.
    const std::string n = name;
    // Matches the wheel height of 0.45 in the car columns of kKeys, so that the wheels touch the
    // ground.
    const float d = 0.9f;
    // The vehicle decides only paint and trim here; the sizes are the same whichever car is
    // chosen, because kKeys holds one fixed set of positions.
    if (n == "Chassis")
        return {piece(block(), s.paint, Vec3(0.0f), Vec3(0.0f), Vec3(1.9f, 0.75f, 3.2f)),
                piece(block(), kGlass, Vec3(0.0f, 0.5f, 0.2f), Vec3(0.0f), Vec3(1.6f, 0.45f, 1.4f)),
                piece(block(), s.trim, Vec3(0.0f, -0.05f, 0.0f), Vec3(0.0f), Vec3(1.95f, 0.2f, 3.25f)),
                piece(block(), kLamp, Vec3(0.6f, 0.05f, 1.61f), Vec3(0.0f), Vec3(0.35f, 0.16f, 0.04f)),
                piece(block(), kLamp, Vec3(-0.6f, 0.05f, 1.61f), Vec3(0.0f), Vec3(0.35f, 0.16f, 0.04f)),
                piece(ball(), kRobotEye, Vec3(0.0f, 0.15f, -0.45f), Vec3(0.0f), Vec3(0.5f, 0.5f, 0.2f))};
    if (n == "Head")
        return {piece(block(), kRobotSteel, Vec3(0.0f), Vec3(0.0f), Vec3(0.6f, 0.55f, 0.6f)),
                piece(block(), kRobotEye, Vec3(0.0f, 0.05f, 0.3f), Vec3(0.0f), Vec3(0.45f, 0.12f, 0.04f)),
                piece(spike(), s.paint, Vec3(0.0f, 0.25f, 0.0f), Vec3(0.0f), Vec3(0.12f, 0.35f, 0.4f))};
    // The limbs are the standing robot's own parts.
    if (n == "LeftArm" || n == "RightArm") return robotArm(n == "LeftArm" ? -1.0f : 1.0f);
    if (n == "LeftLeg" || n == "RightLeg") return robotLeg();
    if (n.rfind("Wheel", 0) == 0)
        return {piece(disc(), kTyre, Vec3(0.0f), Vec3(0.0f), Vec3(0.35f, d, d)),
                piece(disc(), kHub, Vec3(0.0f), Vec3(0.0f), Vec3(0.4f, d * 0.55f, d * 0.55f))};
    // Reached by whatever name matched nothing above, which for kKeys is the backpack. A new key
    // without a branch would appear as a second backpack.
    return {piece(block(), s.paint, Vec3(0.0f), Vec3(0.0f), Vec3(1.6f, 0.35f, 0.9f)),
            piece(rod(), kRobotDark, Vec3(0.5f, 0.0f, -0.2f), Vec3(0.0f), Vec3(0.25f, 0.6f, 0.25f)),
            piece(rod(), kRobotDark, Vec3(-0.5f, 0.0f, -0.2f), Vec3(0.0f), Vec3(0.25f, 0.6f, 0.25f))};
}

}  // namespace

// The view refers to a string literal in the table, so it stays valid for the whole run. Numbers
// out of range give the van's name.
std::string_view carModelName(int vehicleNo) {
    return specOf(vehicleNo).name;
}

GameObject* buildCar(World& world, int vehicleNo, GameObject* parent) {
    // The number is limited here as well as in specOf because carBody and wheelParts receive it
    // directly. Otherwise 9 would build the hover body with the van's dimensions.
    const int no = vehicleNo >= 0 && vehicleNo < kVehicleCount ? vehicleNo : 0;
    const CarSpec& s = specOf(no);
    GameObject* car = world.createObject(std::string(s.name), parent);
    kit::skin(car, carBody(no, s));
    // The box runs from 0.1 above the ground to the nominal top, which keeps its underside off the
    // floor. For the van the top is 2.05, so the centre is 1.075 and the height 1.95, covering 0.1
    // to 2.05.
    kit::add<BoxCollider>(car, [&](BoxCollider& c) {
        c.center = Vec3(0.0f, (s.clearance + s.size.y) * 0.5f + 0.05f, 0.0f);
        c.size = Vec3(s.size.x, s.clearance + s.size.y - 0.1f, s.size.z);
    });

    // Half distances, since the car's origin lies midway between the wheels: the van's wheels
    // stand at 0.95 to the sides and 1.5 front and back. Their centres are placed one wheel radius
    // up, so the tyres touch the ground.
    const float axleZ = s.wheelbase * 0.5f, axleX = s.track * 0.5f;
    const struct {
        const char* name;
        float x, z;
    } wheels[] = {{"WheelFrontLeft", -axleX, axleZ},
                  {"WheelFrontRight", axleX, axleZ},
                  {"WheelRearLeft", -axleX, -axleZ},
                  {"WheelRearRight", axleX, -axleZ}};
    for (const auto& w : wheels) {
        const float side = w.x < 0.0f ? -1.0f : 1.0f;
        GameObject* wheel =
            kit::part(world, w.name, car, Vec3(w.x, s.wheelRadius, w.z), wheelParts(no, s, side));
        auto* spin = wheel->addComponent<tyrerotate>();
        spin->yRotation = 0.0f;  // a second axis would wobble the wheel on its axle
    }
    // Markers scale with the car but keep a fixed distance outside its ends, so the muzzle and the
    // light start clear of the body. For the van the muzzle is at height 1.23 and 2.4 + 0.4 = 2.8
    // ahead. One spot light in the middle stands for both lamps.
    const float top = s.clearance + s.size.y;
    kit::marker(world, "Muzzle", car, Vec3(0.0f, top * 0.6f, s.size.z * 0.5f + 0.4f));
    kit::marker(world, "LookPoint", car, Vec3(0.0f, top * 0.75f, 0.0f));
    kit::marker(world, "BitePoint", car, Vec3(0.0f, top * 0.5f, -s.size.z * 0.5f - 0.3f));
    GameObject* head = kit::marker(world, "Headlight", car, Vec3(0.0f, top * 0.45f, s.size.z * 0.5f + 0.1f));
    auto* light = head->addComponent<Light>();
    light->type = LightType::Spot;
    light->color = Vec3(1.0f, 0.95f, 0.8f);
    light->intensity = 1.6f;
    light->range = 35.0f;
    light->spotAngle = 55.0f;
    return car;
}

GameObject* buildRobot(World& world, GameObject* parent) {
    GameObject* robot = world.createObject("Robot", parent);
    // The order in which children are made here matters, because robotArmMuzzle finds the left arm
    // by index. A part or marker added before the arm would shift that index.
    kit::marker(world, "LookPoint", robot, Vec3(0.0f, 2.6f, 0.0f));
    kit::marker(world, "BitePoint", robot, Vec3(0.0f, 2.2f, -0.6f));
    kit::marker(world, "Muzzle", robot, Vec3(0.0f, 2.5f, 0.75f));
    const Vec4 eye = kit::lamp(Vec3(kRobotEye), 2.0f);
    // Body stays at the robot's origin and its pieces carry their heights above the ground, so the
    // bob in poseRobotLimbs can move it from zero. The head is part of it here, unlike in the
    // transformation model where it moves on its own.
    kit::part(
        world, "Body", robot, Vec3(0.0f),
        {piece(block(), kRobotDark, Vec3(0.0f, kHipHeight, 0.0f), Vec3(0.0f), Vec3(1.1f, 0.45f, 0.6f)),
         piece(block(), kRobotSteel, Vec3(0.0f, 2.12f, 0.0f), Vec3(0.0f), Vec3(0.95f, 0.62f, 0.62f)),
         piece(block(), kRobotDark, Vec3(0.0f, 2.05f, 0.3f), Vec3(0.0f),
               Vec3(0.7f, 0.1f, 0.06f)),  // abdomen seams
         piece(block(), kRobotDark, Vec3(0.0f, 2.22f, 0.3f), Vec3(0.0f), Vec3(0.76f, 0.1f, 0.06f)),
         piece(block(), kRobotSteel, Vec3(0.0f, 2.75f, 0.0f), Vec3(0.0f), Vec3(1.6f, 0.72f, 0.86f)),
         // Chest armour: two plates meeting in a V over a glowing core, trimmed in the accent.
         piece(block(), kRobotSteel, Vec3(0.38f, 2.8f, 0.46f), Vec3(-6.0f, -14.0f, 0.0f),
               Vec3(0.74f, 0.56f, 0.12f)),
         piece(block(), kRobotSteel, Vec3(-0.38f, 2.8f, 0.46f), Vec3(-6.0f, 14.0f, 0.0f),
               Vec3(0.74f, 0.56f, 0.12f)),
         piece(block(), kRobotAccent, Vec3(0.4f, 3.07f, 0.47f), Vec3(-6.0f, -14.0f, 0.0f),
               Vec3(0.74f, 0.08f, 0.12f)),
         piece(block(), kRobotAccent, Vec3(-0.4f, 3.07f, 0.47f), Vec3(-6.0f, 14.0f, 0.0f),
               Vec3(0.74f, 0.08f, 0.12f)),
         piece(kit::bead(), eye, Vec3(0.0f, 2.72f, 0.5f), Vec3(0.0f), Vec3(0.2f)),
         piece(rod(), kRobotDark, Vec3(0.0f, 2.5f, 0.55f), Vec3(90.0f, 0.0f, 0.0f), Vec3(0.22f, 0.4f, 0.22f)),
         piece(block(), kRobotDark, Vec3(0.0f, 2.6f, -0.6f), Vec3(0.0f), Vec3(1.1f, 0.9f, 0.35f)),
         piece(rod(), kRobotDark, Vec3(0.0f, 3.18f, 0.0f), Vec3(0.0f), Vec3(0.3f, 0.16f, 0.3f)),  // neck
         // Helmet with a visor, ear pieces and a crest.
         piece(block(), kRobotSteel, Vec3(0.0f, 3.45f, 0.0f), Vec3(0.0f), Vec3(0.55f, 0.5f, 0.55f)),
         piece(block(), kRobotDark, Vec3(0.0f, 3.48f, 0.26f), Vec3(0.0f), Vec3(0.48f, 0.18f, 0.06f)),
         piece(block(), eye, Vec3(0.0f, 3.49f, 0.29f), Vec3(0.0f), Vec3(0.42f, 0.09f, 0.03f)),
         piece(rod(), kRobotAccent, Vec3(0.3f, 3.45f, 0.0f), Vec3(0.0f, 0.0f, 90.0f), Vec3(0.2f, 0.1f, 0.2f)),
         piece(rod(), kRobotAccent, Vec3(-0.3f, 3.45f, 0.0f), Vec3(0.0f, 0.0f, 90.0f),
               Vec3(0.2f, 0.1f, 0.2f)),
         piece(spike(), kRobotAccent, Vec3(0.0f, 3.68f, -0.02f), Vec3(-10.0f, 0.0f, 0.0f),
               Vec3(0.1f, 0.3f, 0.4f))});
    // Kept in a variable to hang the muzzle on it. That marker must remain the arm's first child,
    // since robotArmMuzzle asks for child 0.
    GameObject* leftArm =
        kit::part(world, "LeftArm", robot, Vec3(-kShoulderOffset, kShoulderHeight, 0.0f), robotArm(-1.0f));
    // The arm weapon fires in the step that starts its clip, with the arm still hanging: the muzzle at
    // the hand points ahead, so the shot leaves level rather than into the seabed.
    kit::marker(world, "ArmMuzzle", leftArm, Vec3(-0.05f, -1.65f, 0.12f));
    kit::part(world, "RightArm", robot, Vec3(kShoulderOffset, kShoulderHeight, 0.0f), robotArm(1.0f));
    kit::part(world, "LeftLeg", robot, Vec3(-0.38f, kHipHeight, 0.0f), robotLeg());
    kit::part(world, "RightLeg", robot, Vec3(0.38f, kHipHeight, 0.0f), robotLeg());

    // Centred at half its height, the capsule stands on the ground and reaches 3.9, about the top
    // of the helmet's crest. The shoulders at 1.05 lie outside the radius of 0.9, so the arms
    // stick out of it.
    kit::add<CapsuleCollider>(robot, [](CapsuleCollider& c) {
        c.center = Vec3(0.0f, 1.95f, 0.0f);
        c.radius = 0.9f;
        c.height = 3.9f;
    });
    kit::animate(robot, std::make_shared<RobotController>());
    // After the Animator, so the clip wins over the walk while it plays.
    robot->addComponent<ClipPlayer>()->clips[kFireArmClip] = fireArmClip();
    return robot;
}

GameObject* robotArmMuzzle(GameObject* robot) {
    // A null robot or a missing arm gives null, so callers have to test the result. The lookup
    // goes by child position and not by name, and therefore depends on the building order in
    // buildRobot.
    GameObject* arm = robot ? robot->child(kRobotLeftArm) : nullptr;
    return arm ? arm->child(0) : nullptr;
}

std::shared_ptr<AnimatorController> makeTransformationAnimator() {
    return std::make_shared<TransformationController>();
}

GameObject* buildTransformationModel(World& world, int vehicleNo, GameObject* parent) {
    const CarSpec& s = specOf(vehicleNo);
    GameObject* model = world.createObject("TransformationModel", parent);
    kit::marker(world, "LookPoint", model, Vec3(0.0f, 1.6f, 0.0f));
    // The look point is made first and the parts follow in table order. Building a part sets its
    // position alone; the folding angles and scales come from the pose applied next, without which
    // the model would start with a full-size head and hanging limbs.
    for (const Keyed& k : kKeys) kit::part(world, k.name, model, k.carPos, transformationPart(k.name, s));
    poseTransformation(model, 0.0);
    kit::animate(model, makeTransformationAnimator());
    return model;
}

}  // namespace ts
