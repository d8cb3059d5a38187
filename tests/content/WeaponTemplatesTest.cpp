/*
 * Builds the weapon templates in a small world, puts copies of them into play and steps frames to
 * see what becomes of them. A player's shot is followed from the gun to the wall and on to the
 * sparks it leaves; the short-lived effects are spawned directly and watched until they vanish.
 * References that turn false when their object is destroyed tell whether something is still there,
 * so the timing of each run decides what a check means. The laser beam is checked for its mesh and
 * its scrolling textures instead.
 */
#include <gtest/gtest.h>

#include "content/WeaponTemplates.h"
#include "platform/core/World.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "weapons/DestroyBullet.h"
#include "weapons/PlyerBulletController.h"
#include "weapons/RMlaser.h"

namespace ts {
namespace {

constexpr double kFrame = 1.0 / 60.0;
// The identity rotation: w comes first in this constructor.
const Quat kNoRotation(1.0f, 0.0f, 0.0f, 0.0f);

void run(World& w, double seconds) {
    for (double t = 0.0; t < seconds - 1e-9; t += kFrame) w.runFrame(kFrame);
}

TEST(WeaponTemplatesTest, PlayerShotFromTheCarHitsAWallAndLeavesSparksThatFade) {
    World w;
    GameObject* spark = createSparkTemplate(w);
    GameObject* bullet = createPlayerBulletTemplate(w, spark);
    GameObject* wall = w.createObject("Wall");
    wall->transform().setPosition(Vec3(0.0f, 0.0f, 4.0f));
    // One unit thick and centred at z = 4, so the near face stands at 3.5 from the muzzle at the
    // origin.
    wall->addComponent<BoxCollider>()->size = Vec3(6.0f, 6.0f, 1.0f);
    GameObject* muzzle = w.createObject("Muzzle");
    GameObject* fire = w.createObject("Fire");
    auto* gun = fire->addComponent<PlyerBulletController>();
    gun->PBullet1 = bullet;
    gun->carspos = {muzzle};
    w.runFrame(kFrame);

    gun->OnCarFireDown();
    auto shots = w.findAllWithTag(kPlayerBulletTag);
    ASSERT_EQ(shots.size(), 1u);
    Ref<GameObject> shot = shots.front();
    EXPECT_EQ(shot->getComponent<DestroyBullet>()->spark.get(), spark);

    // 20 u/s without gravity reaches the wall's face (3.5 away) in under a fifth of a second.
    run(w, 0.15);
    // After 0.15 s the shot has flown about 3 of the 3.5 units and must still exist; another 0.1 s
    // takes it past the face.
    ASSERT_TRUE(shot);
    // With gravity it would have dropped about 0.11 by now, far beyond this tolerance.
    EXPECT_NEAR(shot->transform().position().y, 0.0f, 1e-4f);
    run(w, 0.1);
    EXPECT_FALSE(shot);
    std::size_t sparks = 0;
    // Sparks are counted by the template's name, which their copies share. The count must later
    // fall to 0, so the template itself may not be included in it.
    w.forEachObject([&](GameObject& o) { sparks += o.name() == spark->name() ? 1 : 0; }, false);
    EXPECT_GE(sparks, 1u);
    run(w, 0.35);
    sparks = 0;
    w.forEachObject([&](GameObject& o) { sparks += o.name() == spark->name() ? 1 : 0; }, false);
    EXPECT_EQ(sparks, 0u);
}

TEST(WeaponTemplatesTest, ShortLivedEffectsGoAfterTheirDelay) {
    struct Case {
        const char* name;
        GameObject* (*build)(World&);
        // A plain function pointer cannot supply a default argument, which is why the flash, whose
        // builder takes a second parameter, is wrapped in a lambda.
        double seenAt;
        double goneBy;
    };
    const Case cases[] = {
        {"spark", &createSparkTemplate, 0.2, 0.4},
        {"impact", &createImpactEffectTemplate, 0.4, 0.6},
        {"flash", [](World& w) { return createMuzzleFlashTemplate(w); }, 0.9, 1.2},
    };
    for (const auto& c : cases) {
        World w;
        GameObject* t = c.build(w);
        EXPECT_TRUE(t->getComponent<MeshRenderer>() || t->getComponent<Light>()) << c.name;
        EXPECT_EQ(t->getComponent<Collider>(), nullptr) << c.name << " must not stop shots";
        Ref<GameObject> copy = w.spawn(*t, Vec3(0.0f), kNoRotation);
        run(w, c.seenAt);
        EXPECT_TRUE(copy) << c.name;
        // Runs only the rest of the time, so the copy's age is goneBy in total: 0.9 and then 0.3
        // for the flash.
        run(w, c.goneBy - c.seenAt);
        EXPECT_FALSE(copy) << c.name;
    }
}

TEST(WeaponTemplatesTest, MuzzleFlashIsOutBeforeItGoes) {
    World w;
    GameObject* t = createMuzzleFlashTemplate(w, 2.0f);
    Ref<GameObject> flash = w.spawn(*t, Vec3(0.0f), kNoRotation);
    Ref<Light> light = flash->getComponent<Light>();
    // Starts at full intensity, so a flash that was never seen alive fails the last check.
    float lastSeen = 2.0f;
    for (int i = 0; i < 240 && flash; ++i) {
        // Read before each frame, because the light may be gone after it. The value left at the
        // end is the intensity going into the flash's final frame.
        lastSeen = light->intensity;
        w.runFrame(kFrame);
    }
    EXPECT_FALSE(flash);
    EXPECT_EQ(lastSeen, 0.0f);
}

TEST(WeaponTemplatesTest, LaserBeamScrollsBothTexturesAlongItsLength) {
    World w;
    GameObject* t = createLaserBeamTemplate(w, 12.0f);
    GameObject* beam = w.spawn(*t, Vec3(0.0f), kNoRotation);
    auto* r = beam->getComponent<MeshRenderer>();
    ASSERT_TRUE(r && r->mesh);
    EXPECT_NEAR(r->mesh->bounds.min.z, 0.0f, 1e-4f);
    EXPECT_NEAR(r->mesh->bounds.max.z, 12.0f, 1e-4f);
    EXPECT_FALSE(r->material.texture(Material::kMainTex).empty());
    EXPECT_FALSE(r->material.texture(Material::kNoiseTex).empty());
    ASSERT_NE(beam->getComponent<RMlaser>(), nullptr);
    run(w, 0.5);
    // The two offsets must move in opposite directions: main texture forwards, noise backwards.
    EXPECT_GT(r->material.textureOffset(Material::kMainTex).x, 0.0f);
    EXPECT_LT(r->material.textureOffset(Material::kNoiseTex).x, 0.0f);
}

}  // namespace
}  // namespace ts
