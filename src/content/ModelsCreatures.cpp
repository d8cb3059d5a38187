// The enemy shark, the enemy robot, the sea monster, the chasing shark and the scuba diver, with
// the animator controllers that pose them.
#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "content/ModelKit.h"
#include "content/Models.h"
#include "platform/animation/Animation.h"
#include "platform/core/World.h"
#include "platform/physics/Collider.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"

namespace ts {

using kit::ball;
using kit::block;
using kit::cube;
using kit::piece;
using kit::rod;
using kit::spike;

namespace {

// The pupils of the sea monster use this near-black; the sharks have a glowing eye colour of their
// own further down.
const Vec4 kEye{0.04f, 0.04f, 0.05f, 1.0f};
// The sharks and the sea monster share this colour and the next, so a change here shows on both
// kinds of creature.
const Vec4 kTeeth{0.96f, 0.95f, 0.9f, 1.0f};
const Vec4 kMouth{0.5f, 0.16f, 0.2f, 1.0f};

// ---------------------------------------------------------------- sharks

struct SharkLook {
    // The first two go into the lofted meshes as vertex colours, blended from top to underside,
    // while `fin` tints the fin plates as a part colour.
    Vec4 back, belly, fin;
    float scale;  // 1 is the patrolling shark, about four units from snout to tail
    bool scarred;
};

// Built at the size the coordinates in buildShark are written in, since its scale is 1.
const SharkLook kEnemyShark{
    {0.36f, 0.45f, 0.55f, 1.0f}, {0.85f, 0.87f, 0.85f, 1.0f}, {0.3f, 0.38f, 0.48f, 1.0f}, 1.0f, false};
// The same shape at 1.2 times the size: the roughly 4.1 units from snout to tail tip become about
// 4.9. The last field turns on the scar marks.
const SharkLook kGreatWhite{
    {0.22f, 0.24f, 0.28f, 1.0f}, {0.9f, 0.9f, 0.87f, 1.0f}, {0.18f, 0.2f, 0.24f, 1.0f}, 1.2f, true};

// Computed by a call into the kit while the program's globals are set up, as is kMonsterEye below.
// kit::lamp therefore must not come to depend on a global of another file that is itself set up by
// running code, because the order between files is not fixed.
const Vec4 kSharkEye = kit::lamp(Vec3(1.0f, 0.12f, 0.08f), 2.5f);
const Vec4 kGill{0.16f, 0.18f, 0.23f, 1.0f};
const Vec4 kScar{0.62f, 0.62f, 0.64f, 1.0f};

// Works on its own copy of the points, so the caller's list is untouched. A fin's thickness is not
// part of the outline and has to be scaled separately, which is why the calls in buildShark also
// pass a thickness times `s`.
std::vector<Vec2> outline(std::vector<Vec2> points, float s) {
    for (Vec2& p : points) p *= s;
    return points;
}

// Scales the four lengths of a station and leaves `squareness` alone: that is the exponent of the
// cross-section's curve, a pure shape number that must stay the same at any size.
std::vector<kit::Station> sections(std::vector<kit::Station> stations, float s) {
    for (kit::Station& st : stations) {
        st.z *= s;
        st.y *= s;
        st.halfWidth *= s;
        st.halfHeight *= s;
    }
    return stations;
}

// A spindle swept from the snout to the root of the tail, the fins, the eyes and the upper
// teeth in one mesh; the tail and the lower jaw are parts of their own. Three draws a shark.
GameObject* buildShark(World& w, GameObject* owner, const SharkLook& look) {
    // All coordinates below are written for scale 1 and multiplied by this at the point of use.
    // Angles and pure ratios are not, so a new piece needs `* s` on its position and on its size,
    // or it will drift out of place on the larger shark.
    const float s = look.scale;
    // The stations run from the snout at z 1.68 back to -1.32, widest near the middle at 0.46. The
    // first and last have no width or height, which closes the body in a point at both ends.
    const MeshRef body = share(kit::loft(sections({{1.68f, 0.0f, 0.0f, 0.0f},
                                                   {1.6f, 0.02f, 0.11f, 0.08f},
                                                   {1.42f, 0.04f, 0.24f, 0.19f},
                                                   {1.1f, 0.04f, 0.35f, 0.31f},
                                                   {0.6f, 0.02f, 0.44f, 0.42f},
                                                   {0.05f, 0.0f, 0.46f, 0.44f},
                                                   {-0.5f, 0.02f, 0.38f, 0.37f},
                                                   {-1.0f, 0.04f, 0.25f, 0.26f},
                                                   {-1.25f, 0.04f, 0.18f, 0.2f},
                                                   {-1.32f, 0.04f, 0.0f, 0.0f}},
                                                  s),
                                         14, look.back, look.belly));
    // Drawn directly in the model's space, so it is placed without an offset. The base points, at
    // y 0.24 to 0.36, lie below the top of the body there (about 0.4 or more), so the fin's lower
    // edge is buried and no gap shows. The points must keep their order round the outline, as
    // kit::fin requires.
    const MeshRef dorsal = share(kit::fin(outline({{0.38f, 0.3f},
                                                   {0.12f, 0.72f},
                                                   {-0.12f, 1.02f},
                                                   {-0.22f, 0.98f},
                                                   {-0.2f, 0.72f},
                                                   {-0.38f, 0.36f},
                                                   {-0.3f, 0.26f},
                                                   {0.2f, 0.24f}},
                                                  s),
                                          0.09f * s));
    // Pectorals are drawn in the Z-Y plane and laid out sideways: swept back, tips drooping.
    const MeshRef pectoral = share(
        kit::fin(outline({{0.2f, 0.0f}, {0.02f, 0.6f}, {-0.2f, 0.78f}, {-0.18f, 0.6f}, {-0.12f, 0.0f}}, s),
                 0.07f * s));
    // The lofted body carries its own colours, so it is given plain white where the fins are given
    // a tint. The pectorals are rolled 105 degrees rather than 90, which lays them out sideways
    // and leaves the tips 15 degrees below level; the opposite signs of x and of the roll mirror
    // the pair.
    std::vector<MeshPart> parts{
        MeshPart{body, Mat4(1.0f), Vec4(1.0f)}, piece(dorsal, look.fin, Vec3(0.0f)),
        piece(pectoral, look.fin, Vec3(0.3f, -0.22f, 0.55f) * s, Vec3(15.0f, 0.0f, -105.0f)),
        piece(pectoral, look.fin, Vec3(-0.3f, -0.22f, 0.55f) * s, Vec3(15.0f, 0.0f, 105.0f))};
    // Mirrors the eyes and gills by multiplying x, and the yaw that turns a slit along the flank,
    // by -1 or 1.
    for (float side : {-1.0f, 1.0f}) {
        parts.push_back(
            piece(kit::bead(), kSharkEye, Vec3(side * 0.27f, 0.12f, 1.22f) * s, Vec3(0.0f), Vec3(0.1f * s)));
        // Successive slits step 0.1 back and 0.01 outward, from z 0.9 and x 0.39 to z 0.6 and x
        // 0.42, since the body widens toward its middle.
        for (int g = 0; g < 4; ++g)  // gill slits behind the eye
            parts.push_back(piece(kit::chip(), kGill,
                                  Vec3(side * (0.39f + 0.01f * static_cast<float>(g)), 0.0f,
                                       0.9f - 0.1f * static_cast<float>(g)) *
                                      s,
                                  Vec3(-8.0f, side * 22.0f, 0.0f), Vec3(0.015f, 0.26f, 0.022f) * s));
    }
    // The upper jaw under the snout: the mouth's roof and a row of teeth along its rim.
    parts.push_back(piece(kit::block(), kMouth, Vec3(0.0f, -0.2f, 1.2f) * s, Vec3(6.0f, 0.0f, 0.0f),
                          Vec3(0.36f, 0.06f, 0.42f) * s));
    // Seven teeth on an arc centred on the snout. `a` runs from -0.96 to 0.96 radians, so the
    // middle tooth (t = 3, a = 0) sits furthest forward at z 1.42 and the outer ones at x 0.16, z
    // 1.33. A spike points up as made; the half turn about X makes it hang.
    for (int t = 0; t < 7; ++t) {
        const float a = (static_cast<float>(t) - 3.0f) * 0.32f;
        parts.push_back(piece(spike(), kTeeth,
                              Vec3(0.19f * std::sin(a), -0.21f, 1.22f + 0.2f * std::cos(a)) * s,
                              Vec3(180.0f, 0.0f, 0.0f), Vec3(0.05f, 0.08f, 0.05f) * s));
    }
    // The z step is multiplied by `side` as well, so the flanks are not mirror images: the marks
    // sit at z 0.1, 0.22 and 0.34 on one side and at 0.1, -0.02 and -0.14 on the other.
    if (look.scarred)  // old bite marks tell the hunter from the patrolling sharks at a glance
        for (float side : {-1.0f, 1.0f})
            for (int k = 0; k < 3; ++k)
                parts.push_back(piece(kit::chip(), kScar,
                                      Vec3(side * 0.4f, 0.18f - 0.1f * static_cast<float>(k),
                                           0.1f + 0.12f * static_cast<float>(k) * side) *
                                          s,
                                      Vec3(0.0f, side * 14.0f, side * 35.0f), Vec3(0.02f, 0.03f, 0.42f) * s));
    // The name matters: with the Animator on the owner, kit::modelRoot finds the object to pose by
    // looking for the child called "Model".
    GameObject* model = w.createObject("Model", owner);
    Material skin = Material::colored(Vec4(1.0f));
    // The same material goes to the tail and the jaw below, so the moving parts shine like the
    // body they join.
    skin.specular = 1.6f;  // wet skin
    kit::skin(model, parts, skin);

    // The tail stalk and the crescent of the caudal fin beat from the root of the tail.
    const MeshRef stalk = share(kit::loft(sections({{0.12f, 0.0f, 0.21f, 0.23f},
                                                    {-0.25f, 0.01f, 0.15f, 0.18f},
                                                    {-0.6f, 0.02f, 0.08f, 0.12f},
                                                    {-0.85f, 0.03f, 0.05f, 0.09f},
                                                    {-0.95f, 0.03f, 0.0f, 0.0f}},
                                                   s),
                                          10, look.back, look.belly));
    // Both lobes and the keel are drawn in the tail's own space, with the hinge at the origin, so
    // they swing with the stalk. The upper lobe reaches 0.92 above the hinge and the lower one
    // 0.56 below it.
    const MeshRef upperLobe = share(kit::fin(outline({{-0.62f, 0.02f},
                                                      {-0.85f, 0.35f},
                                                      {-1.12f, 0.82f},
                                                      {-1.3f, 0.92f},
                                                      {-1.24f, 0.7f},
                                                      {-1.1f, 0.3f},
                                                      {-1.02f, 0.0f},
                                                      {-0.84f, -0.06f}},
                                                     s),
                                             0.07f * s));
    const MeshRef lowerLobe = share(kit::fin(outline({{-0.7f, 0.0f},
                                                      {-0.8f, -0.12f},
                                                      {-0.98f, -0.44f},
                                                      {-1.14f, -0.56f},
                                                      {-1.1f, -0.36f},
                                                      {-1.0f, -0.1f}},
                                                     s),
                                             0.07f * s));
    // One mesh used twice: as drawn for the upper keel, then rolled half a turn about Z and shrunk
    // to 0.8 for the lower one.
    const MeshRef keel = share(
        kit::fin(outline({{-0.05f, 0.12f}, {-0.32f, 0.3f}, {-0.42f, 0.26f}, {-0.38f, 0.12f}}, s), 0.05f * s));
    // The pivot is the point the tail turns about. The body ends at z -1.32 and the stalk starts
    // 0.12 ahead of the pivot, at -1.0, so the two overlap by 0.32 units and the joint stays
    // covered while the tail beats. Move the pivot and both ends of that overlap need checking.
    kit::part(w, "Tail", model, Vec3(0.0f, 0.04f, -1.12f) * s,
              {MeshPart{stalk, Mat4(1.0f), Vec4(1.0f)}, piece(upperLobe, look.fin, Vec3(0.0f)),
               piece(lowerLobe, look.fin, Vec3(0.0f)), piece(keel, look.fin, Vec3(0.0f)),
               piece(keel, look.fin, Vec3(0.0f, -0.04f, -0.05f) * s, Vec3(0.0f, 0.0f, 180.0f), Vec3(0.8f))},
              skin);

    // The lower jaw hinges under the eyes: belly-coloured outside, the mouth and teeth on top.
    const MeshRef chin = share(kit::loft(sections({{0.0f, 0.0f, 0.26f, 0.08f},
                                                   {0.22f, -0.01f, 0.24f, 0.07f},
                                                   {0.42f, 0.0f, 0.15f, 0.05f},
                                                   {0.5f, 0.01f, 0.0f, 0.0f}},
                                                  s),
                                         10, kMouth, look.belly));
    std::vector<MeshPart> jaw{MeshPart{chin, Mat4(1.0f), Vec4(1.0f)}};
    // Six teeth against seven above: the half step in `a` puts them between the upper ones. The
    // innermost pair stands at x 0.03 either side, between the upper teeth at 0 and 0.06. They
    // keep the spike's upright direction, and their places are measured from the hinge.
    for (int t = 0; t < 6; ++t) {
        const float a = (static_cast<float>(t) - 2.5f) * 0.34f;
        jaw.push_back(piece(spike(), kTeeth,
                            Vec3(0.17f * std::sin(a), 0.05f, 0.14f + 0.24f * std::cos(a)) * s, Vec3(0.0f),
                            Vec3(0.045f, 0.08f, 0.045f) * s));
    }
    // The jaw mesh starts at z 0 in its own space, so this pivot is its rear edge and a positive
    // turn about X swings the front down and opens the mouth. poseShark finds the part by this
    // name.
    kit::part(w, "Jaw", model, Vec3(0.0f, -0.26f, 0.98f) * s, jaw, skin);
    return model;
}

// Writes the complete pose in absolute values, so nothing of the previous state is left over:
// leaving out `offset` puts the model back at its owner's origin. Angles are in degrees and the
// empty path means the root itself. With an Animator placed on the model directly, that object's
// own local position is what gets overwritten.
void poseShark(GameObject* root, float tail, float jaw, Vec3 bodyEuler, Vec3 offset = Vec3(0.0f)) {
    kit::turn(root, "", bodyEuler);
    kit::moveTo(root, "", offset);
    kit::turn(root, "Tail", Vec3(0.0f, tail, 0.0f));
    kit::turn(root, "Jaw", Vec3(jaw, 0.0f, 0.0f));
}

// Keeps no fields; the pose follows from the state's name and the time `t` alone. A state name not
// handled below falls through to swimming.
class EnemySharkController final : public AnimatorController {
public:
    std::string defaultState() const override { return "Swim"; }
    void pose(Animator& a, GameObject& model, double t) override {
        GameObject* root = kit::modelRoot(model);
        if (a.state() == "death") {
            // Over 1.6 seconds `u` goes from 0 to 1 and then stays there, so the shark rolls belly
            // up, tips 10 degrees and sinks 0.8 units, then holds. The factor 1 - u lets the tail
            // beat die away in the same time.
            const float u = kit::ease01(t, 1.6);
            poseShark(root, 8.0f * (1.0f - u) * kit::wave(t, 9.0f), 22.0f, Vec3(10.0f * u, 0.0f, 180.0f * u),
                      Vec3(0.0f, -0.8f * u, 0.0f));
        } else if (a.state() == "AttackUp") {
            // Taking the absolute value turns one swing of the wave into two snaps, about five in
            // two seconds, with the jaw between 8 and 40 degrees. The nose comes up by 22 degrees
            // within the first quarter second and stays up.
            const float snap = std::fabs(kit::wave(t, 8.0f));
            poseShark(root, 32.0f * kit::wave(t, 13.0f), 8.0f + 32.0f * snap,
                      Vec3(-22.0f * kit::ease01(t, 0.25), 0.0f, 0.0f));
        } else {
            // The body yaws by 4 degrees at the same rate as the tail but about a quarter cycle
            // apart (1.6 radians), so the beat seems to travel along the fish. The two rates have
            // to stay equal or the sway drifts against the tail. The jaw opens and closes slowly
            // between 2 and 6 degrees.
            poseShark(root, 20.0f * kit::wave(t, 5.5f), 4.0f + 2.0f * kit::wave(t, 1.3f),
                      Vec3(0.0f, 4.0f * kit::wave(t, 5.5f, 1.6f), 0.0f));
        }
    }
};

// Each name is both the trigger that asks for the bite and the state that plays it, and pose()
// compares against the same strings. Renaming one means changing it there and in the code that
// raises it.
constexpr std::array<const char*, 7> kBites{"Bite",   "BiteRight",      "BiteLeft",     "BiteDown",
                                            "BiteUp", "TwistBiteRight", "TwistBiteLeft"};
// Used by transitions() to end a bite and by pose() to time its arc, so the jaw is back at rest
// just as swimming resumes. kHitSeconds ties the two together in the same way for a hit.
constexpr double kBiteSeconds = 0.45;
constexpr double kHitSeconds = 0.5;

// Transitions turn triggers into states; the pose then blends the steering floats with the move
// being played. The one value carried from frame to frame, the swim clock, lives in the Animator
// as "_swimTime", so the controller itself holds nothing.
class ChasingSharkController final : public AnimatorController {
public:
    std::string defaultState() const override { return "Swim"; }

    void transitions(Animator& a) override {
        // Death is tested before anything else, so it cuts into a hit or a bite. The early return
        // that follows keeps hits, bites and the timed return to "Swim" from ending it; "Rebirth"
        // is the way out.
        if (a.consumeTrigger("Death")) a.play("Death");
        if (a.state() == "Death") {
            if (a.consumeTrigger("Rebirth")) a.play("Swim");
            return;
        }
        // Throws away a "Rebirth" raised while alive. Left standing, it would be consumed on the
        // next death and revive the shark at once.
        a.resetTrigger("Rebirth");
        // Accepted in any living state, so a hit breaks off a bite, whereas a bite has to wait for
        // "Swim".
        if (a.consumeTrigger("Hit")) a.play("Hit");
        // The trigger is consumed before the state is looked at, so a bite asked for during
        // another move is dropped instead of firing late, once the shark swims again.
        for (const char* bite : kBites)
            if (a.consumeTrigger(bite) && a.state() == "Swim") a.play(bite);
        // While swimming this yields the bite length, which does no harm because the next test
        // leaves "Swim" out.
        const double length = a.state() == "Hit" ? kHitSeconds : kBiteSeconds;
        if (a.state() != "Swim" && a.timeInState() >= length) a.play("Swim");
    }

    // The swim clock is advanced in here, so this should run once a frame; a second call would
    // push the tail ahead.
    void pose(Animator& a, GameObject& model, double t) override {
        GameObject* root = kit::modelRoot(model);
        const std::string& s = a.state();
        // The inputs are clamped before use, which bounds the pose whatever the caller sets: drive
        // 0 to 2, bank 30 degrees, pitch 15 and roll 10 either way.
        const float forward = std::clamp(a.getFloat("Forward"), 0.0f, 2.0f);
        const float bank = -30.0f * std::clamp(a.getFloat("Turn"), -1.0f, 1.0f);
        const float pitch = -15.0f * std::clamp(a.getFloat("UpDown"), -1.0f, 1.0f);
        const float roll = 10.0f * std::clamp(a.getFloat("Roll"), -1.0f, 1.0f);
        // The tail beats faster and wider with the drive; the phase runs on swim time, not state time.
        const double swim = a.getFloat("_swimTime") + time::deltaTime() * (1.0f + forward);
        // The wrap keeps the stored number small: a float that grew without limit would in time be
        // too coarse to take up a single frame's step.
        a.setFloat("_swimTime", static_cast<float>(std::fmod(swim, 1000.0)));
        const float tail = (14.0f + 10.0f * forward) * kit::wave(swim, 5.0f);
        // Steering is ignored from here on: the shark turns belly up over 1.5 seconds with its
        // tail still and its jaw hanging, and stays so until the state changes.
        if (s == "Death") {
            const float u = kit::ease01(t, 1.5);
            poseShark(root, 0.0f, 18.0f, Vec3(0.0f, 0.0f, 180.0f * u));
            return;
        }
        if (s == "Hit") {
            // A fast shudder that fades: the first factor falls from 1 to 0 over the hit while the
            // wave makes a little over two swings. Steering still applies, so a hit shark keeps
            // its bank and pitch.
            const float shake = (1.0f - kit::ease01(t, kHitSeconds)) * kit::wave(t, 30.0f);
            poseShark(root, 35.0f * shake, 10.0f, Vec3(pitch, 12.0f * shake, bank + roll));
            return;
        }
        // Half a sine over the eased time: 0 at the start, 1 halfway, back to about 0 at the end.
        // Everything scaled by it therefore leaves the swimming pose and returns to it without a
        // jump, and the jaw goes from 5 to 43 degrees and back.
        const float bite = std::sin(3.14159f * kit::ease01(t, kBiteSeconds));
        // Resting values, which swimming keeps. A plain "Bite" changes the jaw alone; the directed
        // ones add a yaw, pitch or twist on top of the steering, so the shark can snap sideways
        // while banking.
        float jaw = 5.0f, yaw = 0.0f, extraPitch = 0.0f, twist = 0.0f;
        if (s != "Swim") jaw = 5.0f + 38.0f * bite;
        if (s == "BiteRight") yaw = 25.0f * bite;
        if (s == "BiteLeft") yaw = -25.0f * bite;
        if (s == "BiteUp") extraPitch = -25.0f * bite;
        if (s == "BiteDown") extraPitch = 25.0f * bite;
        if (s == "TwistBiteRight") twist = -50.0f * bite;
        if (s == "TwistBiteLeft") twist = 50.0f * bite;
        poseShark(root, tail, jaw, Vec3(pitch + extraPitch, yaw, bank + roll + twist));
    }
};

// ---------------------------------------------------------------- enemy robot

const Vec4 kHull{0.72f, 0.32f, 0.13f, 1.0f};
const Vec4 kIron{0.26f, 0.27f, 0.3f, 1.0f};
// Marks the stripe across the chest plate and the bands on the shoulders.
const Vec4 kHazard{0.95f, 0.75f, 0.15f, 1.0f};
const Vec4 kVisor{1.0f, 0.2f, 0.12f, 1.0f};

// Poses the parts buildEnemyRobotModel makes, by name. A state other than "death" or "shoot" is
// treated as walking.
class EnemyRobotController final : public AnimatorController {
public:
    std::string defaultState() const override { return "walk"; }
    void pose(Animator& a, GameObject& model, double t) override {
        GameObject* root = kit::modelRoot(model);
        if (a.state() == "death") {  // topples back about its hips and settles on the seabed
            // The legs are not touched here, so they keep the angle the last living pose gave them
            // while the body falls.
            const float u = kit::ease01(t, 1.1);
            kit::turn(root, "", Vec3(-85.0f * u, 0.0f, 12.0f * u));
            kit::moveTo(root, "", Vec3(0.0f, -0.7f * u, 0.0f));
            kit::turn(root, "LeftArm", Vec3(-40.0f * u, 0.0f, -30.0f * u));
            kit::turn(root, "RightArm", Vec3(-40.0f * u, 0.0f, 30.0f * u));
            return;
        }
        // Undoes the walk's bob, or the sinking of a death, for the branches below; "shoot" sets
        // no position of its own and relies on this.
        kit::moveTo(root, "", Vec3(0.0f));
        if (a.state() == "shoot") {
            // Starts at 1 and falls to 0 in 0.3 seconds, so the recoil is strongest on the first
            // frame. Both arms are held 75 degrees forward; the right one is thrown to -60 and
            // settles back to -75, while the legs stay braced 8 degrees apart from the upright.
            const float kick = 1.0f - kit::ease01(t, 0.3);
            kit::turn(root, "", Vec3(-5.0f * kick, 0.0f, 0.0f));
            kit::turn(root, "LeftArm", Vec3(-75.0f, 0.0f, 0.0f));
            kit::turn(root, "RightArm", Vec3(-75.0f + 15.0f * kick, 0.0f, 0.0f));
            kit::turn(root, "LeftLeg", Vec3(-8.0f, 0.0f, 0.0f));
            kit::turn(root, "RightLeg", Vec3(8.0f, 0.0f, 0.0f));
            return;
        }
        // The limbs share this one swing: legs opposed, arms at half the angle and against the leg
        // of their own side. At the peak the left leg is at 24 degrees, the right at -24, the left
        // arm at -12 and the right at 12.
        const float stride = 24.0f * kit::wave(t, 4.5f);
        kit::turn(root, "", Vec3(0.0f, 0.0f, 2.5f * kit::wave(t, 4.5f)));
        // The absolute value lifts the body twice in a full cycle, once for each step. The rate
        // 4.5 has to match the stride and the sway above, or the bob falls out of time with the
        // feet.
        kit::moveTo(root, "", Vec3(0.0f, 0.05f * std::fabs(kit::wave(t, 4.5f)), 0.0f));
        kit::turn(root, "LeftLeg", Vec3(stride, 0.0f, 0.0f));
        kit::turn(root, "RightLeg", Vec3(-stride, 0.0f, 0.0f));
        kit::turn(root, "LeftArm", Vec3(-stride * 0.5f, 0.0f, 0.0f));
        kit::turn(root, "RightArm", Vec3(stride * 0.5f, 0.0f, 0.0f));
    }
};

// ---------------------------------------------------------------- sea monster

const Vec4 kMonsterSkin{0.3f, 0.18f, 0.4f, 1.0f};
const Vec4 kMonsterBelly{0.55f, 0.38f, 0.5f, 1.0f};
const Vec4 kMonsterSpot{0.2f, 0.55f, 0.45f, 1.0f};
const Vec4 kMonsterEye = kit::lamp(Vec3(1.0f, 0.82f, 0.15f), 1.6f);
// A bare colour without strength, because kit::lamp is applied to it twice: at 1.8 for the spots
// and tentacle tips and at 2.2 for the brighter lure.
const Vec3 kBioGlow{0.15f, 1.0f, 0.35f};
// Both how long transitions() protects "shoot" and how long pose() takes to close the mouth, so
// the mouth has just shut when another state may take over.
constexpr double kShootSeconds = 0.6;
// Sets the number of tentacles built and posed, and their spacing, 360 / 6 = 60 degrees. The
// builder and the controller both read it and would disagree if either used a count of its own.
constexpr int kMonsterTentacles = 6;

// The single source of these names for the builder and the controller, so that the parts looked up
// are the ones that were made.
std::string tentacleName(int i) {
    return "Tentacle" + std::to_string(i);
}

// The bools say what the monster is doing and transitions() maps them to a state, so callers need
// not play states by name, with "shoot" as the exception.
class SeaMonsterController final : public AnimatorController {
public:
    std::string defaultState() const override { return "idle"; }

    void transitions(Animator& a) override {
        // "shoot" is played by name and runs its course unless death comes first.
        if (a.state() == "shoot" && a.timeInState() < kShootSeconds && !a.getBool("death")) return;
        // The order of the tests is the priority: with "attack" and "swim" both raised, "attack"
        // wins. "shoot" is not among the results, so once its 0.6 seconds are over the next call
        // replaces it with whatever the bools ask for.
        const char* want = a.getBool("death")    ? "death"
                           : a.getBool("attack") ? "attack"
                           : a.getBool("swim")   ? "swim"
                                                 : "idle";
        // Playing just on a change matters: starting the wanted state again each frame would keep
        // its time near zero and freeze the motion.
        if (a.state() != want) a.play(want);
    }

    void pose(Animator& a, GameObject& model, double t) override {
        GameObject* root = kit::modelRoot(model);
        const std::string& s = a.state();
        const bool attacking = s == "attack";
        for (int i = 0; i < kMonsterTentacles; ++i) {  // curling, faster and wider in an attack
            // Must match the angle at which the builder set tentacle `i`. For i = 1 that is 60
            // degrees, and the part stands at x 0.52, z 0.3 from the centre; the same yaw points
            // its curl straight outward. The turn replaces the whole rotation, so the yaw is given
            // again in each pose.
            const float around = 360.0f * static_cast<float>(i) / kMonsterTentacles;
            // A lag of 1.1 radians from one tentacle to the next makes the sway ripple round the
            // body. In death the wave is dropped and they all ease to 60 degrees together.
            const float sway = s == "death"
                                   ? 60.0f * kit::ease01(t, 1.5)
                                   : (attacking ? 35.0f : 18.0f) *
                                         kit::wave(t, attacking ? 7.0f : 2.5f, 1.1f * static_cast<float>(i));
            kit::turn(root, tentacleName(i), Vec3(sway, around, 0.0f));
        }
        if (s == "death") {
            // Rolls most of the way over and sinks one unit in two seconds, then holds, with the
            // mouth left ajar at 25 degrees.
            const float u = kit::ease01(t, 2.0);
            kit::turn(root, "", Vec3(0.0f, 0.0f, 150.0f * u));
            kit::moveTo(root, "", Vec3(0.0f, -1.0f * u, 0.0f));
            kit::turn(root, "Mouth", Vec3(25.0f, 0.0f, 0.0f));
            return;
        }
        // In an attack the nose lift here, the lunge of 0.4 units and the opening mouth below all
        // use the same wave at rate 5, so they peak together, about three times in two seconds.
        // Change the rate in one and it must change in all three.
        kit::turn(
            root, "",
            Vec3(attacking ? -8.0f * std::fabs(kit::wave(t, 5.0f)) : 0.0f, 4.0f * kit::wave(t, 1.2f), 0.0f));
        kit::moveTo(
            root, "",
            Vec3(0.0f, 0.15f * kit::wave(t, 1.5f), attacking ? 0.4f * std::fabs(kit::wave(t, 5.0f)) : 0.0f));
        // An attack snaps the mouth again and again; a shot throws it open to 40 degrees at once
        // and closes it over the length of the state. Otherwise it stays slightly open.
        const float mouth = attacking      ? 40.0f * std::fabs(kit::wave(t, 5.0f))
                            : s == "shoot" ? 40.0f * (1.0f - kit::ease01(t, kShootSeconds))
                                           : 5.0f;
        kit::turn(root, "Mouth", Vec3(mouth, 0.0f, 0.0f));
    }
};

// ---------------------------------------------------------------- diver

const Vec4 kWetsuit{0.08f, 0.09f, 0.12f, 1.0f};
const Vec4 kTank{0.95f, 0.8f, 0.15f, 1.0f};
const Vec4 kMask{0.5f, 0.8f, 0.95f, 1.0f};
const Vec4 kSkin{0.85f, 0.65f, 0.5f, 1.0f};
const Vec4 kFlipper{0.1f, 0.45f, 0.85f, 1.0f};
const Vec4 kChromeDiver{0.75f, 0.77f, 0.8f, 1.0f};
const Vec4 kTorch{0.2f, 0.2f, 0.22f, 1.0f};

// Made on the first call and kept, so both arms, and any further divers, use one mesh. The
// shoulder end is at the origin and the arm runs along +Z, which lets the caller aim it with a
// rotation.
const MeshRef& diverArm() {
    static const MeshRef m =
        share(kit::loft({{0.0f, 0.0f, 0.09f, 0.09f}, {0.55f, 0.0f, 0.07f, 0.07f}, {0.6f, 0.0f, 0.05f, 0.05f}},
                        8, kWetsuit, kWetsuit));
    return m;
}

// One endless state, so the Animator argument goes unused.
class DiverController final : public AnimatorController {
public:
    std::string defaultState() const override { return "Swim"; }
    void pose(Animator&, GameObject& model, double t) override {
        GameObject* root = kit::modelRoot(model);
        // The legs kick in opposition at twice the rate of the slow bob below. The bob moves the
        // child "Model" and not the diver, so the collider and the position set by the owner stay
        // where they are.
        const float kick = 25.0f * kit::wave(t, 3.0f);
        kit::turn(root, "LeftLeg", Vec3(kick, 0.0f, 0.0f));
        kit::turn(root, "RightLeg", Vec3(-kick, 0.0f, 0.0f));
        kit::moveTo(root, "", Vec3(0.0f, 0.12f * kit::wave(t, 1.5f), 0.0f));
    }
};

}  // namespace

// ---------------------------------------------------------------- public builders

GameObject* buildEnemySharkModel(World& world, GameObject* owner) {
    return buildShark(world, owner, kEnemyShark);
}

std::shared_ptr<AnimatorController> makeEnemySharkAnimator() {
    return std::make_shared<EnemySharkController>();
}

GameObject* buildChasingSharkModel(World& world, GameObject* owner) {
    // Same part names as the enemy shark, which is what lets poseShark serve both controllers.
    return buildShark(world, owner, kGreatWhite);
}

std::shared_ptr<AnimatorController> makeChasingSharkAnimator() {
    return std::make_shared<ChasingSharkController>();
}

// The origin is at the hips, so the leg pivots lie at height 0 and the soles at -1.0 - 0.065,
// about -1.07. An owner has to stand it that far above the ground.
GameObject* buildEnemyRobotModel(World& world, GameObject* owner) {
    using kit::bead;
    const Vec4 lampRed = kit::lamp(Vec3(1.0f, 0.16f, 0.08f), 3.0f);
    GameObject* model = world.createObject("Model", owner);
    // Frame in dark iron, rust-orange armour plates bolted over it, red lamps.
    kit::skin(
        model,
        {piece(block(), kIron, Vec3(0.0f, 0.08f, 0.0f), Vec3(0.0f), Vec3(0.75f, 0.28f, 0.5f)),  // pelvis
         piece(rod(), kIron, Vec3(0.0f, 0.32f, 0.0f), Vec3(0.0f), Vec3(0.46f, 0.24f, 0.4f)),    // waist
         piece(block(), kIron, Vec3(0.0f, 0.78f, -0.02f), Vec3(0.0f), Vec3(0.95f, 0.72f, 0.6f)),
         piece(block(), kHull, Vec3(0.0f, 0.9f, 0.3f), Vec3(-8.0f, 0.0f, 0.0f),
               Vec3(1.08f, 0.56f, 0.18f)),  // chest plate
         piece(block(), kHazard, Vec3(0.0f, 0.68f, 0.38f), Vec3(-8.0f, 0.0f, 0.0f),
               Vec3(0.86f, 0.07f, 0.04f)),
         piece(block(), kHull, Vec3(0.0f, 0.47f, 0.3f), Vec3(0.0f), Vec3(0.7f, 0.1f, 0.08f)),  // belly slats
         piece(block(), kHull, Vec3(0.0f, 0.33f, 0.28f), Vec3(0.0f), Vec3(0.6f, 0.09f, 0.08f)),
         piece(block(), kHull, Vec3(0.0f, 0.86f, -0.4f), Vec3(0.0f), Vec3(0.86f, 0.66f, 0.26f)),  // back pack
         piece(rod(), kIron, Vec3(0.26f, 1.22f, -0.42f), Vec3(0.0f), Vec3(0.12f, 0.28f, 0.12f)),
         piece(rod(), kIron, Vec3(-0.26f, 1.22f, -0.42f), Vec3(0.0f), Vec3(0.12f, 0.28f, 0.12f)),
         piece(bead(), lampRed, Vec3(0.3f, 1.05f, 0.4f), Vec3(0.0f), Vec3(0.09f)),  // chest lamps
         piece(bead(), lampRed, Vec3(-0.3f, 1.05f, 0.4f), Vec3(0.0f), Vec3(0.09f)),
         // The belly cannon the robot's shots leave from.
         piece(block(), kIron, Vec3(0.0f, 0.35f, 0.42f), Vec3(0.0f), Vec3(0.3f, 0.24f, 0.2f)),
         piece(rod(), kIron, Vec3(0.0f, 0.35f, 0.62f), Vec3(90.0f, 0.0f, 0.0f), Vec3(0.16f, 0.36f, 0.16f)),
         piece(rod(), lampRed, Vec3(0.0f, 0.35f, 0.8f), Vec3(90.0f, 0.0f, 0.0f), Vec3(0.2f, 0.05f, 0.2f)),
         // Neck and head: a helmet with a crest, a red visor and an antenna.
         piece(rod(), kIron, Vec3(0.0f, 1.22f, 0.0f), Vec3(0.0f), Vec3(0.26f, 0.14f, 0.26f)),
         piece(block(), kIron, Vec3(0.0f, 1.43f, 0.03f), Vec3(0.0f), Vec3(0.46f, 0.36f, 0.44f)),
         piece(block(), kHull, Vec3(0.0f, 1.56f, 0.0f), Vec3(0.0f), Vec3(0.5f, 0.12f, 0.5f)),
         piece(block(), kHull, Vec3(0.0f, 1.66f, -0.02f), Vec3(0.0f), Vec3(0.1f, 0.12f, 0.42f)),
         piece(block(), lampRed, Vec3(0.0f, 1.45f, 0.255f), Vec3(0.0f), Vec3(0.36f, 0.08f, 0.03f)),
         piece(rod(), kIron, Vec3(0.17f, 1.75f, -0.12f), Vec3(0.0f), Vec3(0.03f, 0.3f, 0.03f)),
         piece(bead(), lampRed, Vec3(0.17f, 1.91f, -0.12f), Vec3(0.0f), Vec3(0.07f))});
    // A side of -1 builds the left limbs and 1 the right. Offsets along X and rolls about Z are
    // multiplied by it to mirror the pieces. Shoulder and hip are the origins of their parts, so
    // the controller's turns swing a limb about its joint; pieces added here must be placed
    // relative to that joint, not to the body.
    for (float side : {-1.0f, 1.0f}) {
        // Shoulder ball under a pauldron, upper arm, elbow, armoured forearm and a claw.
        kit::part(
            world, side < 0.0f ? "LeftArm" : "RightArm", model, Vec3(0.68f * side, 1.15f, 0.0f),
            {piece(bead(), kIron, Vec3(0.0f), Vec3(0.0f), Vec3(0.34f)),
             piece(block(), kHull, Vec3(0.07f * side, 0.12f, 0.0f), Vec3(0.0f, 0.0f, -18.0f * side),
                   Vec3(0.44f, 0.2f, 0.52f)),
             piece(block(), kHazard, Vec3(0.12f * side, 0.18f, 0.0f), Vec3(0.0f, 0.0f, -18.0f * side),
                   Vec3(0.3f, 0.2f, 0.06f)),
             piece(rod(), kIron, Vec3(0.05f * side, -0.3f, 0.0f), Vec3(0.0f), Vec3(0.2f, 0.42f, 0.2f)),
             piece(bead(), kIron, Vec3(0.05f * side, -0.54f, 0.0f), Vec3(0.0f), Vec3(0.24f)),
             piece(block(), kHull, Vec3(0.06f * side, -0.78f, 0.02f), Vec3(0.0f), Vec3(0.27f, 0.42f, 0.3f)),
             piece(block(), kIron, Vec3(0.06f * side, -1.02f, 0.02f), Vec3(0.0f), Vec3(0.22f, 0.12f, 0.24f)),
             piece(spike(), kIron, Vec3(0.06f * side, -1.06f, 0.1f), Vec3(180.0f, 0.0f, 0.0f),
                   Vec3(0.07f, 0.16f, 0.07f)),
             piece(spike(), kIron, Vec3(0.06f * side, -1.06f, -0.06f), Vec3(180.0f, 0.0f, 0.0f),
                   Vec3(0.07f, 0.16f, 0.07f))});
        // Hip ball, armoured thigh, knee with its cap, shin with a guard, a broad foot.
        kit::part(world, side < 0.0f ? "LeftLeg" : "RightLeg", model, Vec3(0.28f * side, 0.0f, 0.0f),
                  {piece(bead(), kIron, Vec3(0.0f), Vec3(0.0f), Vec3(0.3f)),
                   piece(block(), kHull, Vec3(0.0f, -0.27f, 0.0f), Vec3(0.0f), Vec3(0.3f, 0.4f, 0.34f)),
                   piece(bead(), kIron, Vec3(0.0f, -0.52f, 0.0f), Vec3(0.0f), Vec3(0.22f)),
                   piece(block(), kHull, Vec3(0.0f, -0.5f, 0.12f), Vec3(-10.0f, 0.0f, 0.0f),
                         Vec3(0.22f, 0.18f, 0.1f)),
                   piece(block(), kIron, Vec3(0.0f, -0.76f, 0.0f), Vec3(0.0f), Vec3(0.24f, 0.36f, 0.28f)),
                   piece(block(), kHull, Vec3(0.0f, -0.74f, 0.14f), Vec3(0.0f), Vec3(0.27f, 0.3f, 0.08f)),
                   piece(block(), kIron, Vec3(0.0f, -1.0f, 0.08f), Vec3(0.0f), Vec3(0.34f, 0.13f, 0.56f))});
    }
    return model;
}

std::shared_ptr<AnimatorController> makeEnemyRobotAnimator() {
    return std::make_shared<EnemyRobotController>();
}

GameObject* buildSeaMonsterModel(World& world, GameObject* owner) {
    using kit::bead;
    // One colour for the flank spots and the tentacle tips, kept a little dimmer than the lure.
    const Vec4 spot = kit::lamp(kBioGlow, 1.8f);
    GameObject* model = world.createObject("Model", owner);
    // A bulbous lofted head and mantle, great yellow eyes, a ridge of spines, glowing spots and a
    // lure nodding over the brow; the lower jaw and the tentacles move.
    std::vector<MeshPart> body{
        MeshPart{share(kit::loft({{-1.35f, 0.15f, 0.0f, 0.0f},
                                  {-1.2f, 0.12f, 0.45f, 0.42f},
                                  {-0.75f, 0.06f, 0.85f, 0.8f},
                                  {-0.1f, 0.0f, 1.02f, 0.9f},
                                  {0.5f, -0.02f, 0.95f, 0.8f},
                                  {0.95f, -0.08f, 0.7f, 0.56f},
                                  {1.15f, -0.12f, 0.42f, 0.32f},
                                  {1.22f, -0.14f, 0.0f, 0.0f}},
                                 16, kMonsterSkin, kMonsterBelly)),
                 Mat4(1.0f), Vec4(1.0f)},
        // The mouth's roof and the upper fangs along its rim.
        piece(block(), kMouth, Vec3(0.0f, -0.42f, 0.92f), Vec3(0.0f), Vec3(0.8f, 0.06f, 0.42f)),
    };
    // The pupil is a small flattened bead set forward in the eye: its front reaches z 1.03 and the
    // eyeball's 1.01, so it just breaks the surface. Enlarging the eye without moving the pupil
    // would hide it.
    for (float side : {-1.0f, 1.0f}) {
        body.push_back(piece(bead(), kMonsterEye, Vec3(side * 0.5f, 0.3f, 0.82f), Vec3(0.0f), Vec3(0.38f)));
        body.push_back(
            piece(bead(), kEye, Vec3(side * 0.55f, 0.32f, 0.98f), Vec3(0.0f), Vec3(0.15f, 0.2f, 0.1f)));
        body.push_back(piece(block(), kMonsterSkin, Vec3(side * 0.5f, 0.54f, 0.84f),
                             Vec3(0.0f, 0.0f, side * 15.0f),
                             Vec3(0.46f, 0.1f, 0.3f)));  // a brow over each eye
    }
    // Five fangs from x -0.4 to 0.4, turned over to point down. Toward the corners they sit
    // slightly further back and get shorter: the outer pair is at z 1.05 and 0.2 long, the middle
    // one at z 1.1 and 0.22 long.
    for (int t = 0; t < 5; ++t) {
        const float x = (static_cast<float>(t) - 2.0f) * 0.2f;
        body.push_back(piece(spike(), kTeeth, Vec3(x, -0.4f, 1.1f - 0.12f * std::fabs(x)),
                             Vec3(180.0f, 0.0f, 0.0f), Vec3(0.09f, 0.22f - 0.04f * std::fabs(x), 0.09f)));
    }
    // From front to back the spines step 0.4 along the body, from z 0.45 to -1.15, while their
    // base drops from 0.82 to 0.66 and their height shrinks from 0.5 to 0.3. The tilt leans the
    // tips backward.
    for (int i = 0; i < 5; ++i) {  // spines along the back
        const float z = 0.45f - 0.4f * static_cast<float>(i);
        body.push_back(piece(spike(), kMonsterSpot, Vec3(0.0f, 0.82f - 0.04f * static_cast<float>(i), z),
                             Vec3(-25.0f, 0.0f, 0.0f),
                             Vec3(0.14f, 0.5f - 0.05f * static_cast<float>(i), 0.22f)));
    }
    // Two spots to a row: `i % 2` picks the side and the whole-number `i / 2` the row, giving z
    // 0.5, 0.2, -0.1, -0.4 and -0.7. Heights alternate between rows for a zigzag. The square root
    // keeps a spot on a circle of radius 0.9, so a higher one moves inward: `up` 0.15 gives x
    // 0.89, 0.27 gives 0.87.
    for (int i = 0; i < 10; ++i) {  // bioluminescent spots on the flanks
        const float side = i % 2 == 0 ? 1.0f : -1.0f;
        const float z = 0.5f - 0.3f * static_cast<float>(i / 2);
        const float up = 0.15f + 0.12f * static_cast<float>((i / 2) % 2);
        body.push_back(piece(bead(), spot, Vec3(side * 0.9f * std::sqrt(1.0f - up * up), up * 0.9f, z),
                             Vec3(0.0f), Vec3(0.12f)));
    }
    // The lure: a stalk bending forward from the brow with a glowing bulb.
    body.push_back(piece(rod(), kMonsterSkin, Vec3(0.0f, 1.05f, 0.55f), Vec3(35.0f, 0.0f, 0.0f),
                         Vec3(0.07f, 0.7f, 0.07f)));
    // Continues the stalk from where the first rod ends. That one's tip is at about y 1.34, z
    // 0.75, and so is the rear end of this one; its front end, near y 1.26, z 1.25, reaches into
    // the bulb. Changing one angle or length means working out the others again.
    body.push_back(piece(rod(), kMonsterSkin, Vec3(0.0f, 1.3f, 1.0f), Vec3(100.0f, 0.0f, 0.0f),
                         Vec3(0.06f, 0.5f, 0.06f)));
    body.push_back(
        piece(bead(), kit::lamp(kBioGlow, 2.2f), Vec3(0.0f, 1.18f, 1.28f), Vec3(0.0f), Vec3(0.22f)));
    kit::skin(model, body);

    // Starts at its hinge and tapers forward, with the mouth's colour on top and the belly's
    // underneath. From the pivot at z 0.58 it reaches 0.62 further, to 1.20, just short of the
    // snout at 1.22, so the closed jaw fits under the head.
    const MeshRef chin = share(kit::loft({{0.0f, 0.0f, 0.55f, 0.14f},
                                          {0.3f, -0.03f, 0.5f, 0.13f},
                                          {0.55f, 0.0f, 0.34f, 0.09f},
                                          {0.62f, 0.02f, 0.0f, 0.0f}},
                                         12, kMouth, kMonsterBelly));
    std::vector<MeshPart> jaw{MeshPart{chin, Mat4(1.0f), Vec4(1.0f)}};
    // Four teeth at x -0.33, -0.11, 0.11 and 0.33, which fall between the five fangs above.
    for (int t = 0; t < 4; ++t) {
        const float x = (static_cast<float>(t) - 1.5f) * 0.22f;
        jaw.push_back(piece(spike(), kTeeth, Vec3(x, 0.08f, 0.4f), Vec3(0.0f), Vec3(0.08f, 0.2f, 0.08f)));
    }
    kit::part(world, "Mouth", model, Vec3(0.0f, -0.47f, 0.58f), jaw);

    // Tentacles hang from under the mantle, curling outward toward their glowing tips.
    const MeshRef arm = share(kit::loft({{0.0f, 0.0f, 0.2f, 0.2f},
                                         {0.5f, 0.04f, 0.16f, 0.16f},
                                         {1.0f, 0.16f, 0.11f, 0.11f},
                                         {1.4f, 0.34f, 0.06f, 0.06f},
                                         {1.52f, 0.38f, 0.0f, 0.0f}},
                                        8, kMonsterSkin, kMonsterBelly));
    // The arm is lofted along +Z and bends toward +Y; the quarter turn about X makes it hang down
    // and curl toward +Z instead. The yaw that faces the curl outward is not set here but by the
    // controller's pose, so before the first pose all six curl the same way.
    for (int i = 0; i < kMonsterTentacles; ++i) {
        const float around = 6.2831853f * static_cast<float>(i) / kMonsterTentacles;
        kit::part(world, tentacleName(i), model,
                  Vec3(0.6f * std::sin(around), -0.6f, 0.6f * std::cos(around)),
                  {piece(arm, Vec4(1.0f), Vec3(0.0f), Vec3(90.0f, 0.0f, 0.0f)),
                   piece(bead(), spot, Vec3(0.0f, -1.3f, 0.36f), Vec3(0.0f), Vec3(0.1f))});
    }
    return model;
}

std::shared_ptr<AnimatorController> makeSeaMonsterAnimator() {
    return std::make_shared<SeaMonsterController>();
}

// Builds the diver as an outer object with tag, collider and Animator, and a child "Model" that
// holds the visible parts. The outer object carries no mesh of its own.
GameObject* buildScubaDiver(World& world, GameObject* parent) {
    GameObject* diver = world.createObject("ScubaDiver", parent);
    diver->setTag("ScubaDiver");
    // Swims face down, head along +Z: a lofted wetsuit with a stripe, a yellow tank on the back
    // with its hose, a hooded head behind a mask, a torch glowing in the right hand.
    using kit::bead;
    GameObject* model = world.createObject("Model", diver);
    std::vector<MeshPart> body{
        MeshPart{share(kit::loft({{-0.62f, -0.02f, 0.2f, 0.15f},
                                  {-0.4f, 0.0f, 0.27f, 0.19f},
                                  {0.0f, 0.0f, 0.31f, 0.21f},
                                  {0.35f, 0.01f, 0.34f, 0.22f},
                                  {0.55f, 0.02f, 0.22f, 0.17f},
                                  {0.66f, 0.03f, 0.1f, 0.09f},
                                  {0.7f, 0.03f, 0.0f, 0.0f}},
                                 12, kWetsuit, kWetsuit)),
                 Mat4(1.0f), Vec4(1.0f)},
        piece(rod(), kTank, Vec3(0.0f, 0.3f, -0.02f), Vec3(90.0f, 0.0f, 0.0f), Vec3(0.26f, 0.72f, 0.26f)),
        piece(bead(), kTank, Vec3(0.0f, 0.3f, 0.34f), Vec3(0.0f), Vec3(0.26f)),
        piece(bead(), kTank, Vec3(0.0f, 0.3f, -0.38f), Vec3(0.0f), Vec3(0.26f)),
        piece(rod(), kChromeDiver, Vec3(0.0f, 0.3f, 0.52f), Vec3(90.0f, 0.0f, 0.0f),
              Vec3(0.08f, 0.14f, 0.08f)),
        piece(rod(), kWetsuit, Vec3(0.1f, 0.12f, 0.66f), Vec3(60.0f, 0.0f, 0.0f),
              Vec3(0.04f, 0.4f, 0.04f)),  // hose
        piece(kit::chip(), kWetsuit, Vec3(0.0f, 0.2f, 0.18f), Vec3(0.0f),
              Vec3(0.66f, 0.06f, 0.06f)),  // straps
        piece(kit::chip(), kWetsuit, Vec3(0.0f, 0.2f, -0.22f), Vec3(0.0f), Vec3(0.62f, 0.06f, 0.06f)),
        piece(ball(), kWetsuit, Vec3(0.0f, 0.06f, 0.84f), Vec3(0.0f), Vec3(0.32f, 0.32f, 0.36f)),  // hood
        piece(ball(), kSkin, Vec3(0.0f, -0.05f, 0.93f), Vec3(0.0f), Vec3(0.2f, 0.16f, 0.16f)),
        piece(block(), kMask, Vec3(0.0f, -0.04f, 1.0f), Vec3(-15.0f, 0.0f, 0.0f), Vec3(0.26f, 0.13f, 0.06f)),
        piece(block(), kFlipper, Vec3(0.0f, -0.04f, 0.98f), Vec3(-15.0f, 0.0f, 0.0f),
              Vec3(0.3f, 0.16f, 0.04f)),
        piece(rod(), kTank, Vec3(0.0f, -0.16f, 0.98f), Vec3(90.0f, 0.0f, 0.0f),
              Vec3(0.07f, 0.08f, 0.07f)),  // regulator
    };
    // The shared arm is tipped 35 degrees down and 14 outward. Its 0.6 length then drops by about
    // 0.34 from the shoulder, and the bead placed there closes the end as a hand.
    for (float side : {-1.0f, 1.0f}) {
        body.push_back(piece(kit::chip(), kFlipper, Vec3(side * 0.3f, 0.02f, -0.05f),
                             Vec3(0.0f, side * 3.0f, 0.0f),
                             Vec3(0.03f, 0.06f, 0.9f)));  // the wetsuit's stripe
        // Arms reach forward and down, the right hand holding the torch.
        body.push_back(piece(diverArm(), Vec4(1.0f), Vec3(side * 0.34f, -0.05f, 0.45f),
                             Vec3(35.0f, side * 14.0f, 0.0f)));
        body.push_back(piece(bead(), kWetsuit, Vec3(side * 0.5f, -0.43f, 0.98f), Vec3(0.0f), Vec3(0.12f)));
    }
    // The torch sits at the x of the hand on the positive side, outside the loop because there is
    // just one.
    body.push_back(
        piece(rod(), kTorch, Vec3(0.5f, -0.48f, 1.1f), Vec3(90.0f, 0.0f, 0.0f), Vec3(0.1f, 0.28f, 0.1f)));
    // The lens is a thin, slightly wider disc across the torch's front end at z 1.24. Its glow is
    // a vertex colour, so it looks lit but casts no light on the scene.
    body.push_back(piece(rod(), kit::lamp(Vec3(1.0f, 0.95f, 0.7f), 3.0f), Vec3(0.5f, -0.48f, 1.25f),
                         Vec3(90.0f, 0.0f, 0.0f), Vec3(0.12f, 0.03f, 0.12f)));
    kit::skin(model, body);
    // Drawn upright in the Z-Y plane and shared by both legs. The quarter turn about Z where it is
    // used lays it flat, and the 1.4 in the scale, applied before that turn, widens the blade to
    // about 0.25 on either side.
    const MeshRef flipper = share(kit::fin(
        {{0.0f, 0.0f}, {-0.2f, 0.14f}, {-0.62f, 0.18f}, {-0.66f, 0.0f}, {-0.62f, -0.18f}, {-0.2f, -0.14f}},
        0.05f));
    // The names are the ones DiverController turns. The leg begins 0.05 ahead of its hip pivot, at
    // z -0.5, inside the torso that ends at -0.62, so the kick opens no gap.
    for (float side : {-1.0f, 1.0f})
        kit::part(world, side < 0.0f ? "LeftLeg" : "RightLeg", model, Vec3(0.14f * side, 0.0f, -0.55f),
                  {MeshPart{share(kit::loft({{0.05f, 0.0f, 0.13f, 0.13f},
                                             {-0.35f, -0.01f, 0.12f, 0.12f},
                                             {-0.7f, -0.03f, 0.08f, 0.08f},
                                             {-0.8f, -0.04f, 0.07f, 0.07f}},
                                            8, kWetsuit, kWetsuit)),
                            Mat4(1.0f), Vec4(1.0f)},
                   piece(flipper, kFlipper, Vec3(0.0f, -0.05f, -0.78f), Vec3(0.0f, 0.0f, 90.0f),
                         Vec3(1.0f, 1.4f, 1.0f))});
    // The fields are set inside the callback because kit::add keeps the component disabled while
    // it runs; setting them on the returned pointer would come after the collider is enabled.
    kit::add<CapsuleCollider>(diver, [](CapsuleCollider& c) {
        c.radius = 0.4f;
        c.height = 2.2f;
        c.direction = 2;
    });
    kit::animate(diver, std::make_shared<DiverController>());
    // Attached to the diver and not to "Model", so the stream does not follow the bob. The next
    // line raises its start above the hood, which is centred at y 0.06, z 0.84.
    GameObject* bubbles = buildBubbles(world, diver, 6, 8.0f, 7);
    bubbles->transform().setLocalPosition(Vec3(0.0f, 0.5f, 0.85f));
    return diver;
}

}  // namespace ts
