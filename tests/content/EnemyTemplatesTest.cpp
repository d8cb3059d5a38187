/*
 * Builds the enemy templates in an otherwise empty world with a plain player body, then checks
 * them in two ways: the templates as made, and placed copies as they swim, shoot, bite and die.
 * SetUp fills the templates and the targets, and place() hands both to placeEnemy, so each test
 * only chooses a kind, a position and perhaps a path. Outcomes are read from the scripts, the
 * animator and static values such as the player's health and the kill count, which is why those
 * are reset around each test. The two parameterised suites run the same checks over all four
 * kinds.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "content/EnemyTemplates.h"
#include "enemies/EnemyProjectile.h"
#include "enemies/EnemyRobotScript.h"
#include "enemies/SharkCharacter.h"
#include "enemies/SharkChaseAttackScript.h"
#include "enemies/SimpleSharkEnemyScript.h"
#include "enemies/enemymonster.h"
#include "platform/animation/Animation.h"
#include "platform/core/World.h"
#include "platform/maths/Maths.h"
#include "platform/minimap/Minimap.h"
#include "platform/pathmover/PathMover.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/MeshRenderer.h"
#include "platform/settings/Settings.h"
#include "progress/ProgressKeys.h"
#include "progress/SharedValues.h"
#include "vehicle/HurdleDetection.h"

namespace ts {
namespace {

constexpr double kFrame = 1.0 / 60.0;

class EnemyTemplatesTest : public ::testing::Test {
protected:
    void SetUp() override {
        Settings::resetForTests();
        resetSharedValuesForTests();
        World::BuildScope scope(w);
        kinds = createEnemyTemplates(w);
        player = w.createObject("PlayerRobot");
        player->addComponent<BoxCollider>()->size = Vec3(1.5f, 2.0f, 1.5f);
        auto* body = player->addComponent<Rigidbody>();
        // There is no floor in this world, so with gravity the player would fall away from where a
        // test puts it.
        body->setUseGravity(false);
        body->setMass(500.0f);
        damage = player->addComponent<HurdleDetection>();
        // Both targets are the same object, so what aims at the bite point aims at the player's
        // own position.
        targets.playerRobot = player;
        targets.robotBitePoint = player;
    }
    void TearDown() override { resetSharedValuesForTests(); }

    // Steps until the game clock has moved on by the given time, so it returns only while that
    // clock is running. The small tolerance keeps rounding in the summed frame times from adding
    // one frame too many.
    void runFor(double seconds) {
        const double until = w.gameTime() + seconds;
        while (w.gameTime() < until - 1e-9) w.runFrame(kFrame);
    }
    GameObject* place(EnemyKind kind, Vec3 at, std::vector<Vec3> path = {}) {
        World::BuildScope scope(w);
        return placeEnemy(w, kinds, kind, at, path, targets);
    }
    // A stand-in for the player's projectile: all an enemy looks at is its tag.
    GameObject* playerShot(Vec3 from, Vec3 velocity) {
        GameObject* shot = nullptr;
        {
            World::BuildScope scope(w);
            shot = w.createObject("PlayerShot");
            shot->setTag("PlayerBullet");
            shot->transform().setPosition(from);
            shot->addComponent<SphereCollider>()->radius = 0.15f;
            shot->addComponent<Rigidbody>()->setUseGravity(false);
            shot->addComponent<EnemyProjectile>();  // gone at its first contact, like the real one
        }
        // Set after the inner block has closed the build scope, on a shot that is fully put
        // together.
        shot->getComponent<Rigidbody>()->setVelocity(velocity);
        return shot;
    }

    World w;
    EnemyTemplates kinds;
    EnemyTargets targets;
    GameObject* player = nullptr;
    HurdleDetection* damage = nullptr;
};

struct TemplateCase {
    const char* name;
    EnemyKind kind;
    const char* tag;
    // True for kinds that follow a path: they have a kinematic body, a PathMover, a minimap marker
    // and a hidden death effect. The chasing shark has a body moved by physics and neither of
    // those two components.
    bool pathDriven;
};

class EnemyTemplateShapeTest : public EnemyTemplatesTest,
                               public ::testing::WithParamInterface<TemplateCase> {};

TEST_P(EnemyTemplateShapeTest, CarriesWhatItsScriptNeeds) {
    const TemplateCase& c = GetParam();
    GameObject* t = kinds.of(c.kind);
    ASSERT_NE(t, nullptr);
    EXPECT_TRUE(t->isTemplate());
    EXPECT_EQ(t->tag(), c.tag);
    EXPECT_EQ(t->layer(), kEnemyLayer);
    EXPECT_NE(t->getComponent<Collider>(), nullptr);
    ASSERT_NE(t->getComponent<Rigidbody>(), nullptr);
    EXPECT_EQ(t->getComponent<Rigidbody>()->isKinematic(), c.pathDriven);
    ASSERT_NE(t->getComponent<Animator>(), nullptr);
    EXPECT_NE(t->getComponent<Animator>()->controller, nullptr);
    EXPECT_NE(t->getComponentInChildren<MeshRenderer>(true), nullptr);
    EXPECT_EQ(t->getComponent<PathMover>() != nullptr, c.pathDriven);
    EXPECT_EQ(t->getComponent<MinimapMarker>() != nullptr, c.pathDriven);
    if (c.pathDriven) {
        // The position matters as well as the name: the test that sinks a shark looks for the
        // effect as child 0.
        EXPECT_EQ(t->child(0)->name(), "DeathEffect");
        EXPECT_FALSE(t->child(0)->activeSelf());
    }
}

// The last argument names each run after its case, as in
// "Kinds/EnemyTemplateShapeTest.CarriesWhatItsScriptNeeds/Shark". The names must be unique and
// hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Kinds, EnemyTemplateShapeTest,
    ::testing::Values(TemplateCase{"Shark", EnemyKind::Shark, "sharkenemy", true},
                      TemplateCase{"Robot", EnemyKind::Robot, "RoboticEnemyShark", true},
                      TemplateCase{"Monster", EnemyKind::Monster, "SimpleEnemyShark", true},
                      TemplateCase{"ChasingShark", EnemyKind::ChasingShark, "ChasingShark", false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(EnemyTemplatesTest, APlacedEnemyUsesItsOwnPartsAndTheGivenTargets) {
    GameObject* robot = place(EnemyKind::Robot, Vec3(30.0f, 0.0f, 0.0f), {Vec3(30, 0, 0), Vec3(30, 0, 10)});
    auto* script = robot->getComponent<EnemyRobotScript>();
    // The bar and the muzzle must be the placed robot's own children. A reference still pointing
    // into the template would make all robots share one bar.
    EXPECT_EQ(&script->roboHealthbar->gameObject(), robot->find("HealthBar"));
    EXPECT_EQ(script->RobobulletSpawn.get(), robot->find("Muzzle"));
    // The shot, unlike the parts above, stays the common template that every robot fires copies
    // of.
    EXPECT_EQ(script->Robobullet.get(), kinds.robotShot);
    EXPECT_EQ(script->PlayerRobot.get(), player);
    EXPECT_EQ(robot->getComponent<PathMover>()->points.size(), 2u);
    EXPECT_EQ(robot->transform().position(), Vec3(30.0f, 0.0f, 0.0f));

    GameObject* shark = place(EnemyKind::Shark, Vec3(0.0f, 0.0f, 300.0f));
    EXPECT_EQ(shark->getComponent<SimpleSharkEnemyScript>()->endMarker->transform().position(),
              Vec3(0.0f, 0.0f, 300.0f));  // without a retreat point it returns to where it was placed
    EXPECT_EQ(
        place(EnemyKind::ChasingShark, Vec3(0.0f))->getComponent<SharkChaseAttackScript>()->chaseTarget.get(),
        player);
}

TEST_F(EnemyTemplatesTest, ARobotsShotsHitThePlayerButNeverTheRobot) {
    player->transform().setPosition(Vec3(0.0f, 0.0f, 10.0f));
    GameObject* robot = place(EnemyKind::Robot, Vec3(0.0f));
    auto* script = robot->getComponent<EnemyRobotScript>();
    runFor(0.9);
    EXPECT_TRUE(w.findAllWithTag(kRobotShotTag).empty());
    runFor(0.8);  // the first shot, fired a second in, has crossed the gap
    // One hit costs 2 of the 100 the player starts with.
    EXPECT_EQ(HurdleDetection::health, 98);
    EXPECT_TRUE(w.findAllWithTag(kRobotShotTag).empty());  // gone at its contact
    // The shot starts at the robot's own muzzle, so a full bar shows that it did not hurt the
    // robot on its way out.
    EXPECT_FLOAT_EQ(script->roboHealthbar->fillAmount(), 1.0f);
    runFor(2.5);
    // An upper bound, because by 4.2 seconds a second shot must have landed and more may have.
    EXPECT_LE(HurdleDetection::health, 96);
}

TEST_F(EnemyTemplatesTest, TenPlayerShotsSinkAShark) {
    player->transform().setPosition(Vec3(0.0f, 0.0f, 500.0f));  // out of sight: it keeps still
    GameObject* shark = place(EnemyKind::Shark, Vec3(0.0f));
    auto* script = shark->getComponent<SimpleSharkEnemyScript>();
    runFor(0.1);
    for (int i = 0; i < 10; ++i) {
        // Six units at 30 units a second take 0.2 seconds, so each shot has landed before the next
        // one is made 0.3 seconds later.
        playerShot(Vec3(-6.0f, 0.0f, 0.0f), Vec3(30.0f, 0.0f, 0.0f));
        runFor(0.3);
    }
    EXPECT_TRUE(script->isDead);
    // The kill count is kept on the robot's script but a shark's death adds to it too, so it
    // serves more than one kind.
    EXPECT_EQ(EnemyRobotScript::enemyDead, 1);
    EXPECT_EQ(Settings::getInt(kSharkEnemy), 1);
    EXPECT_TRUE(shark->child(0)->activeSelf());
    runFor(2.1);
    // The dead shark is switched off, not destroyed, so the pointer can still be read here.
    EXPECT_FALSE(shark->activeSelf());
}

TEST_F(EnemyTemplatesTest, TheChasingSharkClosesInAndSnaps) {
    // A kinematic body is not pushed by contacts, so the shark has to cover the gap itself and
    // cannot shove the player away.
    player->getComponent<Rigidbody>()->setKinematic(true);
    player->transform().setPosition(Vec3(0.0f, 0.0f, 12.0f));
    GameObject* shark = place(EnemyKind::ChasingShark, Vec3(0.0f));
    auto* anim = shark->getComponent<Animator>();
    bool bit = false;
    for (double t = 0.0; t < 6.0 && !bit; t += kFrame) {
        w.runFrame(kFrame);
        // Matches any state whose name starts with "Bite". The loop stops at the first one, so the
        // distance below is the one at the moment of the bite.
        bit = anim->state().rfind("Bite", 0) == 0;
    }
    EXPECT_TRUE(bit);
    EXPECT_LT(distance(shark->transform().position(), player->transform().position()), 4.5f);
}

TEST_F(EnemyTemplatesTest, AnimatorStatesMoveTheModel) {
    player->transform().setPosition(Vec3(0.0f, 0.0f, 500.0f));
    GameObject* shark = place(EnemyKind::Shark, Vec3(0.0f));
    runFor(0.3);
    // Copied by value, so the later reading is compared with the pose at 0.3 seconds and not with
    // itself.
    const Quat tailSwimming = shark->find("Model/Tail")->transform().localRotation();
    runFor(0.2);
    EXPECT_GT(angleBetween(tailSwimming, shark->find("Model/Tail")->transform().localRotation()), 1.0f);
    // Starts the clip directly, without any damage, so only the animator is being tested.
    shark->getComponent<Animator>()->play("death");
    runFor(2.0);
    // The dot product of the model's up direction with the world's is 1 when upright, 0 on its
    // side and -1 when fully turned over.
    EXPECT_NEAR(dot(shark->find("Model")->transform().up(), kUp), -1.0f, 1e-3f);  // belly up
}

// One kind of enemy with the names its animator looks up and the most meshes its model may use. A
// part renamed in the model has to be renamed here and in the animator as well.
struct PartsCase {
    const char* name;
    EnemyKind kind;
    std::vector<const char*> parts;  // below "Model", posed by the kind's animator
    std::size_t draws;               // meshes drawn for its model
};

class EnemyPartsTest : public EnemyTemplatesTest, public ::testing::WithParamInterface<PartsCase> {};

// The model and the animator are made in different places: every part the animator poses is
// there, its pose moves it, and the whole creature stays a few draws.
TEST_P(EnemyPartsTest, TheAnimatorFindsAndMovesEveryPartOfTheModel) {
    const PartsCase& c = GetParam();
    player->transform().setPosition(Vec3(0.0f, 0.0f, 500.0f));
    GameObject* enemy = place(c.kind, Vec3(0.0f));
    ASSERT_NE(enemy->find("Model"), nullptr);
    EXPECT_NE(enemy->find("Model")->getComponent<MeshRenderer>(), nullptr) << "its hits are centred on it";
    std::vector<GameObject*> parts;
    for (const char* p : c.parts) {
        parts.push_back(enemy->find(std::string("Model/") + p));
        // Stops at the first missing part, because the loops below use the pointers unchecked.
        ASSERT_NE(parts.back(), nullptr) << p;
    }
    runFor(0.3);
    // Kept in the same order as parts, so index i means the same part in both lists and in the
    // case's names.
    std::vector<Quat> before;
    for (GameObject* p : parts) before.push_back(p->transform().localRotation());
    runFor(0.25);
    for (std::size_t i = 0; i < parts.size(); ++i)
        EXPECT_GT(angleBetween(before[i], parts[i]->transform().localRotation()), 0.5f) << c.parts[i];
    std::size_t draws = 0;
    // A std::function, because the lambda has to call itself by name. An inactive object ends the
    // walk there, so nothing below it is counted.
    std::function<void(GameObject&)> visit = [&](GameObject& o) {
        if (!o.activeSelf()) return;
        draws += o.getComponent<MeshRenderer>() != nullptr;
        for (std::size_t i = 0; i < o.childCount(); ++i) visit(*o.child(i));
    };
    visit(*enemy->find("Model"));
    EXPECT_LE(draws, c.draws);
}

// The limits leave little room. The robot's model mesh and four limbs, at one mesh each, use up
// its 5; the monster's model mesh and six tentacles make 7 of 8. Splitting a part into more meshes
// can therefore fail the test.
INSTANTIATE_TEST_SUITE_P(
    Kinds, EnemyPartsTest,
    ::testing::Values(PartsCase{"Shark", EnemyKind::Shark, {"Tail"}, 3},
                      PartsCase{"Robot", EnemyKind::Robot, {"LeftArm", "RightArm", "LeftLeg", "RightLeg"}, 5},
                      PartsCase{
                          "Monster",
                          EnemyKind::Monster,
                          {"Tentacle0", "Tentacle1", "Tentacle2", "Tentacle3", "Tentacle4", "Tentacle5"},
                          8},
                      PartsCase{"ChasingShark", EnemyKind::ChasingShark, {"Tail"}, 3}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace ts
