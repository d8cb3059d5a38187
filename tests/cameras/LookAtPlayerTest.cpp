/*
 * Checks that a component finds the object tagged BulletRef, even one created after the first
 * frame, and turns fully toward it, pitch included.
 */
#include <gtest/gtest.h>

#include "cameras/LookAtPlayer.h"
#include "platform/core/World.h"
#include "platform/maths/Maths.h"

namespace ts {
namespace {

TEST(LookAtPlayerTest, FacesTheBulletReferenceEveryFrame) {
    World world;
    GameObject* muzzle = world.createObject("Muzzle");
    auto* looker = muzzle->addComponent<LookAtPlayer>();
    world.runFrame(1.0 / 60.0);  // nothing tagged yet: stays as it was
    EXPECT_NEAR(dot(muzzle->transform().forward(), kForward), 1.0f, 1e-5f);

    GameObject* ref = world.createObject("Ref");
    ref->setTag("BulletRef");
    // The muzzle stays at the origin, so normalized(at) is the expected view direction. The second
    // position shows that a target already found is tracked when it moves.
    for (Vec3 at : {Vec3(0.0f, 5.0f, 5.0f), Vec3(-3.0f, 0.0f, 0.0f)}) {
        ref->transform().setPosition(at);
        world.runFrame(1.0 / 60.0);
        EXPECT_EQ(looker->target.get(), ref);
        EXPECT_NEAR(dot(muzzle->transform().forward(), normalized(at)), 1.0f, 1e-5f);
    }
}

}  // namespace
}  // namespace ts
