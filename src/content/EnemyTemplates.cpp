#include "content/EnemyTemplates.h"

#include <cmath>
#include <memory>
#include <string>

#include "cameras/LookAtPlayer.h"
#include "content/HealthBarView.h"
#include "content/Models.h"
#include "content/ProceduralAnimatorController.h"
#include "enemies/EnemyProjectile.h"
#include "enemies/EnemyRobotScript.h"
#include "enemies/SharkCharacter.h"
#include "enemies/SharkChaseAttackScript.h"
#include "enemies/SimpleSharkEnemyScript.h"
#include "enemies/enemymonster.h"
#include "platform/core/World.h"
#include "platform/maths/Maths.h"
#include "platform/minimap/Minimap.h"
#include "platform/pathmover/PathMover.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/Ui.h"
#include "weapons/Bullet.h"

namespace ts {
namespace {

// ---------------------------------------------------------------- building blocks

constexpr float kShotRadius = 0.2f;
constexpr float kShotSpeed = 18.0f;

// Only an alpha below 1 turns on blending: the venom's 0.8 is see-through, while the robot shot's
// default of 1 stays opaque.
Material glow(Vec3 colour, float strength, float alpha = 1.0f) {
    Material m = Material::colored(Vec4(colour, alpha));
    m.emission = colour * strength;
    m.unlit = true;
    m.transparent = alpha < 1.0f;
    return m;
}

// First child of every enemy: what its script switches on at death.
void addDeathEffect(World& w, GameObject* enemy, Vec3 colour, float radius) {
    // The builders that use this call it before adding the bar and the model; otherwise another
    // child would take the first place.
    GameObject* effect = w.createObject("DeathEffect", enemy);
    // A faint glow of the enemy's colour left where it died; the explosion itself is the kill burst.
    auto* cloud = effect->addComponent<MeshRenderer>(share(Mesh::sphere(radius * 0.7f, 16, 10)),
                                                     glow(colour, 0.6f, 0.18f));
    cloud->castsLight = false;
    effect->setActive(false);
}

Image* addHealthBar(World& w, GameObject* enemy, float height) {
    GameObject* bar = w.createObject("HealthBar", enemy);
    bar->transform().setLocalPosition(Vec3(0.0f, height, 0.0f));
    auto* image = bar->addComponent<Image>();
    image->color = Vec4(0.9f, 0.15f, 0.1f, 1.0f);
    image->fillMethod = FillMethod::Horizontal;
    image->setFillAmount(1.0f);
    image->raycastTarget = false;
    HealthBarView::attach(bar, image);
    return image;
}

// Kinematic and free of gravity, so that forces do not push the enemy off the route its PathMover
// follows.
void addPathBody(GameObject* enemy) {
    auto* body = enemy->addComponent<Rigidbody>();
    body->setKinematic(true);
    body->setUseGravity(false);
}

// Sets the pace alone; the points differ for each placed enemy and are filled in by placeEnemy.
PathMover* addPath(GameObject* enemy, float speed) {
    auto* path = enemy->addComponent<PathMover>();
    path->speed = speed;
    path->loop = true;
    return path;
}

void addMarker(GameObject* enemy, Vec4 colour) {
    enemy->addComponent<MinimapMarker>()->color = colour;
}

Animator* addAnimator(GameObject* enemy, std::shared_ptr<AnimatorController> controller) {
    auto* a = enemy->addComponent<Animator>();
    a->controller = std::move(controller);
    return a;
}

// Skips a part the model lacks. The rotation is set outright rather than added to the last one, so
// repeated calls do not build up.
void turn(GameObject& model, const char* part, Vec3 eulerDegrees) {
    if (GameObject* p = model.find(part)) p->transform().setLocalRotation(eulerToQuat(eulerDegrees));
}

// Time is in seconds and frequency in radians per second, so a frequency of 6 is close to one full
// swing a second.
float wave(double t, float frequency, float phase = 0.0f) {
    return std::sin(static_cast<float>(t) * frequency + phase);
}

float ease(double t, double length) {
    return clamp01(static_cast<float>(t / length));
}

// ---------------------------------------------------------------- shark model

void poseShark(GameObject& shark, float tailDegrees, float jawDegrees, float rollDegrees,
               float bankDegrees = 0.0f) {
    // All three parts are set on each call, so nothing of the previous state's pose lingers. Roll
    // and bank share the Z axis and add up.
    turn(shark, "Model", Vec3(0.0f, 0.0f, rollDegrees + bankDegrees));
    turn(shark, "Model/Tail", Vec3(0.0f, tailDegrees, 0.0f));
    turn(shark, "Model/Jaw", Vec3(jawDegrees, 0.0f, 0.0f));
}

// States other than "death" and "AttackUp" fall through to the swimming pose. As in the other
// controllers here, the lambdas capture nothing and read what they need from the animator and
// object passed in, so they hold no data of a single enemy.
std::shared_ptr<AnimatorController> sharkEnemyController() {
    return std::make_shared<ProceduralAnimatorController>(
        "Swim", [](Animator& a, GameObject& shark, double t) {
            const std::string& state = a.state();
            if (state == "death") {
                // The shark rolls belly up within 1.5 seconds and stays so, because ease holds at
                // 1.
                poseShark(shark, 0.0f, 20.0f, 180.0f * ease(t, 1.5));
            } else if (state == "AttackUp") {
                // Taking the absolute value keeps the jaw from turning past shut and opens it
                // twice per wave.
                poseShark(shark, 30.0f * wave(t, 12.0f), 35.0f * std::fabs(wave(t, 9.0f)), 0.0f);
            } else {
                poseShark(shark, 20.0f * wave(t, 6.0f), 4.0f, 0.0f);
            }
        });
}

// Triggers fire short one-off moves; anything else swims with the drive.
std::shared_ptr<AnimatorController> chasingSharkController() {
    static const char* const kBites[] = {"Bite",   "BiteRight",      "BiteLeft",     "BiteDown",
                                         "BiteUp", "TwistBiteRight", "TwistBiteLeft"};
    return std::make_shared<ProceduralAnimatorController>(
        "Swim",
        [](Animator& a, GameObject& shark, double t) {
            const std::string& state = a.state();
            const float forward = a.getFloat("Forward");
            // The drive sets both width and pace of the tail beat: 15 degrees at 4 radians a
            // second when Forward is 0, 25 degrees at 8 when it is 1.
            const float tail = (15.0f + 10.0f * forward) * wave(a.timeInState(), 4.0f + 4.0f * forward);
            const float bank = -25.0f * a.getFloat("Turn");
            if (state == "Dead") {
                poseShark(shark, 0.0f, 15.0f, 180.0f * ease(t, 1.5));
            } else if (state == "Hit") {
                poseShark(shark, 40.0f * wave(t, 20.0f), 10.0f, 0.0f, bank);
            } else if (state != "Swim") {
                // Searching backward from position 0 can match only at the start, so this tests
                // for the prefix "Twist". TwistBiteLeft rolls by 40 degrees, TwistBiteRight by -40
                // and a plain bite not at all.
                const float twist =
                    state.rfind("Twist", 0) == 0 ? (state == "TwistBiteLeft" ? 40.0f : -40.0f) : 0.0f;
                // Half a sine wave opens the jaw and shuts it again: 0 at the start, 40 degrees
                // after 0.2 s, and back to about 0 at 0.4 s. The twist follows the same curve, so
                // body and jaw come to rest together.
                poseShark(shark, tail, 40.0f * std::sin(static_cast<float>(ease(t, 0.4)) * 3.14159f),
                          twist * std::sin(static_cast<float>(ease(t, 0.4)) * 3.14159f), bank);
            } else {
                poseShark(shark, tail, 4.0f, 0.0f, bank);
            }
        },
        [](Animator& a) {
            // Death is handled first. Rebirth has to come before the return below, as it is the
            // way out of "Dead"; past that return, hits and bites cannot stir a dead shark.
            if (a.consumeTrigger("Death")) a.play("Dead");
            if (a.consumeTrigger("Rebirth")) a.play("Swim");
            if (a.state() == "Dead") return;
            if (a.consumeTrigger("Hit")) a.play("Hit");
            // The trigger is consumed before the state is tested, so a bite asked for during a hit
            // or another bite is dropped, not queued.
            for (const char* bite : kBites)
                if (a.consumeTrigger(bite) && a.state() == "Swim") a.play(bite);
            // Hits and bites both end after 0.4 s. This has to match the length of the bite curve
            // in the pose, or the jaw would snap shut midway or wait closed.
            if (a.state() != "Swim" && a.timeInState() > 0.4) a.play("Swim");
        });
}

// ---------------------------------------------------------------- robot model

// The model's origin is at its hips; the belly cannon fires along +Z from "Muzzle".
void buildRobotModel(World& w, GameObject* robot) {
    buildEnemyRobotModel(w, robot);
    // Made before addAimedMuzzle runs, which finds it by name and so ignores the zero position
    // that the robot's template passes.
    GameObject* muzzle = w.createObject("Muzzle", robot);
    muzzle->transform().setLocalPosition(Vec3(0.0f, 0.35f, 0.85f));
}

std::shared_ptr<AnimatorController> robotEnemyController() {
    return std::make_shared<ProceduralAnimatorController>(
        "walk", [](Animator& a, GameObject& robot, double t) {
            const std::string& state = a.state();
            if (state == "death") {
                // Within a second the model tips by 90 degrees and sinks by 0.7. It needs both:
                // the origin is at the hips, so tipping alone would leave the body lying at hip
                // height.
                const float fall = ease(t, 1.0);
                turn(robot, "Model", Vec3(-90.0f * fall, 0.0f, 0.0f));
                if (GameObject* m = robot.find("Model"))
                    m->transform().setLocalPosition(Vec3(0.0f, -0.7f * fall, 0.0f));
                return;
            }
            // The other poses start from the model's own origin, which undoes the sinking should
            // the robot leave the death state.
            if (GameObject* m = robot.find("Model")) m->transform().setLocalPosition(Vec3(0.0f));
            if (state == "shoot") {
                // The recoil is strongest at once and gone after a quarter of a second: 6 degrees
                // at 0, 3 degrees at 0.125 s.
                const float kick = 6.0f * (1.0f - ease(t, 0.25));
                turn(robot, "Model", Vec3(-kick, 0.0f, 0.0f));
                turn(robot, "Model/RightArm", Vec3(-80.0f, 0.0f, 0.0f));
                turn(robot, "Model/LeftArm", Vec3(-80.0f, 0.0f, 0.0f));
                turn(robot, "Model/LeftLeg", Vec3(0.0f));
                turn(robot, "Model/RightLeg", Vec3(0.0f));
                return;
            }
            // The legs swing against each other by up to 25 degrees, and each arm swings against
            // the leg on its own side by 0.6 of that, up to 15 degrees.
            const float stride = 25.0f * wave(t, 5.0f);
            turn(robot, "Model", Vec3(0.0f));
            turn(robot, "Model/LeftLeg", Vec3(stride, 0.0f, 0.0f));
            turn(robot, "Model/RightLeg", Vec3(-stride, 0.0f, 0.0f));
            turn(robot, "Model/LeftArm", Vec3(-stride * 0.6f, 0.0f, 0.0f));
            turn(robot, "Model/RightArm", Vec3(stride * 0.6f, 0.0f, 0.0f));
        });
}

// ---------------------------------------------------------------- monster model

constexpr int kTentacles = 6;

// Names an animator parameter that serves as a timer. It sits on the animator because the
// controller's lambdas keep no state of their own.
constexpr const char* kSpitClock = "spitClock";
constexpr float kSpitInterval = 1.6f;
constexpr float kVenomSpeed = 7.0f;

std::shared_ptr<AnimatorController> monsterEnemyController() {
    return std::make_shared<ProceduralAnimatorController>(
        "idle",
        [](Animator& a, GameObject& monster, double t) {
            const std::string& state = a.state();
            GameObject* model = monster.find("Model");
            const float curl = state == "attack" ? 35.0f : 18.0f;
            const float speed = state == "attack" ? 7.0f : 2.5f;
            for (int i = 0; i < kTentacles; ++i) {
                const std::string name = "Model/Tentacle" + std::to_string(i);
                // Spreads the tentacles evenly round the body: 0, 60, 120 and so on up to 300
                // degrees.
                const float around = 360.0f * static_cast<float>(i) / kTentacles;
                // The phase step of 1.1 radians per tentacle makes them sway one after another. In
                // death they share one value instead and curl together to 60 degrees.
                const float sway = state == "death" ? 60.0f * ease(t, 1.5) : curl * wave(t, speed, 1.1f * i);
                turn(monster, name.c_str(), Vec3(sway, around, 0.0f));
            }
            // `turn` copes with a missing model by itself, but the positions below are set through
            // this pointer.
            if (!model) return;
            if (state == "death") {
                const float sink = ease(t, 2.0);
                model->transform().setLocalPosition(Vec3(0.0f, -1.0f * sink, 0.0f));
                turn(monster, "Model", Vec3(0.0f, 0.0f, 150.0f * sink));
                turn(monster, "Model/Mouth", Vec3(25.0f, 0.0f, 0.0f));
            } else if (state == "attack") {
                // The lunge and the mouth run on the same wave, so the mouth is widest, at 40
                // degrees, when the body is farthest forward, at 0.4 units.
                model->transform().setLocalPosition(Vec3(0.0f, 0.0f, 0.4f * std::fabs(wave(t, 5.0f))));
                turn(monster, "Model", Vec3(0.0f));
                turn(monster, "Model/Mouth", Vec3(40.0f * std::fabs(wave(t, 5.0f)), 0.0f, 0.0f));
            } else {
                model->transform().setLocalPosition(Vec3(0.0f, 0.15f * wave(t, 1.5f), 0.0f));
                turn(monster, "Model", Vec3(0.0f));
                turn(monster, "Model/Mouth", Vec3(5.0f, 0.0f, 0.0f));
            }
        },
        [](Animator& a) {
            // The script only ever raises parameters; the strongest raised one wins.
            const char* want = a.getBool("death")    ? "death"
                               : a.getBool("attack") ? "attack"
                               : a.getBool("swim")   ? "swim"
                                                     : nullptr;
            // Plays only on a change, so the running state is not started over each frame. With no
            // parameter raised, the current state goes on.
            if (want && a.state() != want) a.play(want);
            // The attack spits a globe of venom at every lunge: the animation calls the script's
            // shot by its name.
            if (a.state() != "attack") {
                // Clearing the clock outside the attack makes each new attack wait the full 1.6
                // seconds before its first shot.
                a.setFloat(kSpitClock, 0.0f);
                return;
            }
            const float clock = a.getFloat(kSpitClock) + time::deltaTime();
            // The stored clock restarts when a shot is due, while the local one keeps the sum for
            // the test below. With 1.59 stored and a frame of 0.02 s, 1.61 is reached, 0 is stored
            // and the shot goes off.
            a.setFloat(kSpitClock, clock >= kSpitInterval ? 0.0f : clock);
            if (clock < kSpitInterval) return;
            if (auto* script = a.gameObject().getComponent<enemymonster>())
                script->invokeOperation("ShootPlayer", {});
        });
}

}  // namespace

// ---------------------------------------------------------------- templates

namespace {

// The monster's spit: a slow green globe that drifts on by itself and is gone after two seconds
// (Bullet), or at its first touch.
GameObject* createVenomTemplate(World& world) {
    GameObject* venom = world.createTemplate("Venom");
    // Tag and layer are those of the robot's shot, so code that tests for either treats both
    // projectiles alike.
    venom->setTag(kRobotShotTag);
    venom->setLayer(kEnemyShotLayer);
    auto* r = venom->addComponent<MeshRenderer>(share(Mesh::sphere(0.3f, 12, 8)),
                                                glow(Vec3(0.35f, 1.0f, 0.3f), 1.6f, 0.8f));
    r->castsLight = false;
    // Equal to the radius of the drawn sphere, so that a touch happens where it is seen; change
    // the two together.
    venom->addComponent<SphereCollider>()->radius = 0.3f;
    auto* body = venom->addComponent<Rigidbody>();
    body->setUseGravity(false);
    body->setMass(0.1f);
    venom->addComponent<EnemyProjectile>();
    venom->addComponent<Bullet>();
    return venom;
}

// Where an enemy's shot leaves from, turned every frame toward the player's "BulletRef" point.
GameObject* addAimedMuzzle(World& w, GameObject* enemy, Vec3 at) {
    // Has to run after the model is built: a muzzle that came with the model is kept where it is,
    // and `at` counts only if there is none.
    GameObject* muzzle = enemy->find("Muzzle");
    if (!muzzle) {
        muzzle = w.createObject("Muzzle", enemy);
        muzzle->transform().setLocalPosition(at);
    }
    muzzle->addComponent<LookAtPlayer>();
    return muzzle;
}

}  // namespace

// Takes its size from kShotRadius for both picture and collider. Gravity is off, so the shot does
// not sag below the line it was fired along.
GameObject* createRobotShotTemplate(World& world) {
    GameObject* shot = world.createTemplate("RobotShot");
    shot->setTag(kRobotShotTag);
    shot->setLayer(kEnemyShotLayer);
    auto* r = shot->addComponent<MeshRenderer>(share(Mesh::sphere(kShotRadius, 12, 8)),
                                               glow(Vec3(1.0f, 0.25f, 0.1f), 2.0f));
    r->castsLight = false;
    shot->addComponent<SphereCollider>()->radius = kShotRadius;
    auto* body = shot->addComponent<Rigidbody>();
    body->setUseGravity(false);
    body->setMass(0.1f);
    shot->addComponent<EnemyProjectile>();
    return shot;
}

GameObject* createSharkEnemyTemplate(World& world) {
    GameObject* shark = world.createTemplate("EnemyShark");
    shark->setTag(kSharkEnemyTag);
    shark->setLayer(kEnemyLayer);
    addDeathEffect(world, shark, Vec3(0.7f, 0.05f, 0.05f), 1.4f);
    Image* bar = addHealthBar(world, shark, 1.2f);
    buildEnemySharkModel(world, shark);
    auto* capsule = shark->addComponent<CapsuleCollider>();
    capsule->radius = 0.55f;
    capsule->height = 3.2f;
    // Lays the capsule along the Z axis, in line with the long body.
    capsule->direction = 2;
    addPathBody(shark);
    addPath(shark, 4.0f);
    addMarker(shark, Vec4(1.0f, 0.25f, 0.2f, 1.0f));
    addAnimator(shark, sharkEnemyController());
    shark->addComponent<SimpleSharkEnemyScript>()->roboHealthbar = bar;
    return shark;
}

GameObject* createRobotEnemyTemplate(World& world, GameObject* shot) {
    GameObject* robot = world.createTemplate("EnemyRobot");
    robot->setTag(kRobotEnemyTag);
    robot->setLayer(kEnemyLayer);
    addDeathEffect(world, robot, Vec3(1.0f, 0.5f, 0.1f), 1.3f);
    Image* bar = addHealthBar(world, robot, 2.2f);
    buildRobotModel(world, robot);
    auto* capsule = robot->addComponent<CapsuleCollider>();
    // The origin is at the hips, so the capsule is raised: with a height of 3 it reaches from 1.05
    // below the origin to 1.95 above it.
    capsule->center = Vec3(0.0f, 0.45f, 0.0f);
    capsule->radius = 0.6f;
    capsule->height = 3.0f;
    addPathBody(robot);
    addPath(robot, 2.0f);
    addMarker(robot, Vec4(1.0f, 0.55f, 0.1f, 1.0f));
    addAnimator(robot, robotEnemyController());
    auto* script = robot->addComponent<EnemyRobotScript>();
    script->isRobot = true;  // the player starts each level as the robot
    script->speed = kShotSpeed;
    script->roboHealthbar = bar;
    // Robots refer to one common shot template, which therefore has to stay around as long as they
    // can fire.
    script->Robobullet = shot;
    script->RobobulletSpawn = addAimedMuzzle(world, robot, Vec3(0.0f));
    return robot;
}

GameObject* createMonsterEnemyTemplate(World& world) {
    GameObject* monster = world.createTemplate("EnemyMonster");
    monster->setTag(kMonsterEnemyTag);
    monster->setLayer(kEnemyLayer);
    addDeathEffect(world, monster, Vec3(0.2f, 0.6f, 0.3f), 1.6f);
    Image* bar = addHealthBar(world, monster, 1.4f);
    buildSeaMonsterModel(world, monster);
    monster->addComponent<SphereCollider>()->radius = 1.0f;
    addPathBody(monster);
    addPath(monster, 2.5f);
    addMarker(monster, Vec4(0.8f, 0.3f, 1.0f, 1.0f));
    addAnimator(monster, monsterEnemyController());
    auto* script = monster->addComponent<enemymonster>();
    script->isRobot = true;
    script->roboHealthbar = bar;
    script->speed = kVenomSpeed;
    script->Robobullet = createVenomTemplate(world);
    script->RobobulletSpawn = addAimedMuzzle(world, monster, Vec3(0.0f, -0.2f, 1.3f));
    return monster;
}

// Built differently from the other kinds: no route, bar, marker or death effect. Its body is left
// to the physics with mass and drag, since the character moves it by forces, which the kinematic
// body of addPathBody would not answer.
GameObject* createChasingSharkTemplate(World& world) {
    GameObject* shark = world.createTemplate("ChasingShark");
    shark->setTag(kChasingSharkTag);
    shark->setLayer(kEnemyLayer);
    buildChasingSharkModel(world, shark);
    auto* capsule = shark->addComponent<CapsuleCollider>();
    capsule->radius = 0.55f;
    capsule->height = 3.2f;
    capsule->direction = 2;
    // With the character's force constants: about 6 units a second flat out, a turn a second.
    auto* body = shark->addComponent<Rigidbody>();
    body->setMass(1000.0f);
    body->setDrag(2.0f);
    body->setAngularDrag(4.0f);
    body->setUseGravity(false);
    addAnimator(shark, chasingSharkController());
    shark->addComponent<SharkCharacter>();
    shark->addComponent<SharkChaseAttackScript>();
    return shark;
}

GameObject* EnemyTemplates::of(EnemyKind kind) const {
    const auto index = static_cast<std::size_t>(kind);
    // A value outside the table gives null, as does a kind without a template; placeEnemy passes
    // that null on to its caller.
    return index < byKind.size() ? byKind[index] : nullptr;
}

EnemyTemplates createEnemyTemplates(World& world) {
    PhysicsWorld& physics = PhysicsWorld::of(world);
    // Enemy shots pass through enemies and one another; otherwise a shot could be stopped by the
    // body it leaves from.
    physics.setLayerCollision(kEnemyLayer, kEnemyShotLayer, false);
    physics.setLayerCollision(kEnemyShotLayer, kEnemyShotLayer, false);
    EnemyTemplates t;
    t.robotShot = createRobotShotTemplate(world);
    // The slot comes from the entry's own kind, so the order of kEnemyKinds does not matter.
    for (const EnemyKindInfo& k : kEnemyKinds)
        t.byKind[static_cast<std::size_t>(k.kind)] = k.createTemplate(world, t.robotShot);
    return t;
}

// Each block below asks the copy for one component and fills it if present, so a single function
// serves all kinds. The result is null when there is no template or the spawn fails.
GameObject* placeEnemy(World& world, const EnemyTemplates& templates, EnemyKind kind, Vec3 position,
                       const std::vector<Vec3>& path, const EnemyTargets& targets, GameObject* parent) {
    GameObject* original = templates.of(kind);
    if (!original) return nullptr;
    GameObject* enemy = world.spawn(*original, position, kIdentity, parent);
    if (!enemy) return nullptr;
    if (auto* mover = enemy->getComponent<PathMover>()) {
        mover->points = path;
        // With an empty route the mover is not told to start, and the enemy holds its place.
        mover->moveOnStart = !path.empty();
    }
    if (auto* s = enemy->getComponent<SimpleSharkEnemyScript>()) {
        s->PlayerShark = targets.playerCar;
        s->PlayerRobot = targets.playerRobot;
        // assign replaces the list the copy brought from the template instead of adding to it.
        s->carbite.assign(targets.carBitePoints.begin(), targets.carBitePoints.end());
        s->RobotBiteRef = targets.robotBitePoint;
        GameObject* retreat = targets.retreatPoint;
        // Without a retreat point from the level, the shark gets a marker where it was spawned.
        // The marker hangs under the shark's parent, not under the shark, so it stays behind when
        // the shark swims off.
        if (!retreat) {
            retreat = world.createObject(enemy->name() + "Retreat", parent);
            retreat->transform().setPosition(position);
        }
        s->endMarker = retreat;
    }
    if (auto* s = enemy->getComponent<EnemyRobotScript>()) {
        s->PlayerShark = targets.playerCar;
        s->PlayerRobot = targets.playerRobot;
        s->SharkBiteRef = targets.carAimPoint;
        s->RobotBiteRef = targets.robotBitePoint;
    }
    if (auto* s = enemy->getComponent<enemymonster>()) {
        s->PlayerShark = targets.playerCar;
        s->PlayerRobot = targets.playerRobot;
        s->SharkBiteRef = targets.carAimPoint;
        s->RobotBiteRef = targets.robotBitePoint;
    }
    // A chase target named by the level comes first; without one the shark hunts the player's
    // robot.
    if (auto* s = enemy->getComponent<SharkChaseAttackScript>())
        s->chaseTarget = targets.chaseTarget ? targets.chaseTarget : targets.playerRobot;
    return enemy;
}

}  // namespace ts
