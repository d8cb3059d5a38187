/*
 * Pins the distances at which enemies start to react, by placing the player straight ahead,
 * running one frame and reading back a visible effect. Each threshold has two cases, one on either
 * side and 0.01 apart, so a changed limit or a changed comparison operator fails one of them. The
 * probe picks both the enemy to build and the effect that counts as a reaction.
 */
#include <gtest/gtest.h>

#include <string>

#include "EnemyTestScene.h"
#include "enemies/EnemyRobotScript.h"
#include "enemies/SharkCharacter.h"
#include "enemies/SharkChaseAttackScript.h"
#include "enemies/SimpleSharkEnemyScript.h"
#include "enemies/enemymonster.h"
#include "platform/physics/Rigidbody.h"

namespace ts {
namespace {

// What one frame at a given distance shows; each probe reports whether the enemy reacted.
enum class Probe {
    SharkPursues,       // swims at the bite point
    RobotEngages,       // pauses its path and holds its pose
    RobotClosesIn,      // moves toward the player
    MonsterEngages,     // pauses its path
    MonsterClosesIn,    // moves toward the aim point
    ChasingSharkBites,  // fires "Bite" on the physics step
};

struct RangeCase {
    const char* name;
    Probe probe;
    float distance;
    bool reacts;
};

class EnemyRangeTest : public EnemyTestScene, public ::testing::WithParamInterface<RangeCase> {
protected:
    // Builds a fresh enemy at the origin with the player d units along +z, so d is the exact
    // distance in the first frame. The player is placed before the enemy is built.
    bool run(Probe probe, float d) {
        const Vec3 at(0.0f, 0.0f, d);
        robotForm->transform().setPosition(at);
        switch (probe) {
            case Probe::SharkPursues: {
                auto* s = enemy<SimpleSharkEnemyScript>("sharkenemy");
                s->RobotBiteRef = robotForm;
                frames(1);
                // The path mover has speed 0, so a z above zero can only come from the script's
                // own swimming.
                return s->transform().position().z > 0.0f;
            }
            case Probe::RobotEngages:
            case Probe::RobotClosesIn: {
                auto* r = enemy<EnemyRobotScript>("RoboticEnemyShark");
                r->PlayerRobot = robotForm;
                r->isRobot = true;
                frames(1);
                // Both signs are required: a paused path with the animator still running does not
                // count as engaged.
                if (probe == Probe::RobotEngages) return r->hm->paused() && !r->anim->enabled();
                return r->transform().position().z > 0.0f;
            }
            case Probe::MonsterEngages:
            case Probe::MonsterClosesIn: {
                auto* m = enemy<enemymonster>("SimpleEnemyShark");
                m->RobotBiteRef = robotForm;
                m->PlayerRobot = robotForm;
                m->isRobot = true;
                frames(1);
                if (probe == Probe::MonsterEngages) return m->hm->paused();
                return m->transform().position().z > 0.0f;
            }
            // Built by hand because this shark is driven by a rigidbody and has no use for the
            // health bar and path that enemy() adds.
            case Probe::ChasingSharkBites: {
                Animator* anim = nullptr;
                {
                    World::BuildScope scope(w);
                    GameObject* shark = w.createObject("ChasingShark");
                    shark->addComponent<Rigidbody>()->setUseGravity(false);
                    anim = shark->addComponent<Animator>();
                    shark->addComponent<SharkCharacter>();
                    shark->addComponent<SharkChaseAttackScript>()->chaseTarget = robotForm;
                }
                w.runFrame(World::kPhysicsStep * 1.05);  // exactly one physics step
                // Looks at the pending trigger without consuming it, which is enough since each
                // case builds its own world.
                return anim->hasTrigger("Bite");
            }
        }
        // Every listed probe returns above. A new one without a case would end here and quietly
        // pass its "does not react" rows.
        return false;
    }
};

TEST_P(EnemyRangeTest, ReactsOnlyWithinItsDistance) {
    const RangeCase& c = GetParam();
    EXPECT_EQ(run(c.probe, c.distance), c.reacts);
}

INSTANTIATE_TEST_SUITE_P(
    Thresholds, EnemyRangeTest,
    ::testing::Values(RangeCase{"SharkAt100", Probe::SharkPursues, 100.0f, true},
                      RangeCase{"SharkAt100_01", Probe::SharkPursues, 100.01f, false},
                      RangeCase{"RobotAt20", Probe::RobotEngages, 20.0f, true},
                      RangeCase{"RobotAt20_01", Probe::RobotEngages, 20.01f, false},
                      RangeCase{"RobotAt0_4", Probe::RobotClosesIn, 0.4f, false},
                      RangeCase{"RobotAt0_41", Probe::RobotClosesIn, 0.41f, true},
                      RangeCase{"MonsterAt20", Probe::MonsterEngages, 20.0f, true},
                      RangeCase{"MonsterAt20_01", Probe::MonsterEngages, 20.01f, false},
                      RangeCase{"MonsterAt0_3", Probe::MonsterClosesIn, 0.3f, false},
                      RangeCase{"MonsterAt0_31", Probe::MonsterClosesIn, 0.31f, true},
                      RangeCase{"ChasingSharkAt3_16", Probe::ChasingSharkBites, 3.16f, true},
                      RangeCase{"ChasingSharkAt3_17", Probe::ChasingSharkBites, 3.17f, false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace ts
