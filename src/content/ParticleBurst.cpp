/*
 * Animates the children of one object as the flying pieces of a burst, then destroys the object.
 * onStart gives each child a random direction, speed and life from its BurstKind and remembers its
 * starting look. onUpdate moves the pieces and fades the light, and both go through place() to put
 * a piece's state on its scene object.
 */
#include "content/ParticleBurst.h"

#include <algorithm>
#include <cmath>
#include <glm/gtx/quaternion.hpp>

#include "platform/core/World.h"
#include "platform/maths/Maths.h"
#include "platform/maths/Random.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"

namespace ts {

namespace {

// Every burst its own pattern, the same in every run, without drawing from the game's random
// source (which would change what the game itself does).
std::uint64_t nextBurstSeed() {
    static std::uint64_t counter = 0;
    // Counting up first keeps the seed from starting at 0. The multiplier is odd, so the wrapped
    // products differ until the counter itself wraps.
    return 0x9e3779b97f4a7c15ULL * ++counter;
}

}  // namespace

void ParticleBurst::onStart() {
    Random random(nextBurstSeed());
    GameObject& self = gameObject();
    if (Light* l = self.getComponent<Light>()) lightStart_ = l->intensity;
    for (std::size_t i = 0; i < self.childCount(); ++i) {
        GameObject* child = self.child(i);
        // A child with no entry in kindOf gets kind 0; one whose kind is out of range is skipped
        // and stays as it was.
        int kind = i < kindOf.size() ? kindOf[i] : 0;
        if (!child || kind < 0 || kind >= static_cast<int>(kinds.size())) continue;
        const BurstKind& k = kinds[static_cast<std::size_t>(kind)];
        Piece p;
        p.obj = child;
        p.kind = kind;
        Vec3 dir = random.insideUnitSphere();
        // Normalizing a vector of almost no length would divide by about zero, so such a piece
        // goes straight up.
        if (glm::length(dir) < 1e-3f) dir = Vec3(0.0f, 1.0f, 0.0f);
        p.velocity = glm::normalize(dir) * random.range(k.speedMin, k.speedMax) + k.bias;
        p.axis = glm::normalize(random.insideUnitSphere() + Vec3(0.0f, 0.01f, 0.0f));
        p.life = k.life * random.range(0.75f, 1.25f);
        p.phase = random.range(0.0f, 6.28f);
        p.scale = child->transform().localScale();
        p.origin = child->transform().localPosition();
        if (auto* r = child->getComponent<MeshRenderer>()) {
            p.colour = r->material.color;
            p.emission = r->material.emission;
        }
        pieces_.push_back(p);
        // Shows the starting size and alpha at once. The original scale and colour had to be saved
        // before this call overwrites them.
        place(pieces_.back(), k, 0.0f);
    }
}

// Works from the saved starting values, not the current ones, so fading and scaling don't compound
// from frame to frame. t is the share of life used: a size going from 1 to 0 is 0.75 at t = 0.25.
void ParticleBurst::place(Piece& p, const BurstKind& k, float t) {
    GameObject* o = p.obj.get();
    if (!o) return;
    float size = k.sizeStart + (k.sizeEnd - k.sizeStart) * t;
    float alpha = std::clamp(k.alphaStart + (k.alphaEnd - k.alphaStart) * t, 0.0f, 1.0f);
    Vec3 sway =
        k.wobble > 0.0f
            ? Vec3(std::sin(p.age * 7.0f + p.phase), 0.0f, std::cos(p.age * 5.0f + p.phase)) * k.wobble
            : Vec3(0.0f);
    // The sway is added only here and kept out of drift, so it doesn't build up. The camera turn
    // below needs this new position.
    o->transform().setLocalPosition(p.origin + p.drift + sway);
    Vec3 scale = p.scale * size;
    if (k.faceCamera) {
        if (Camera* cam = Camera::main()) {
            Vec3 to = cam->transform().position() - o->transform().position();
            if (glm::length(to) > 1e-4f)
                o->transform().setRotation(glm::rotation(Vec3(0.0f, 1.0f, 0.0f), glm::normalize(to)));
        }
    } else if (k.stretch) {
        float speed = glm::length(p.velocity);
        if (speed > 1e-3f) o->transform().setRotation(lookRotation(p.velocity / speed));
        // Faster pieces are longer: a speed of 2 gives 1.7 times the length.
        scale.z *= 1.0f + speed * 0.35f;
    } else if (k.spin != 0.0f) {
        o->transform().setRotation(glm::angleAxis(glm::radians(k.spin * p.age), p.axis));
    }
    o->transform().setLocalScale(scale);
    if (auto* r = o->getComponent<MeshRenderer>()) {
        r->material.color.a = p.colour.a * alpha;
        r->material.emission = p.emission * alpha;
        r->visible = t < 1.0f;
    }
}

void ParticleBurst::onUpdate() {
    const float dt = time::deltaTime();
    if (dt <= 0.0f) return;
    age_ += dt;
    // Fades in a straight line: with lightSeconds at 0.5, an age of 0.2 leaves 60%. With no fade
    // time the light goes out on the first update.
    if (Light* l = gameObject().getComponent<Light>(); l && lightStart_ >= 0.0f)
        l->intensity = lightSeconds > 0.0f ? lightStart_ * std::max(0.0f, 1.0f - age_ / lightSeconds) : 0.0f;
    bool alive = false;
    for (Piece& p : pieces_) {
        if (!p.obj) continue;
        // The kind was checked only in onStart, so kinds must not shrink while the burst is
        // running.
        const BurstKind& k = kinds[static_cast<std::size_t>(p.kind)];
        p.age += dt;
        float t = std::min(p.age / std::max(p.life, 1e-3f), 1.0f);
        p.drift += p.velocity * dt;
        // The exponential makes the drag the same however time is cut up: two half steps slow a
        // piece as much as one whole step.
        p.velocity *= std::exp(-k.drag * dt);
        p.velocity += k.accel * dt;
        place(p, k, t);
        alive = alive || t < 1.0f;
    }
    // Waits for both the last piece and the light, so a burst with no pieces still lasts
    // lightSeconds.
    if (!alive && age_ >= lightSeconds) destroy(&gameObject());
}

}  // namespace ts
