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

const Vec4 kEye{0.04f, 0.04f, 0.05f, 1.0f};
const Vec4 kTeeth{0.96f, 0.95f, 0.9f, 1.0f};
const Vec4 kMouth{0.5f, 0.16f, 0.2f, 1.0f};

// ---------------------------------------------------------------- sharks

struct SharkLook {
    Vec4 back, belly, fin;
    float length;
};

const SharkLook kEnemyShark{
    {0.36f, 0.45f, 0.55f, 1.0f}, {0.85f, 0.87f, 0.85f, 1.0f}, {0.3f, 0.38f, 0.48f, 1.0f}, 3.2f};
const SharkLook kGreatWhite{
    {0.3f, 0.32f, 0.36f, 1.0f}, {0.93f, 0.93f, 0.9f, 1.0f}, {0.24f, 0.26f, 0.3f, 1.0f}, 5.2f};

GameObject* buildShark(World& w, GameObject* owner, const SharkLook& look) {
    const float L = look.length, r = L * 0.16f;
    GameObject* model = w.createObject("Model", owner);
    kit::skin(model, {piece(ball(), look.back, Vec3(0.0f), Vec3(0.0f), Vec3(r * 2.1f, r * 2.0f, L * 0.78f)),
                      piece(ball(), look.belly, Vec3(0.0f, -r * 0.35f, L * 0.04f), Vec3(0.0f),
                            Vec3(r * 1.8f, r * 1.3f, L * 0.68f)),
                      piece(ball(), look.back, Vec3(0.0f, r * 0.1f, L * 0.3f), Vec3(0.0f),
                            Vec3(r * 1.6f, r * 1.4f, L * 0.3f)),
                      piece(spike(), look.fin, Vec3(0.0f, r * 0.8f, 0.0f), Vec3(-28.0f, 0.0f, 0.0f),
                            Vec3(0.1f, L * 0.26f, L * 0.2f)),
                      piece(block(), look.fin, Vec3(r * 1.3f, -r * 0.5f, L * 0.1f),
                            Vec3(12.0f, 25.0f, -28.0f), Vec3(L * 0.26f, 0.05f, L * 0.12f)),
                      piece(block(), look.fin, Vec3(-r * 1.3f, -r * 0.5f, L * 0.1f),
                            Vec3(12.0f, -25.0f, 28.0f), Vec3(L * 0.26f, 0.05f, L * 0.12f)),
                      piece(ball(), kEye, Vec3(r * 0.75f, r * 0.3f, L * 0.33f), Vec3(0.0f), Vec3(r * 0.25f)),
                      piece(ball(), kEye, Vec3(-r * 0.75f, r * 0.3f, L * 0.33f), Vec3(0.0f), Vec3(r * 0.25f)),
                      piece(block(), look.fin, Vec3(r * 0.98f, 0.0f, L * 0.2f), Vec3(0.0f, 10.0f, 0.0f),
                            Vec3(0.03f, r * 0.8f, L * 0.02f)),
                      piece(block(), look.fin, Vec3(-r * 0.98f, 0.0f, L * 0.2f), Vec3(0.0f, -10.0f, 0.0f),
                            Vec3(0.03f, r * 0.8f, L * 0.02f)),
                      piece(block(), kTeeth, Vec3(0.0f, -r * 0.4f, L * 0.4f), Vec3(0.0f),
                            Vec3(r * 1.0f, 0.06f, L * 0.06f))});
    kit::part(w, "Tail", model, Vec3(0.0f, 0.0f, -L * 0.36f),
              {piece(ball(), look.back, Vec3(0.0f, 0.0f, -L * 0.08f), Vec3(0.0f),
                     Vec3(r * 0.9f, r * 1.1f, L * 0.3f)),
               piece(spike(), look.fin, Vec3(0.0f, 0.0f, -L * 0.2f), Vec3(-45.0f, 0.0f, 0.0f),
                     Vec3(0.08f, L * 0.3f, L * 0.12f)),
               piece(spike(), look.fin, Vec3(0.0f, 0.0f, -L * 0.2f), Vec3(-140.0f, 0.0f, 0.0f),
                     Vec3(0.08f, L * 0.18f, L * 0.1f))});
    kit::part(w, "Jaw", model, Vec3(0.0f, -r * 0.55f, L * 0.22f),
              {piece(block(), kMouth, Vec3(0.0f, 0.0f, L * 0.09f), Vec3(0.0f),
                     Vec3(r * 1.2f, r * 0.25f, L * 0.18f)),
               piece(block(), kTeeth, Vec3(0.0f, r * 0.14f, L * 0.1f), Vec3(0.0f),
                     Vec3(r * 1.0f, 0.05f, L * 0.15f))});
    return model;
}

void poseShark(GameObject* root, float tail, float jaw, Vec3 bodyEuler, Vec3 offset = Vec3(0.0f)) {
    kit::turn(root, "", bodyEuler);
    kit::moveTo(root, "", offset);
    kit::turn(root, "Tail", Vec3(0.0f, tail, 0.0f));
    kit::turn(root, "Jaw", Vec3(jaw, 0.0f, 0.0f));
}

class EnemySharkController final : public AnimatorController {
public:
    std::string defaultState() const override { return "Swim"; }
    void pose(Animator& a, GameObject& model, double t) override {
        GameObject* root = kit::modelRoot(model);
        if (a.state() == "death") {
            const float u = kit::ease01(t, 1.6);
            poseShark(root, 8.0f * (1.0f - u) * kit::wave(t, 9.0f), 22.0f, Vec3(10.0f * u, 0.0f, 180.0f * u),
                      Vec3(0.0f, -0.8f * u, 0.0f));
        } else if (a.state() == "AttackUp") {
            const float snap = std::fabs(kit::wave(t, 8.0f));
            poseShark(root, 32.0f * kit::wave(t, 13.0f), 8.0f + 32.0f * snap,
                      Vec3(-22.0f * kit::ease01(t, 0.25), 0.0f, 0.0f));
        } else {
            poseShark(root, 20.0f * kit::wave(t, 5.5f), 4.0f + 2.0f * kit::wave(t, 1.3f),
                      Vec3(0.0f, 4.0f * kit::wave(t, 5.5f, 1.6f), 0.0f));
        }
    }
};

constexpr std::array<const char*, 7> kBites{"Bite",   "BiteRight",      "BiteLeft",     "BiteDown",
                                            "BiteUp", "TwistBiteRight", "TwistBiteLeft"};
constexpr double kBiteSeconds = 0.45;
constexpr double kHitSeconds = 0.5;

class ChasingSharkController final : public AnimatorController {
public:
    std::string defaultState() const override { return "Swim"; }

    void transitions(Animator& a) override {
        if (a.consumeTrigger("Death")) a.play("Death");
        if (a.state() == "Death") {
            if (a.consumeTrigger("Rebirth")) a.play("Swim");
            return;
        }
        a.resetTrigger("Rebirth");
        if (a.consumeTrigger("Hit")) a.play("Hit");
        for (const char* bite : kBites)
            if (a.consumeTrigger(bite) && a.state() == "Swim") a.play(bite);
        const double length = a.state() == "Hit" ? kHitSeconds : kBiteSeconds;
        if (a.state() != "Swim" && a.timeInState() >= length) a.play("Swim");
    }

    void pose(Animator& a, GameObject& model, double t) override {
        GameObject* root = kit::modelRoot(model);
        const std::string& s = a.state();
        const float forward = std::clamp(a.getFloat("Forward"), 0.0f, 2.0f);
        const float bank = -30.0f * std::clamp(a.getFloat("Turn"), -1.0f, 1.0f);
        const float pitch = -15.0f * std::clamp(a.getFloat("UpDown"), -1.0f, 1.0f);
        const float roll = 10.0f * std::clamp(a.getFloat("Roll"), -1.0f, 1.0f);
        // The tail beats faster and wider with the drive; the phase runs on swim time, not state time.
        const double swim = a.getFloat("_swimTime") + time::deltaTime() * (1.0f + forward);
        a.setFloat("_swimTime", static_cast<float>(std::fmod(swim, 1000.0)));
        const float tail = (14.0f + 10.0f * forward) * kit::wave(swim, 5.0f);
        if (s == "Death") {
            const float u = kit::ease01(t, 1.5);
            poseShark(root, 0.0f, 18.0f, Vec3(0.0f, 0.0f, 180.0f * u));
            return;
        }
        if (s == "Hit") {
            const float shake = (1.0f - kit::ease01(t, kHitSeconds)) * kit::wave(t, 30.0f);
            poseShark(root, 35.0f * shake, 10.0f, Vec3(pitch, 12.0f * shake, bank + roll));
            return;
        }
        const float bite = std::sin(3.14159f * kit::ease01(t, kBiteSeconds));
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

const Vec4 kHull{0.5f, 0.16f, 0.14f, 1.0f};
const Vec4 kIron{0.26f, 0.27f, 0.3f, 1.0f};
const Vec4 kHazard{0.95f, 0.75f, 0.15f, 1.0f};
const Vec4 kVisor{1.0f, 0.2f, 0.12f, 1.0f};

class EnemyRobotController final : public AnimatorController {
public:
    std::string defaultState() const override { return "walk"; }
    void pose(Animator& a, GameObject& model, double t) override {
        GameObject* root = kit::modelRoot(model);
        if (a.state() == "death") {
            const float u = kit::ease01(t, 1.1);
            kit::turn(root, "", Vec3(-85.0f * u, 0.0f, 12.0f * u));
            kit::moveTo(root, "", Vec3(0.0f, 0.3f * u, -0.6f * u));
            kit::turn(root, "LeftArm", Vec3(-40.0f * u, 0.0f, -30.0f * u));
            kit::turn(root, "RightArm", Vec3(-40.0f * u, 0.0f, 30.0f * u));
            return;
        }
        kit::moveTo(root, "", Vec3(0.0f));
        if (a.state() == "shoot") {
            const float kick = 1.0f - kit::ease01(t, 0.3);
            kit::turn(root, "", Vec3(-5.0f * kick, 0.0f, 0.0f));
            kit::turn(root, "Cannon", Vec3(-8.0f * kick, 0.0f, 0.0f));
            kit::turn(root, "LeftArm", Vec3(-75.0f, 0.0f, 0.0f));
            kit::turn(root, "RightArm", Vec3(-75.0f + 15.0f * kick, 0.0f, 0.0f));
            kit::turn(root, "LeftLeg", Vec3(-8.0f, 0.0f, 0.0f));
            kit::turn(root, "RightLeg", Vec3(8.0f, 0.0f, 0.0f));
            return;
        }
        const float stride = 24.0f * kit::wave(t, 4.5f);
        kit::turn(root, "", Vec3(0.0f, 0.0f, 2.5f * kit::wave(t, 4.5f)));
        kit::moveTo(root, "", Vec3(0.0f, 0.07f * std::fabs(kit::wave(t, 4.5f)), 0.0f));
        kit::turn(root, "LeftLeg", Vec3(stride, 0.0f, 0.0f));
        kit::turn(root, "RightLeg", Vec3(-stride, 0.0f, 0.0f));
        kit::turn(root, "LeftArm", Vec3(-stride * 0.5f, 0.0f, 0.0f));
        kit::turn(root, "RightArm", Vec3(stride * 0.5f, 0.0f, 0.0f));
        kit::turn(root, "Cannon", Vec3(0.0f));
    }
};

// ---------------------------------------------------------------- sea monster

const Vec4 kMonsterSkin{0.3f, 0.18f, 0.4f, 1.0f};
const Vec4 kMonsterBelly{0.55f, 0.38f, 0.5f, 1.0f};
const Vec4 kMonsterSpot{0.2f, 0.55f, 0.45f, 1.0f};
const Vec3 kLureGlow{0.5f, 1.0f, 0.8f};
constexpr double kShootSeconds = 0.6;

class SeaMonsterController final : public AnimatorController {
public:
    std::string defaultState() const override { return "idle"; }

    void transitions(Animator& a) override {
        // "shoot" is played by name and runs its course unless death comes first.
        if (a.state() == "shoot" && a.timeInState() < kShootSeconds && !a.getBool("death")) return;
        const char* want = a.getBool("death")    ? "death"
                           : a.getBool("attack") ? "attack"
                           : a.getBool("swim")   ? "swim"
                                                 : "idle";
        if (a.state() != want) a.play(want);
    }

    void pose(Animator& a, GameObject& model, double t) override {
        GameObject* root = kit::modelRoot(model);
        const std::string& s = a.state();
        if (s == "death") {
            const float u = kit::ease01(t, 2.0);
            kit::turn(root, "", Vec3(0.0f, 0.0f, 160.0f * u));
            kit::moveTo(root, "", Vec3(0.0f, -1.2f * u, 0.0f));
            kit::turn(root, "Jaw", Vec3(30.0f, 0.0f, 0.0f));
            kit::turn(root, "Lure", Vec3(40.0f * u, 0.0f, 0.0f));
            return;
        }
        const bool attacking = s == "attack";
        const float beat = attacking ? 9.0f : s == "swim" ? 5.0f : 2.0f;
        kit::turn(root, "",
                  Vec3(attacking ? -8.0f * std::fabs(kit::wave(t, 4.0f)) : 0.0f,
                       5.0f * kit::wave(t, beat * 0.5f), 0.0f));
        kit::moveTo(
            root, "",
            Vec3(0.0f, 0.15f * kit::wave(t, 1.4f), attacking ? 0.5f * std::fabs(kit::wave(t, 4.0f)) : 0.0f));
        const float jaw = attacking      ? 10.0f + 40.0f * std::fabs(kit::wave(t, 4.0f))
                          : s == "shoot" ? 45.0f
                                         : 8.0f;
        kit::turn(root, "Jaw", Vec3(jaw, 0.0f, 0.0f));
        const float lure = s == "shoot" ? -30.0f * (1.0f - kit::ease01(t, kShootSeconds)) : 0.0f;
        kit::turn(root, "Lure", Vec3(lure + 8.0f * kit::wave(t, 1.8f), 6.0f * kit::wave(t, 1.1f), 0.0f));
        const float fin = 30.0f * kit::wave(t, beat);
        kit::turn(root, "LeftFin", Vec3(0.0f, 0.0f, fin));
        kit::turn(root, "RightFin", Vec3(0.0f, 0.0f, -fin));
        kit::turn(root, "Tail", Vec3(0.0f, 25.0f * kit::wave(t, beat), 0.0f));
    }
};

// ---------------------------------------------------------------- diver

const Vec4 kWetsuit{0.08f, 0.09f, 0.12f, 1.0f};
const Vec4 kTank{0.95f, 0.8f, 0.15f, 1.0f};
const Vec4 kMask{0.5f, 0.8f, 0.95f, 1.0f};
const Vec4 kSkin{0.85f, 0.65f, 0.5f, 1.0f};
const Vec4 kFlipper{0.1f, 0.45f, 0.85f, 1.0f};

class DiverController final : public AnimatorController {
public:
    std::string defaultState() const override { return "Swim"; }
    void pose(Animator&, GameObject& model, double t) override {
        GameObject* root = kit::modelRoot(model);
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
    GameObject* model = buildShark(world, owner, kGreatWhite);
    // Scars tell the hunter from the patrolling sharks at a distance.
    kit::part(world, "Scars", model, Vec3(0.0f),
              {piece(block(), Vec4(0.7f, 0.7f, 0.72f, 1.0f), Vec3(0.55f, 0.45f, 0.3f),
                     Vec3(0.0f, 0.0f, 30.0f), Vec3(0.04f, 0.04f, 0.7f)),
               piece(block(), Vec4(0.7f, 0.7f, 0.72f, 1.0f), Vec3(-0.5f, 0.5f, -0.2f),
                     Vec3(0.0f, 0.0f, -30.0f), Vec3(0.04f, 0.04f, 0.5f))});
    return model;
}

std::shared_ptr<AnimatorController> makeChasingSharkAnimator() {
    return std::make_shared<ChasingSharkController>();
}

GameObject* buildEnemyRobotModel(World& world, GameObject* owner) {
    GameObject* model = world.createObject("Model", owner);
    kit::skin(model, {piece(block(), kIron, Vec3(0.0f, 1.5f, 0.0f), Vec3(0.0f), Vec3(1.2f, 0.45f, 0.8f)),
                      piece(block(), kHull, Vec3(0.0f, 2.35f, 0.0f), Vec3(0.0f), Vec3(1.9f, 1.3f, 1.2f)),
                      piece(block(), kHazard, Vec3(0.0f, 2.0f, 0.61f), Vec3(0.0f), Vec3(1.5f, 0.18f, 0.04f)),
                      piece(block(), kIron, Vec3(0.0f, 3.15f, 0.15f), Vec3(0.0f), Vec3(0.7f, 0.45f, 0.65f)),
                      piece(block(), kVisor, Vec3(0.0f, 3.18f, 0.48f), Vec3(0.0f), Vec3(0.55f, 0.12f, 0.04f)),
                      piece(spike(), kIron, Vec3(0.6f, 3.0f, -0.3f), Vec3(0.0f), Vec3(0.1f, 0.7f, 0.1f))});
    for (float side : {-1.0f, 1.0f}) {
        kit::part(
            world, side < 0.0f ? "LeftArm" : "RightArm", model, Vec3(1.15f * side, 2.8f, 0.0f),
            {piece(ball(), kIron, Vec3(0.0f), Vec3(0.0f), Vec3(0.7f)),
             piece(block(), kHull, Vec3(0.1f * side, -0.6f, 0.0f), Vec3(0.0f), Vec3(0.45f, 0.9f, 0.5f)),
             piece(block(), kIron, Vec3(0.1f * side, -1.25f, 0.05f), Vec3(0.0f), Vec3(0.55f, 0.5f, 0.55f))});
        kit::part(world, side < 0.0f ? "LeftLeg" : "RightLeg", model, Vec3(0.42f * side, 1.4f, 0.0f),
                  {piece(block(), kHull, Vec3(0.0f, -0.4f, 0.0f), Vec3(0.0f), Vec3(0.5f, 0.8f, 0.55f)),
                   piece(block(), kIron, Vec3(0.0f, -1.0f, 0.0f), Vec3(0.0f), Vec3(0.45f, 0.6f, 0.5f)),
                   piece(block(), kIron, Vec3(0.0f, -1.33f, 0.15f), Vec3(0.0f), Vec3(0.6f, 0.15f, 0.9f))});
    }
    GameObject* cannon = kit::part(
        world, "Cannon", model, Vec3(-0.75f, 3.15f, 0.0f),
        {piece(block(), kIron, Vec3(0.0f), Vec3(0.0f), Vec3(0.5f, 0.45f, 0.6f)),
         piece(rod(), kIron, Vec3(0.0f, 0.0f, 0.6f), Vec3(90.0f, 0.0f, 0.0f), Vec3(0.22f, 1.0f, 0.22f)),
         piece(rod(), kVisor, Vec3(0.0f, 0.0f, 1.1f), Vec3(90.0f, 0.0f, 0.0f), Vec3(0.26f, 0.08f, 0.26f))});
    kit::marker(world, "Muzzle", cannon, Vec3(0.0f, 0.0f, 1.25f));
    return model;
}

std::shared_ptr<AnimatorController> makeEnemyRobotAnimator() {
    return std::make_shared<EnemyRobotController>();
}

GameObject* buildSeaMonsterModel(World& world, GameObject* owner) {
    GameObject* model = world.createObject("Model", owner);
    std::vector<MeshPart> body{
        piece(ball(), kMonsterSkin, Vec3(0.0f), Vec3(0.0f), Vec3(2.4f, 2.0f, 2.6f)),
        piece(ball(), kMonsterBelly, Vec3(0.0f, -0.45f, 0.2f), Vec3(0.0f), Vec3(2.0f, 1.2f, 2.2f)),
        piece(ball(), Vec4(0.98f, 0.85f, 0.2f, 1.0f), Vec3(0.55f, 0.45f, 1.0f), Vec3(0.0f), Vec3(0.42f)),
        piece(ball(), Vec4(0.98f, 0.85f, 0.2f, 1.0f), Vec3(-0.55f, 0.45f, 1.0f), Vec3(0.0f), Vec3(0.42f)),
        piece(ball(), kEye, Vec3(0.6f, 0.47f, 1.18f), Vec3(0.0f), Vec3(0.18f)),
        piece(ball(), kEye, Vec3(-0.6f, 0.47f, 1.18f), Vec3(0.0f), Vec3(0.18f))};
    for (int i = 0; i < 5; ++i) {  // spines along the back
        const float z = 0.7f - 0.4f * i;
        body.push_back(piece(spike(), kMonsterSpot, Vec3(0.0f, 0.85f - 0.05f * i, z),
                             Vec3(-20.0f, 0.0f, 0.0f), Vec3(0.12f, 0.55f - 0.05f * i, 0.2f)));
    }
    kit::skin(model, body);
    kit::part(world, "Jaw", model, Vec3(0.0f, -0.35f, 0.7f),
              {piece(block(), kMouth, Vec3(0.0f, -0.1f, 0.35f), Vec3(0.0f), Vec3(1.5f, 0.25f, 0.8f)),
               piece(spike(), kTeeth, Vec3(0.45f, 0.05f, 0.7f), Vec3(0.0f), Vec3(0.1f, 0.3f, 0.1f)),
               piece(spike(), kTeeth, Vec3(-0.45f, 0.05f, 0.7f), Vec3(0.0f), Vec3(0.1f, 0.3f, 0.1f)),
               piece(spike(), kTeeth, Vec3(0.15f, 0.05f, 0.75f), Vec3(0.0f), Vec3(0.08f, 0.22f, 0.08f)),
               piece(spike(), kTeeth, Vec3(-0.15f, 0.05f, 0.75f), Vec3(0.0f), Vec3(0.08f, 0.22f, 0.08f))});
    GameObject* lure = kit::part(world, "Lure", model, Vec3(0.0f, 0.9f, 0.8f),
                                 {piece(rod(), kMonsterSkin, Vec3(0.0f, 0.45f, 0.25f),
                                        Vec3(30.0f, 0.0f, 0.0f), Vec3(0.07f, 1.0f, 0.07f))});
    GameObject* bulb = kit::part(world, "Bulb", lure, Vec3(0.0f, 0.9f, 0.55f),
                                 {piece(ball(), Vec4(1.0f), Vec3(0.0f), Vec3(0.0f), Vec3(0.3f))},
                                 kit::glow(kLureGlow, 1.5f));
    auto* light = bulb->addComponent<Light>();
    light->color = kLureGlow;
    light->intensity = 1.2f;
    light->range = 9.0f;
    for (float side : {-1.0f, 1.0f})
        kit::part(world, side < 0.0f ? "LeftFin" : "RightFin", model, Vec3(1.1f * side, -0.2f, 0.0f),
                  {piece(block(), kMonsterSpot, Vec3(0.45f * side, 0.0f, 0.0f), Vec3(0.0f),
                         Vec3(0.9f, 0.06f, 0.6f))});
    kit::part(world, "Tail", model, Vec3(0.0f, 0.0f, -1.2f),
              {piece(ball(), kMonsterSkin, Vec3(0.0f, 0.0f, -0.35f), Vec3(0.0f), Vec3(0.8f, 0.9f, 1.0f)),
               piece(block(), kMonsterSpot, Vec3(0.0f, 0.0f, -0.95f), Vec3(0.0f), Vec3(0.06f, 1.1f, 0.6f))});
    return model;
}

std::shared_ptr<AnimatorController> makeSeaMonsterAnimator() {
    return std::make_shared<SeaMonsterController>();
}

GameObject* buildScubaDiver(World& world, GameObject* parent) {
    GameObject* diver = world.createObject("ScubaDiver", parent);
    diver->setTag("ScubaDiver");
    // Swims face down, head along +Z.
    GameObject* model = world.createObject("Model", diver);
    kit::skin(model, {piece(kit::ball(), kWetsuit, Vec3(0.0f), Vec3(0.0f), Vec3(0.6f, 0.45f, 1.3f)),
                      piece(rod(), kTank, Vec3(0.0f, 0.3f, -0.05f), Vec3(90.0f, 0.0f, 0.0f),
                            Vec3(0.28f, 0.75f, 0.28f)),
                      piece(ball(), kWetsuit, Vec3(0.0f, 0.05f, 0.8f), Vec3(0.0f), Vec3(0.36f)),
                      piece(block(), kMask, Vec3(0.0f, -0.08f, 0.92f), Vec3(0.0f), Vec3(0.28f, 0.14f, 0.1f)),
                      piece(ball(), kSkin, Vec3(0.0f, -0.05f, 0.82f), Vec3(0.0f), Vec3(0.2f, 0.15f, 0.2f)),
                      piece(rod(), kWetsuit, Vec3(0.4f, -0.05f, 0.65f), Vec3(70.0f, 0.0f, -20.0f),
                            Vec3(0.14f, 0.7f, 0.14f)),
                      piece(rod(), kWetsuit, Vec3(-0.4f, -0.05f, 0.65f), Vec3(70.0f, 0.0f, 20.0f),
                            Vec3(0.14f, 0.7f, 0.14f))});
    for (float side : {-1.0f, 1.0f})
        kit::part(
            world, side < 0.0f ? "LeftLeg" : "RightLeg", model, Vec3(0.15f * side, 0.0f, -0.55f),
            {piece(rod(), kWetsuit, Vec3(0.0f, 0.0f, -0.4f), Vec3(90.0f, 0.0f, 0.0f),
                   Vec3(0.17f, 0.8f, 0.17f)),
             piece(block(), kFlipper, Vec3(0.0f, -0.05f, -0.95f), Vec3(0.0f), Vec3(0.25f, 0.04f, 0.5f))});
    kit::add<CapsuleCollider>(diver, [](CapsuleCollider& c) {
        c.radius = 0.4f;
        c.height = 2.2f;
        c.direction = 2;
    });
    kit::animate(diver, std::make_shared<DiverController>());
    GameObject* bubbles = buildBubbles(world, diver, 6, 8.0f, 7);
    bubbles->transform().setLocalPosition(Vec3(0.0f, 0.5f, 0.85f));
    return diver;
}

}  // namespace ts
