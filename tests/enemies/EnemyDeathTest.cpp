/*
 * Empties enemy health bars and checks what a death sets off: the shared kill counter, the win
 * check two seconds later and the stored tallies. The typed suite runs the same test bodies
 * against three enemy scripts, while the parameterised suite pairs a script with a tag. A shot or
 * a direct write lowers the bar, but the death is handled in a world frame, so the tests run at
 * least one frame before they look at the outcome.
 */
#include <gtest/gtest.h>

#include "EnemyTestScene.h"
#include "enemies/EnemyRobotScript.h"
#include "enemies/SimpleSharkEnemyScript.h"
#include "enemies/enemymonster.h"

namespace ts {
namespace {

// Keeps the enemy patrolling, far from the player, so only its health decides what it does.
template <class T>
void hunt(T* e, GameObject* robotForm) {
    robotForm->transform().setPosition(Vec3(0.0f, 0.0f, 500.0f));
    e->PlayerRobot = robotForm;
    // The same object serves as player and bite point, so a script measuring to either one sees
    // the same distance.
    e->RobotBiteRef = robotForm;
    e->isRobot = true;
}

// The base of each generated test depends on TypeParam, which is why the bodies reach fixture
// members through this-> and need the template keyword to call member templates.
template <class T>
class EnemyDeathTest : public EnemyTestScene {};

using EnemyKinds = ::testing::Types<SimpleSharkEnemyScript, EnemyRobotScript, enemymonster>;
TYPED_TEST_SUITE(EnemyDeathTest, EnemyKinds);

TYPED_TEST(EnemyDeathTest, TenPlayerShotsKillOnceAndTheWinIsCheckedTwoSecondsLater) {
    auto* e = this->template enemy<TypeParam>("Enemy");
    hunt(e, this->robotForm);
    GameObject* wall = this->w.createObject("Wall");
    EnemyRobotScript::enemyDead = 1;  // one more completes level 1
    this->frames(1);

    e->onContactBegin(this->touchBy(wall));
    EXPECT_FLOAT_EQ(e->roboHealthbar->fillAmount(), 1.0f);  // only player shots hurt
    // Each shot takes a tenth of the bar, so nine leave about 0.1 and the enemy has to survive the
    // next frame.
    for (int i = 0; i < 9; ++i) e->onContactBegin(this->touchBy(this->bullet));
    this->frames(1);
    EXPECT_FALSE(e->isDead);
    EXPECT_EQ(EnemyRobotScript::enemyDead, 1);

    e->onContactBegin(this->touchBy(this->bullet));
    this->frames(1);
    EXPECT_TRUE(e->isDead);
    EXPECT_EQ(EnemyRobotScript::enemyDead, 2);
    // child(0) is the effect because enemy() creates it before the health bar; swapping those two
    // would make this look at the wrong child.
    EXPECT_TRUE(e->gameObject().child(0)->activeSelf());  // death effect
    EXPECT_FALSE(e->gameObject().template getComponent<MinimapMarker>()->markerActive);
    EXPECT_TRUE(e->hm->stopped());

    for (int i = 0; i < 3; ++i) e->onContactBegin(this->touchBy(this->bullet));
    // 1.9 s stops just short of the check due 2 s after the death; the 0.15 s further down carries
    // the clock to about 2.05 s, just past it.
    this->runFor(1.9);
    EXPECT_EQ(EnemyRobotScript::enemyDead, 2);  // a dead enemy never counts again
    EXPECT_FALSE(this->won());
    EXPECT_TRUE(e->gameObject().activeSelf());

    this->runFor(0.15);
    EXPECT_TRUE(this->won());
    EXPECT_EQ(EnemyRobotScript::enemyDead, 0);  // the win resets the counter
    EXPECT_FALSE(e->gameObject().activeSelf());
}

TYPED_TEST(EnemyDeathTest, TwoKillsWithinTwoSecondsAreBothCountedBeforeTheFirstCheck) {
    auto* first = this->template enemy<TypeParam>("Enemy");
    auto* second = this->template enemy<TypeParam>("Enemy", Vec3(10.0f, 0.0f, 0.0f));
    hunt(first, this->robotForm);
    hunt(second, this->robotForm);
    this->frames(1);
    // Writing the bar directly skips the contacts, so the time of death is set by the next frame
    // alone.
    first->roboHealthbar->setFillAmount(0.0f);
    this->frames(1);
    this->runFor(1.0);
    second->roboHealthbar->setFillAmount(0.0f);
    this->frames(1);
    EXPECT_EQ(EnemyRobotScript::enemyDead, 2);
    EXPECT_FALSE(this->won());
    // About 1.0 + 0.017 + 1.0 = 2.02 s have passed since the first death but only 1 s since the
    // second, so a win at this point can only come from the first enemy's check.
    this->runFor(1.0);  // the first death's check: quota 2 of level 1 reached
    EXPECT_TRUE(this->won());
    EXPECT_FALSE(first->gameObject().activeSelf());
}

TYPED_TEST(EnemyDeathTest, ABarThatStartsEmptyDiesOnTheFirstFrame) {
    auto* e = this->template enemy<TypeParam>("Enemy");
    hunt(e, this->robotForm);
    // Emptied before any frame has run, so the enemy never has a living frame; it still has to
    // count as one kill.
    e->roboHealthbar->setFillAmount(0.0f);
    this->frames(1);
    EXPECT_TRUE(e->isDead);
    EXPECT_EQ(EnemyRobotScript::enemyDead, 1);
}

TYPED_TEST(EnemyDeathTest, ThreeShotsEmptyABarThatStartsAtThreeTenths) {
    auto* e = this->template enemy<TypeParam>("Enemy");
    hunt(e, this->robotForm);
    e->roboHealthbar->setFillAmount(0.3f);
    // 0.3 less three times 0.1 need not be exactly zero in float arithmetic, yet the third shot
    // has to kill, with no sliver of health left over.
    for (int i = 0; i < 3; ++i) e->onContactBegin(this->touchBy(this->bullet));
    this->frames(1);
    EXPECT_TRUE(e->isDead);
}

TYPED_TEST(EnemyDeathTest, MissingSceneReferencesDoNothing) {
    World::BuildScope scope(this->w);
    // Built without enemy(), so there is no health bar, path mover, animator, map marker or player
    // to find; a contact and three frames have to pass without any of them.
    GameObject* bare = this->w.createObject("Bare");
    auto* e = bare->template addComponent<TypeParam>();
    e->isRobot = true;
    e->onContactBegin(this->touchBy(this->bullet));
    this->frames(3);
    EXPECT_FALSE(e->isDead);
}

// Which stored tally a death adds to is decided by the enemy's own tag.
enum class Kind { Shark, Robot, Monster };

struct TallyCase {
    const char* name;
    Kind kind;
    const char* tag;
    int shark, robot, monster;  // expected "sharkenemy", "RoboticEnemyShark", "SimpleEnemyShark"
};

class EnemyTallyTest : public EnemyTestScene, public ::testing::WithParamInterface<TallyCase> {
protected:
    // Leaves the enemy with an empty bar but not yet dead: the caller must run a frame before
    // reading the counter or the tallies.
    template <class T>
    void killOne(const char* tag) {
        auto* e = enemy<T>(tag);
        hunt(e, robotForm);
        e->roboHealthbar->setFillAmount(0.0f);
    }
};

TEST_P(EnemyTallyTest, OwnTagDecidesTheStoredTally) {
    const TallyCase& c = GetParam();
    switch (c.kind) {
        case Kind::Shark:
            killOne<SimpleSharkEnemyScript>(c.tag);
            break;
        case Kind::Robot:
            killOne<EnemyRobotScript>(c.tag);
            break;
        case Kind::Monster:
            killOne<enemymonster>(c.tag);
            break;
    }
    frames(2);
    // The level counter rises whatever the tag is; the tag affects just the stored tallies below.
    EXPECT_EQ(EnemyRobotScript::enemyDead, 1);
    EXPECT_EQ(Settings::getInt(kSharkEnemy), c.shark);
    EXPECT_EQ(Settings::getInt(kRoboticEnemyShark), c.robot);
    EXPECT_EQ(Settings::getInt(kSimpleEnemyShark), c.monster);
}

// A tally grows when the tag is the one belonging to that script. A robot tagged "sharkenemy" adds
// to neither the shark nor the robot tally, so its row expects 0, 0, 0.
INSTANTIATE_TEST_SUITE_P(
    Tags, EnemyTallyTest,
    ::testing::Values(TallyCase{"SharkTagged", Kind::Shark, "sharkenemy", 1, 0, 0},
                      TallyCase{"SharkOther", Kind::Shark, "Enemy", 0, 0, 0},
                      TallyCase{"RobotTagged", Kind::Robot, "RoboticEnemyShark", 0, 1, 0},
                      TallyCase{"RobotAsShark", Kind::Robot, "sharkenemy", 0, 0, 0},
                      TallyCase{"MonsterTagged", Kind::Monster, "SimpleEnemyShark", 0, 0, 1},
                      TallyCase{"MonsterAsRobot", Kind::Monster, "RoboticEnemyShark", 0, 0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(EnemyTallyTest, TalliesAddToWhatIsStored) {
    // Starting from 41 tells adding from overwriting: a death that stored a plain 1 would pass the
    // cases above but fail here.
    Settings::setInt(kRoboticEnemyShark, 41);
    killOne<EnemyRobotScript>("RoboticEnemyShark");
    frames(1);
    EXPECT_EQ(Settings::getInt(kRoboticEnemyShark), 42);
}

}  // namespace
}  // namespace ts
