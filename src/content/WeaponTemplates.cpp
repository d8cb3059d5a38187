/*
 * Assembles the templates for shots and their effects from components, with glow() supplying the
 * unlit material they share. The laser bolt is a player bullet with a beam hung behind it, and
 * addLaserBeam() builds that beam as well as the standalone one. Sparks, impact marks and flashes
 * carry their own lifetime, while a bullet carries DestroyBullet and, given a flash,
 * MuzzleEffects. The spark and flash templates must therefore exist before the bullet that refers
 * to them is built.
 */
#include "content/WeaponTemplates.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

#include "content/ParticleBurst.h"
#include "platform/core/World.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "weapons/DestroyAfter.h"
#include "weapons/DestroyBullet.h"
#include "weapons/MuzzleFlash.h"
#include "weapons/RMlaser.h"

namespace ts {
namespace {

// Used for both the bead and its collider, so a shot hits where it is seen.
constexpr float kBulletRadius = 0.15f;

// Emission may go past 1: a channel of 1.0 at strength 3 emits 3. The result is opaque, so callers
// wanting a see-through glow set both the alpha and the transparent flag.
Material glow(Vec3 colour, float strength) {
    Material m = Material::colored(Vec4(colour, 1.0f));
    m.emission = colour * strength;
    m.unlit = true;
    return m;
}

// Returns the renderer so that a caller can still alter its material, as the impact effect does.
MeshRenderer* addGlowingBead(GameObject& obj, float radius, Vec3 colour, float strength) {
    auto* r = obj.addComponent<MeshRenderer>(share(Mesh::sphere(radius, 12, 8)), glow(colour, strength));
    r->castsLight = false;
    return r;
}

void addLifetime(GameObject& obj, float seconds) {
    obj.addComponent<DestroyAfter>()->lifetime = seconds;
}

}  // namespace

GameObject* createSparkTemplate(World& world) {
    GameObject* spark = world.createTemplate("Spark");
    addGlowingBead(*spark, 0.06f, Vec3(1.0f, 0.8f, 0.3f), 3.0f);
    addLifetime(*spark, 0.3f);
    return spark;
}

GameObject* createImpactEffectTemplate(World& world) {
    GameObject* impact = world.createTemplate("ImpactEffect");
    MeshRenderer* r = addGlowingBead(*impact, 0.25f, Vec3(1.0f, 0.55f, 0.15f), 2.5f);
    r->material.transparent = true;
    r->material.color.a = 0.8f;
    addLifetime(*impact, 0.5f);
    return impact;
}

GameObject* createPlayerBulletTemplate(World& world, GameObject* spark, GameObject* flash) {
    GameObject* bullet = world.createTemplate("PlayerBullet");
    // The component is left off altogether when there is no flash. It sits on the bullet, so each
    // copy fired brings its own flash.
    if (flash) bullet->addComponent<MuzzleEffects>()->effects = {Ref<GameObject>(flash)};
    bullet->setTag(kPlayerBulletTag);
    addGlowingBead(*bullet, kBulletRadius, Vec3(0.5f, 0.95f, 1.0f), 2.0f);
    bullet->addComponent<SphereCollider>()->radius = kBulletRadius;
    auto* body = bullet->addComponent<Rigidbody>();
    // Without gravity the shot doesn't drop on its way to the target.
    body->setUseGravity(false);
    body->setMass(0.1f);
    bullet->addComponent<DestroyBullet>()->spark = spark;
    return bullet;
}

GameObject* createMuzzleFlashTemplate(World& world, float intensity) {
    GameObject* flash = world.createTemplate("MuzzleFlash");
    auto* light = flash->addComponent<Light>();
    light->type = LightType::Point;
    light->color = Vec3(1.0f, 0.75f, 0.4f);
    light->intensity = intensity;
    light->range = 6.0f;
    auto* fade = flash->addComponent<MuzzleFlash>();
    // A bright sprite at the muzzle that swells and fades within a few frames.
    GameObject* sprite = world.createObject("Sprite", flash);
    auto* burst = sprite->addComponent<ParticleBurst>();
    burst->lightSeconds = 0.0f;
    BurstKind k;
    // Zero speed keeps the sprite at the muzzle; only its size and fade change over its 0.09 s.
    k.speedMin = k.speedMax = 0.0f;
    k.life = 0.09f;
    k.sizeStart = 0.5f;
    k.sizeEnd = 1.5f;
    k.faceCamera = true;
    burst->kinds = {k};
    GameObject* face = world.createObject("Flash", sprite);
    face->transform().setLocalScale(Vec3(0.9f));
    Material fm = glow(Vec3(1.0f, 0.85f, 0.55f), 2.0f);
    fm.transparent = true;
    fm.doubleSided = true;
    fm.setTexture(Material::kMainTex, "glow");
    face->addComponent<MeshRenderer>(share(Mesh::plane(Vec2(1.0f), 1)), fm)->castsLight = false;
    burst->kindOf = {0};
    // Spawned once per shot, so it must not outlive its light.
    addLifetime(*flash, std::max(intensity, 0.0f) / fade->Speed + 0.1f);
    return flash;
}

namespace {

// Declared early because the bolt builder below calls it before its definition.
void addLaserBeam(World& world, GameObject* beam, float length);

}  // namespace

// Tag, collider, body and hit behaviour all come from the player bullet, so changes there reach
// the bolt too; the beam adds only looks.
GameObject* createLaserBoltTemplate(World& world, GameObject* spark, GameObject* flash) {
    GameObject* bolt = createPlayerBulletTemplate(world, spark, flash);
    bolt->setName("LaserBolt");
    // The beam trails the bolt, from its tail up to the glowing head.
    GameObject* beam = world.createObject("Beam", bolt);
    // The beam runs along +Z from its own origin, so starting it 2.5 behind the bolt makes it end
    // at the head.
    beam->transform().setLocalPosition(Vec3(0.0f, 0.0f, -kLaserBoltLength));
    addLaserBeam(world, beam, kLaserBoltLength);
    return bolt;
}

GameObject* createLaserBeamTemplate(World& world, float length) {
    GameObject* beam = world.createTemplate("LaserBeam");
    addLaserBeam(world, beam, length);
    return beam;
}

namespace {

void addLaserBeam(World& world, GameObject* beam, float length) {
    static constexpr float kRadius = 0.06f;
    // The cylinder stands along Y around its centre: lay it along +Z, starting at the origin.
    MeshPart part;
    part.mesh = share(Mesh::cylinder(kRadius, length, 12));
    // The rotation applies first and turns Y into Z; the shift then moves a 20-long beam from
    // -10..10 to 0..20. In the opposite order the shift itself would be rotated, and the beam
    // would sit off to the side along -Y.
    part.transform = glm::translate(Mat4(1.0f), Vec3(0.0f, 0.0f, length * 0.5f)) *
                     glm::rotate(Mat4(1.0f), glm::radians(90.0f), Vec3(1.0f, 0.0f, 0.0f));
    Material m = glow(Vec3(0.3f, 0.9f, 1.0f), 2.0f);
    m.color.a = 0.85f;
    m.transparent = true;
    m.doubleSided = true;
    m.setTexture(Material::kMainTex, kLaserBeamTexture);
    m.setTexture(Material::kNoiseTex, kLaserNoiseTexture);
    auto* r = beam->addComponent<MeshRenderer>(share(Mesh::merge({part})), std::move(m));
    r->castsLight = false;
    beam->addComponent<RMlaser>();
    // A wide faint sheath around the hot core: the beam's glow in the water.
    MeshPart sheath = part;
    // Copying the part keeps the core's placement, so both cylinders share an axis; the sheath's
    // radius is 0.21 against 0.06.
    sheath.mesh = share(Mesh::cylinder(kRadius * 3.5f, length, 12));
    Material g = glow(Vec3(0.25f, 0.75f, 1.0f), 1.2f);
    g.color.a = 0.22f;
    g.transparent = true;
    g.doubleSided = true;
    // The sheath is a child with its own renderer, so it follows the beam but has neither the
    // beam's textures nor its RMlaser.
    GameObject* halo = world.createObject("Glow", beam);
    halo->addComponent<MeshRenderer>(share(Mesh::merge({sheath})), std::move(g))->castsLight = false;
}

}  // namespace

// Position and rotation are read once, at creation, so the object must already be placed by then.
// The effects aren't parented to it, and empty references are skipped.
void MuzzleEffects::onCreate() {
    const Transform& t = transform();
    for (const auto& e : effects)
        if (GameObject* effect = e.get()) spawn(*effect, t.position(), t.rotation());
}

}  // namespace ts
