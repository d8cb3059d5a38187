/*
 * Builds the burst templates and the feedback object, then turns changes in the game's state into
 * effects by polling. Bar fills, health and the active form are compared with the values kept from
 * an earlier frame, so the scripts that change them need not call in. Negative start values mark
 * that nothing has been read yet, and a first reading just sets the baseline. Flash and shake are
 * levels between 1 and 0: a health loss raises them and unscaled time runs them down, so they fade
 * even while the game is paused.
 */
#include "content/CombatFeedback.h"

#include <algorithm>
#include <cmath>

#include "content/GamePlayScene.h"
#include "content/ParticleBurst.h"
#include "enemies/SharkChaseAttackScript.h"
#include "enemies/SimpleSharkEnemyScript.h"
#include "platform/audio/ProceduralClips.h"
#include "platform/core/World.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "vehicle/HurdleDetection.h"

namespace ts {

namespace {

// Measured between the origins of the shark and the player's form, not their surfaces, so body
// lengths count against it.
constexpr float kBiteReach = 6.0f;

// Unlit, so the colour shows in full whatever the scene's lighting. A texture goes with a flat
// quad here, which is why it also turns on drawing from both sides.
Material glowMaterial(Vec4 colour, float strength, const char* texture = nullptr) {
    Material m = Material::colored(colour);
    m.emission = Vec3(colour) * strength;
    m.unlit = true;
    m.transparent = true;
    m.doubleSided = texture != nullptr;
    if (texture) m.setTexture(Material::kMainTex, texture);
    return m;
}

// Assembles one burst template: the constructor makes the root, kind() registers a motion and
// returns its index, and add() makes the pieces that use it. kindOf gains one entry per piece in
// creation order, so its n-th entry belongs to the n-th piece.
struct BurstBuilder {
    World& w;
    GameObject* root;
    ParticleBurst* burst;

    BurstBuilder(World& world, const char* name, Vec3 light, float intensity, float range, float seconds)
        : w(world), root(world.createTemplate(name)), burst(root->addComponent<ParticleBurst>()) {
        burst->lightSeconds = seconds;
        // An intensity of zero leaves the light out, as the wake does.
        if (intensity > 0.0f) {
            auto* l = root->addComponent<Light>();
            l->type = LightType::Point;
            l->color = light;
            l->intensity = intensity;
            l->range = range;
        }
    }
    int kind(const BurstKind& k) {
        burst->kinds.push_back(k);
        // Index of the entry just pushed: 0 for the first kind, 1 for the second.
        return static_cast<int>(burst->kinds.size()) - 1;
    }
    void add(int kind, int count, const MeshRef& mesh, const Material& material, Vec3 scale = Vec3(1.0f),
             bool lit = false) {
        for (int i = 0; i < count; ++i) {
            GameObject* piece = w.createObject("Piece", root);
            piece->transform().setLocalScale(scale);
            auto* r = piece->addComponent<MeshRenderer>(mesh, material);
            r->castsLight = lit;
            burst->kindOf.push_back(kind);
        }
    }
};

// Both speeds are zero, so the flash gets its effect from changing size and alpha while it faces
// the camera.
BurstKind flashKind(float life, float from, float to) {
    BurstKind k;
    k.speedMin = k.speedMax = 0.0f;
    k.life = life;
    k.sizeStart = from;
    k.sizeEnd = to;
    k.alphaStart = 1.0f;
    k.alphaEnd = 0.0f;
    k.faceCamera = true;
    return k;
}

// The drag of 5, against 1.5 for bubbles and 1.2 for debris, brakes the sparks soon after their
// fast start, and the slight downward pull lets them droop.
BurstKind sparkKind(float speedMin, float speedMax, float life) {
    BurstKind k;
    k.speedMin = speedMin;
    k.speedMax = speedMax;
    k.life = life;
    k.drag = 5.0f;
    k.accel = Vec3(0.0f, -2.0f, 0.0f);
    k.sizeStart = 1.0f;
    k.sizeEnd = 0.3f;
    k.alphaStart = 1.0f;
    k.alphaEnd = 0.2f;
    k.stretch = true;
    return k;
}

// `rise` is used twice, as a bias at the start and as a steady acceleration, so bubbles head
// upward at once and keep being pushed against the drag.
BurstKind bubbleKind(float speedMin, float speedMax, float life, float rise) {
    BurstKind k;
    k.speedMin = speedMin;
    k.speedMax = speedMax;
    k.bias = Vec3(0.0f, rise, 0.0f);
    k.accel = Vec3(0.0f, rise, 0.0f);
    k.drag = 1.5f;
    k.life = life;
    k.sizeStart = 0.6f;
    k.sizeEnd = 1.3f;
    k.alphaStart = 0.85f;
    k.alphaEnd = 0.0f;
    k.wobble = 0.12f;
    return k;
}

// One set serves all three templates: the quad and the bead go into the hit and kill bursts, the
// bubble into the kill burst and the wake.
struct Meshes {
    MeshRef quad = share(Mesh::plane(Vec2(1.0f), 1));
    MeshRef bead = share(Mesh::sphere(0.05f, 6, 4));
    MeshRef bubble = share(Mesh::sphere(0.1f, 8, 6));
    MeshRef chunk = share(Mesh::box(Vec3(0.28f, 0.18f, 0.34f)));
    MeshRef puff = share(Mesh::sphere(0.7f, 10, 8));
};

// Seven pieces, a flash and six sparks, against 25 in the kill burst. Each hit spawns another
// copy, so the piece count weighs on rapid fire.
GameObject* hitBurstTemplate(World& w, const Meshes& m) {
    BurstBuilder b(w, "HitBurst", Vec3(1.0f, 0.8f, 0.5f), 3.0f, 5.0f, 0.12f);
    b.add(b.kind(flashKind(0.14f, 0.7f, 1.8f)), 1, m.quad,
          glowMaterial(Vec4(1.0f, 0.9f, 0.65f, 0.95f), 2.0f, "glow"), Vec3(1.3f));
    b.add(b.kind(sparkKind(4.0f, 9.0f, 0.35f)), 6, m.bead, glowMaterial(Vec4(1.0f, 0.82f, 0.35f, 1.0f), 3.0f),
          Vec3(1.3f));
    return b.root;
}

// Layers five kinds by their life: flash 0.3 s, sparks 0.5 s, debris 1.8 s, bubbles 1.9 s and silt
// 2.4 s, so the burst passes from a blaze to drifting dust.
GameObject* killBurstTemplate(World& w, const Meshes& m) {
    BurstBuilder b(w, "KillBurst", Vec3(1.0f, 0.6f, 0.3f), 6.0f, 12.0f, 0.45f);
    b.add(b.kind(flashKind(0.3f, 0.5f, 1.8f)), 1, m.quad,
          glowMaterial(Vec4(1.0f, 0.75f, 0.4f, 1.0f), 2.5f, "glow"), Vec3(4.5f));
    b.add(b.kind(sparkKind(5.0f, 11.0f, 0.5f)), 8, m.bead, glowMaterial(Vec4(1.0f, 0.7f, 0.3f, 1.0f), 3.0f),
          Vec3(1.8f));
    BurstKind debris;
    debris.speedMin = 3.0f;
    debris.speedMax = 7.0f;
    debris.bias = Vec3(0.0f, 1.5f, 0.0f);
    debris.drag = 1.2f;
    debris.accel = Vec3(0.0f, -4.0f, 0.0f);
    debris.life = 1.8f;
    debris.sizeStart = 1.0f;
    debris.sizeEnd = 0.7f;
    debris.alphaStart = debris.alphaEnd = 1.0f;
    debris.spin = 360.0f;
    Material metal = Material::colored(Vec4(0.32f, 0.3f, 0.3f, 1.0f));
    metal.emission = Vec3(0.35f, 0.12f, 0.02f);  // still hot
    // The chunks are the one kind with a shaded material, and the one that passes true for `lit`.
    b.add(b.kind(debris), 6, m.chunk, metal, Vec3(1.0f), true);
    b.add(b.kind(bubbleKind(0.5f, 2.0f, 1.9f, 1.6f)), 8, m.bubble,
          glowMaterial(Vec4(0.75f, 0.92f, 1.0f, 0.7f), 0.25f), Vec3(1.0f));
    BurstKind silt;
    silt.speedMin = 0.3f;
    silt.speedMax = 0.9f;
    silt.drag = 0.6f;
    silt.life = 2.4f;
    silt.sizeStart = 0.6f;
    silt.sizeEnd = 2.4f;
    silt.alphaStart = 0.4f;
    silt.alphaEnd = 0.0f;
    Material dust = Material::colored(Vec4(0.42f, 0.45f, 0.4f, 0.4f));
    dust.transparent = true;
    dust.unlit = true;
    b.add(b.kind(silt), 2, m.puff, dust, Vec3(1.0f));
    return b.root;
}

GameObject* wakeTemplate(World& w, const Meshes& m) {
    BurstBuilder b(w, "Wake", Vec3(0.0f), 0.0f, 0.0f, 0.0f);
    // Small and faint: the follow camera sits just behind the car, where the wake rises.
    BurstKind k = bubbleKind(0.2f, 0.5f, 0.7f, 0.4f);
    k.alphaStart = 0.45f;
    b.add(b.kind(k), 2, m.bubble, glowMaterial(Vec4(0.8f, 0.95f, 1.0f, 0.5f), 0.1f), Vec3(0.45f));
    return b.root;
}

// Prefers the middle of the drawn model, since an enemy's origin need not lie there. Without a
// renderer on "Model" itself, a point half a unit above the origin stands in.
Vec3 centreOf(GameObject& enemy) {
    if (GameObject* model = enemy.find("Model"))
        if (auto* r = model->getComponent<MeshRenderer>()) return r->worldBounds().center();
    return enemy.transform().position() + Vec3(0.0f, 0.5f, 0.0f);
}

}  // namespace

void CombatFeedback::onStart() {
    // Started silent and looped, so that driveEngine only has to adjust a sound that is already
    // running.
    if (AudioSource* e = engine.get()) {
        e->clip = engineSound;
        e->loop = true;
        e->play();
        e->setLive(0.0f, 1.0f);
    }
}

void CombatFeedback::onUpdate() {
    watchEnemies();
    watchHealth();
    watchForm();
    driveEngine();
    const float dt = time::unscaledDeltaTime();
    flash_ = std::max(0.0f, flash_ - dt / kFlashSeconds);
    // Squaring makes the fade drop quickly and end softly: halfway through, the alpha is 0.6 *
    // 0.25 = 0.15, a quarter of its peak.
    if (Image* f = damageFlash.get()) f->color.a = 0.6f * flash_ * flash_;
}

void CombatFeedback::onLateUpdate() {
    // The shake moves only the drawn picture, after every camera script has placed the camera.
    Camera* cam = Camera::main();
    if (!cam) return;
    const float dt = time::unscaledDeltaTime();
    shake_ = std::max(0.0f, shake_ - dt / kShakeSeconds);
    shakeTime_ += dt;
    float a = kShakeAmplitude * shake_ * shake_;
    auto t = static_cast<float>(shakeTime_);
    // Different frequencies and the phase offset keep the two axes out of step; in step, the
    // picture would shake along one diagonal. The amplitude falls from 0.12 to 0.03 units by half
    // time.
    cam->shake = Vec3(std::sin(t * 61.0f) * a, std::sin(t * 47.0f + 1.3f) * a, 0.0f);
}

void CombatFeedback::watchEnemies() {
    for (Watched& e : enemies) {
        Image* bar = e.bar.get();
        GameObject* enemy = e.enemy.get();
        if (!bar || !enemy) continue;
        float fill = bar->fillAmount();
        // The tolerance ignores rounding in the fill. A change from 0.5 to 0.3 is a hit; from 0.3
        // to 0 it is a hit and a kill, and both bursts play. A refill just raises the baseline.
        if (e.last >= 0.0f && fill < e.last - 1e-4f) {
            Vec3 at = centreOf(*enemy);
            if (GameObject* t = hitBurst.get()) spawn(*t, at, Quat(1.0f, 0.0f, 0.0f, 0.0f));
            if (AudioSource* s = speaker.get()) s->playOneShot(hitSound, 0.8f);
            if (fill <= 0.0f) {
                if (GameObject* t = killBurst.get()) spawn(*t, at, Quat(1.0f, 0.0f, 0.0f, 0.0f));
                if (AudioSource* s = speaker.get()) s->playOneShot(killSound);
            }
        }
        // Stored after each look, so an emptied bar reports its kill once: the next frame compares
        // 0 with 0.
        e.last = fill;
    }
}

void CombatFeedback::watchHealth() {
    const int h = HurdleDetection::health;
    // Healing or a reset only moves the baseline, and several points lost within one frame still
    // make a single flash.
    if (lastHealth_ >= 0 && h < lastHealth_) {
        flash_ = 1.0f;
        shake_ = 1.0f;
        // Both forms draw on the same health, so the place of the loss is taken from the active
        // one, with the robot as fallback.
        GameObject* form = car && car->activeInHierarchy() ? car.get() : robot.get();
        if (form) {
            Vec3 at = form->transform().position();
            // The cause of the loss is not known here; an active shark within reach decides
            // whether a bite is heard.
            bool sharkClose = std::any_of(enemies.begin(), enemies.end(), [&](const Watched& e) {
                return e.shark && e.enemy && e.enemy->activeInHierarchy() &&
                       glm::length(e.enemy->transform().position() - at) < kBiteReach;
            });
            if (sharkClose)
                if (AudioSource* s = speaker.get()) s->playOneShot(biteSound);
        }
    }
    lastHealth_ = h;
}

void CombatFeedback::watchForm() {
    // The car is asked first and wins if both are active. With neither active the last form is
    // kept, so a change that passes through such a gap is still heard.
    int form = car && car->activeInHierarchy() ? 0 : (robot && robot->activeInHierarchy() ? 1 : -1);
    if (form < 0) return;
    if (lastForm_ >= 0 && form != lastForm_)
        if (AudioSource* s = speaker.get()) s->playOneShot(transformSound);
    lastForm_ = form;
}

void CombatFeedback::driveEngine() {
    GameObject* c = car.get();
    float speed = 0.0f;
    // A time scale of zero counts as not driving, which silences the hum during a pause.
    bool driving = c && c->activeInHierarchy() && time::timeScale() > 0.0f;
    if (driving)
        if (auto* body = c->getComponent<Rigidbody>()) speed = glm::length(body->velocity());
    // Pace is full at 12 units a second. At 6 it is 0.5, which gives the hum 0.25 + 0.225 = 0.475
    // and 0.8 + 0.35 = 1.15.
    float pace = std::clamp(speed / 12.0f, 0.0f, 1.0f);
    if (AudioSource* e = engine.get()) e->setLive(driving ? 0.25f + 0.45f * pace : 0.0f, 0.8f + 0.7f * pace);
    // Slowing down clears the clock, so after moving off again a full interval passes before the
    // first puff.
    if (!driving || speed < kWakeSpeed || !wakeBurst) {
        wakeClock_ = 0.0f;
        return;
    }
    wakeClock_ += time::deltaTime();
    if (wakeClock_ < kWakeInterval) return;
    wakeClock_ = 0.0f;
    Vec3 behind = c->transform().position() - c->transform().forward() * 2.0f + Vec3(0.0f, 0.15f, 0.0f);
    spawn(*wakeBurst, behind, Quat(1.0f, 0.0f, 0.0f, 0.0f));
}

// Needs the enemies already built, since their bars are looked up here once. Without a canvas the
// red edge is left out and the rest still works.
CombatFeedback* buildCombatFeedback(World& w, const GamePlayParts& parts,
                                    const std::vector<GameObject*>& enemies) {
    Meshes meshes;
    GameObject* obj = w.createObject("CombatFeedback");
    auto* fb = obj->addComponent<CombatFeedback>();
    fb->hitBurst = hitBurstTemplate(w, meshes);
    fb->killBurst = killBurstTemplate(w, meshes);
    fb->wakeBurst = wakeTemplate(w, meshes);
    fb->speaker = obj->addComponent<AudioSource>();
    fb->engine = obj->addComponent<AudioSource>();
    fb->hitSound = ProceduralClips::hit();
    fb->killSound = ProceduralClips::kill();
    fb->biteSound = ProceduralClips::bite();
    fb->transformSound = ProceduralClips::transform();
    fb->engineSound = ProceduralClips::engineHum();
    fb->car = parts.car;
    fb->robot = parts.robot;
    for (GameObject* e : enemies) {
        if (!e) continue;
        GameObject* bar = e->find("HealthBar");
        Image* image = bar ? bar->getComponent<Image>() : nullptr;
        // An enemy without a bar image is not watched at all, so it sets off neither hit effects
        // nor the bite sound.
        if (!image) continue;
        bool shark = e->getComponent<SimpleSharkEnemyScript>() || e->getComponent<SharkChaseAttackScript>();
        fb->enemies.push_back({e, image, shark, -1.0f});
    }
    if (parts.canvas) {
        GameObject* edge = w.createObject("DamageFlash", parts.canvas);
        auto* rect = edge->addComponent<UiRect>();
        // Anchors in opposite corners with no extra size stretch the image over the whole canvas.
        rect->anchorMin = Vec2(0.0f);
        rect->anchorMax = Vec2(1.0f);
        rect->size = Vec2(0.0f);
        auto* image = edge->addComponent<Image>();
        image->texture = "vignette";
        image->color = Vec4(1.0f, 0.3f, 0.3f, 0.0f);
        // The image covers the whole HUD, so it must not take the clicks meant for the buttons.
        image->raycastTarget = false;
        fb->damageFlash = image;
    }
    return fb;
}

}  // namespace ts
