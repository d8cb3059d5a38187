// An enemy robot or sea monster closing in on the player walks up to the player's body and stops
// there: it touches it (the touch still counts), but never stands inside it, and never pushes it.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "EnemyTestScene.h"
#include "enemies/EnemyRobotScript.h"
#include "enemies/enemymonster.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

namespace ts {
namespace {

constexpr int kFormLayer = 8, kEnemyBodyLayer = 9;
constexpr float kFormRadius = 0.9f;

class Touches : public Behaviour {
    TS_COMPONENT(Touches)
public:
    std::vector<GameObject*> by;
    void onContactBegin(const Contact& c) override { by.push_back(c.gameObject); }
};

enum class Kind { Robot, Monster };

struct ApproachCase {
    const char* name;
    Kind kind;
    Vec3 from;          // where the enemy starts, the player's robot standing at the origin
    float enemyRadius;  // its body: a capsule (robot) or a sphere (monster)
};

class EnemyBodyTest : public EnemyTestScene, public ::testing::WithParamInterface<ApproachCase> {
protected:
    void SetUp() override {
        EnemyTestScene::SetUp();
        World::BuildScope scope(w);
        robotForm->setLayer(kFormLayer);
        auto* capsule = robotForm->addComponent<CapsuleCollider>();
        capsule->center = Vec3(0.0f, 1.95f, 0.0f);
        capsule->radius = kFormRadius;
        capsule->height = 3.9f;
        auto* body = robotForm->addComponent<Rigidbody>();
        body->setUseGravity(false);
        touches = robotForm->addComponent<Touches>();
        biteRef = w.createObject("RobotBiteRef", robotForm);
        biteRef->setLayer(kFormLayer);
        biteRef->transform().setLocalPosition(Vec3(0.0f, 2.2f, -0.6f));
        PhysicsWorld::of(w).setLayerPush(kFormLayer, kEnemyBodyLayer, false);
    }

    // The enemy of the case, facing the player as a level places it, with its own body.
    GameObject* place(const ApproachCase& c) {
        GameObject* o = nullptr;
        if (c.kind == Kind::Robot) {
            auto* r = enemy<EnemyRobotScript>("RoboticEnemyShark", c.from);
            r->PlayerRobot = robotForm;
            r->isRobot = true;
            o = &r->gameObject();
        } else {
            auto* m = enemy<enemymonster>("SimpleEnemyShark", c.from);
            m->PlayerRobot = robotForm;
            m->RobotBiteRef = biteRef;
            m->isRobot = true;
            o = &m->gameObject();
        }
        World::BuildScope scope(w);
        o->setLayer(kEnemyBodyLayer);
        if (c.kind == Kind::Robot) {
            auto* capsule = o->addComponent<CapsuleCollider>();
            capsule->center = Vec3(0.0f, 0.45f, 0.0f);
            capsule->radius = c.enemyRadius;
            capsule->height = 3.0f;
        } else {
            o->addComponent<SphereCollider>()->radius = c.enemyRadius;
        }
        auto* body = o->addComponent<Rigidbody>();
        body->setKinematic(true);
        body->setUseGravity(false);
        return o;
    }

    GameObject* biteRef = nullptr;
    Touches* touches = nullptr;
};

TEST_P(EnemyBodyTest, ClosesInUntilItTouchesThePlayersBodyAndStopsThere) {
    const ApproachCase c = GetParam();
    GameObject* e = place(c);
    runFor(12.0);  // 2 units a second from at most 10 away

    const Vec3 at = e->transform().position();
    const Vec3 form = robotForm->transform().position();
    // The nearest the axes of the two bodies come (the player's axis runs upright from 0.9 to 3.0
    // above its feet).
    const float reach = c.kind == Kind::Robot ? 0.9f : 0.0f;
    const Vec3 centre = c.kind == Kind::Robot ? Vec3(0.0f, 0.45f, 0.0f) : Vec3(0.0f);
    float apart = 1e9f;
    for (int i = 0; i <= 20; ++i) {
        const Vec3 p = e->transform().transformPoint(centre + Vec3(0.0f, reach * (i / 10.0f - 1.0f), 0.0f));
        const Vec3 onAxis = form + Vec3(0.0f, std::clamp(p.y - form.y, 0.9f, 3.0f), 0.0f);
        apart = std::min(apart, glm::distance(p, onAxis));
    }
    EXPECT_GT(apart, kFormRadius + c.enemyRadius - 0.15f) << "it stands inside the player's body";
    EXPECT_LT(apart, kFormRadius + c.enemyRadius + 0.15f) << "it stopped short of the player";
    // The touch reached the player, and the player was not pushed.
    EXPECT_NE(std::find(touches->by.begin(), touches->by.end(), e), touches->by.end());
    EXPECT_LT(glm::length(form), 0.01f);
    // Still engaged: it faces what it comes for. A walker turns about its upright and keeps
    // standing; a swimmer points itself at the bite point.
    Vec3 aim = c.kind == Kind::Robot ? form : biteRef->transform().position();
    if (c.kind == Kind::Robot) {
        aim.y = at.y;
        EXPECT_NEAR(e->transform().forward().y, 0.0f, 1e-3f) << "it leans";
    }
    EXPECT_GT(glm::dot(e->transform().forward(), glm::normalize(aim - at)), 0.99f);
}

INSTANTIATE_TEST_SUITE_P(
    Approaches, EnemyBodyTest,
    ::testing::Values(ApproachCase{"RobotFromAhead", Kind::Robot, Vec3(0.0f, 1.0f, 8.0f), 0.6f},
                      ApproachCase{"RobotFromTheSideAboveTheFeet", Kind::Robot, Vec3(-6.0f, 1.5f, -2.0f),
                                   0.6f},
                      ApproachCase{"MonsterToTheBitePoint", Kind::Monster, Vec3(0.0f, 2.5f, -9.0f), 1.0f},
                      ApproachCase{"MonsterFromAbove", Kind::Monster, Vec3(3.0f, 6.0f, 3.0f), 1.0f}),
    [](const ::testing::TestParamInfo<ApproachCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace ts
