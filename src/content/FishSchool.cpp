/*
 * Steers a shoal of fish and draws it as one mesh. onStart scatters the fish and makes the mesh,
 * so it has to run before the others have anything to work on. onUpdate then looks for the player,
 * hands its position to step, and calls rebuildMesh when there is a window. step works from its
 * arguments and the fish's own state, so the shoal can also be advanced without drawing. Positions
 * and velocities are kept in world space, and only the mesh is relative to the object.
 */
#include "content/FishSchool.h"

#include <algorithm>
#include <cmath>

#include "platform/application/Application.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/maths/Random.h"
#include "platform/render/MeshRenderer.h"

namespace ts {

namespace {

constexpr float kSeparation = 0.8f;       // fish closer than this push apart
constexpr float kAboveSeabed = 0.8f;      // the lowest a fish swims
constexpr float kGoalAboveSeabed = 3.0f;  // the lowest the shoal aims
constexpr float kPlayerLookPeriod = 1.0f;

// Keeps the direction of v and brings its length into lo..hi. A vector too short to have a
// direction becomes +Z with length lo, which avoids a division by zero.
Vec3 limited(Vec3 v, float lo, float hi) {
    const float len = glm::length(v);
    if (len < 1e-5f) return Vec3(0.0f, 0.0f, lo);
    return v * (std::clamp(len, lo, hi) / len);
}

}  // namespace

// Copies the settings only. Fish, home, clock and mesh keep their defaults, so a copy makes its
// own in onStart instead of writing into the original's mesh. A new setting must be added to this
// list by hand.
FishSchool::FishSchool(const FishSchool& other)
    : Behaviour(other),
      count(other.count),
      roam(other.roam),
      cruise(other.cruise),
      fleeSpeed(other.fleeSpeed),
      fearRadius(other.fearRadius),
      leash(other.leash),
      length(other.length),
      colour(other.colour),
      seed(other.seed),
      seabed(other.seabed) {}

void FishSchool::onStart() {
    // Start positions and phases all come from this one generator, so the order of the draws
    // decides what a given seed produces.
    Random random(seed);
    home_ = transform().position();
    roamPhase_ = random.range(0.0f, 6.28f);
    fish_.resize(static_cast<std::size_t>(std::max(count, 0)));
    for (Fish& f : fish_) {
        f.position = home_ + random.insideUnitSphere() * 1.5f;
        f.velocity = Vec3(cruise, 0.0f, 0.0f);
        f.phase = random.range(0.0f, 6.28f);
    }
    mesh_ = std::make_shared<Mesh>();
    mesh_->name = "FishSchool";
    auto* r = gameObject().getComponent<MeshRenderer>();
    if (!r) r = gameObject().addComponent<MeshRenderer>();
    r->mesh = mesh_;
    // The tail is a single sheet of triangle, seen from both sides.
    r->material.doubleSided = true;
}

Vec3 FishSchool::centre() const {
    if (fish_.empty()) return home_;
    Vec3 sum(0.0f);
    for (const Fish& f : fish_) sum += f.position;
    return sum / static_cast<float>(fish_.size());
}

void FishSchool::onUpdate() {
    const float dt = time::deltaTime();
    if (dt <= 0.0f || fish_.empty()) return;
    lookAgain_ -= dt;
    // While no player is held the search runs at most once a period; the timer starts at zero, so
    // the first update already looks.
    if (!player_ && lookAgain_ <= 0.0f) {
        player_ = findWithTag("Player");
        lookAgain_ = kPlayerLookPeriod;
    }
    GameObject* player = player_.get();
    const Vec3 at = player && player->activeInHierarchy() ? player->transform().position() : Vec3(0.0f);
    step(dt, player && player->activeInHierarchy() ? &at : nullptr);
    // Nothing draws a headless run: the fish swim, the mesh is left alone.
    if (!Application::isHeadless()) rebuildMesh();
}

void FishSchool::step(float dt, const Vec3* player) {
    if (fish_.empty() || dt <= 0.0f) return;
    time_ += dt;
    const Vec3 middle = centre();
    // The player close to the shoal pushes its home away; once clear it drifts back.
    Vec3 away = player ? middle - *player : Vec3(0.0f);
    // Height counts for less than a third here: a player 10 units straight above gives 3, well
    // inside the 12 units (8 * 1.5) at which the home is pushed.
    away.y *= 0.3f;
    const float far = glm::length(away);
    if (player && far < fearRadius * 1.5f && far > 1e-4f)
        offset_ += away / far * (fleeSpeed * 0.8f * dt);
    else
        offset_ *= std::max(0.0f, 1.0f - 0.12f * dt);
    if (glm::length(offset_) > leash) offset_ *= leash / glm::length(offset_);

    // Dividing by roam keeps the goal's speed round the circle at half of cruise, 1.2 units per
    // second by default, so the fish can keep up with it whatever the radius.
    const float a = static_cast<float>(time_) * cruise / roam * 0.5f + roamPhase_;
    Vec3 goal = home_ + offset_ + Vec3(roam * std::cos(a), 1.2f * std::sin(0.5f * a), roam * std::sin(a));
    if (seabed) goal.y = std::max(goal.y, seabed(goal.x, goal.z) + kGoalAboveSeabed);

    Vec3 heading(0.0f);
    for (const Fish& f : fish_) heading += f.velocity;
    heading /= static_cast<float>(fish_.size());

    // At 60 frames a second this is 0.05; the cap stops a long frame from overshooting the wanted
    // velocity.
    const float blend = std::min(1.0f, dt * 3.0f);
    for (std::size_t i = 0; i < fish_.size(); ++i) {
        Fish& f = fish_[i];
        Vec3 steer = limited(goal - f.position, cruise, cruise);
        steer += (middle - f.position) * 0.6f + (heading - f.velocity) * 0.4f;
        for (std::size_t j = 0; j < fish_.size(); ++j) {
            if (j == i) continue;
            const Vec3 d = f.position - fish_[j].position;
            const float dd = glm::dot(d, d);
            // The push has length 0.5 / distance: 0.625 at 0.8 units, 1.25 at 0.4. Fish at the
            // same spot are skipped, as they have no direction to part in.
            if (dd < kSeparation * kSeparation && dd > 1e-6f) steer += d / dd * 0.5f;
        }
        float top = cruise * 1.6f;
        if (player) {
            const Vec3 off = f.position - *player;
            const float dist = glm::length(off);
            if (dist < fearRadius && dist > 1e-4f) {
                // Grows from nothing at fearRadius to twice fleeSpeed at the player; at 4 of 8
                // units it is 7.
                steer += off / dist * (fleeSpeed * 2.0f * (1.0f - dist / fearRadius));
                top = fleeSpeed;
            }
        }
        // std::clamp needs its low end no higher than its high one, so fleeSpeed must not be set
        // below 0.4 of cruise.
        f.velocity = limited(f.velocity + (steer - f.velocity) * blend, cruise * 0.4f, top);
        f.position += f.velocity * dt;
        if (seabed) {
            const float floor = seabed(f.position.x, f.position.z) + kAboveSeabed;
            if (f.position.y < floor) {
                f.position.y = floor;
                f.velocity.y = std::max(f.velocity.y, 0.0f);
            }
        }
    }
}

void FishSchool::rebuildMesh() {
    Mesh& m = *mesh_;
    m.vertices.clear();
    m.indices.clear();
    const Vec3 origin = transform().position();
    const float L = length;
    const Vec4 back = Vec4(Vec3(colour) * 0.6f, 1.0f),
               belly = Vec4(glm::min(Vec3(colour) * 1.35f, Vec3(1.0f)), 1.0f), side = colour;
    // Inverted at first so that the first fish sets both corners.
    Vec3 lo(1e9f), hi(-1e9f);
    for (const Fish& f : fish_) {
        const Vec3 fwd = glm::normalize(f.velocity);
        Vec3 right = glm::cross(Vec3(0.0f, 1.0f, 0.0f), fwd);
        // A fish swimming straight up or down has no sideways axis from the cross product, so +X
        // stands in.
        right = glm::length(right) < 1e-3f ? Vec3(1.0f, 0.0f, 0.0f) : glm::normalize(right);
        const Vec3 up = glm::cross(fwd, right);
        const Vec3 p = f.position - origin;
        auto at = [&](float x, float y, float z) {
            return p + right * (x * L) + up * (y * L) + fwd * (z * L);
        };
        // The tail beats faster the faster the fish swims.
        const float beat =
            std::sin(static_cast<float>(time_) * 10.0f * glm::length(f.velocity) / cruise + f.phase);
        const Vec3 nose = at(0.0f, 0.0f, 0.5f), root = at(0.05f * beat, 0.0f, -0.32f),
                   top = at(0.0f, 0.17f, 0.05f), bottom = at(0.0f, -0.14f, 0.05f),
                   left = at(-0.08f, 0.0f, 0.05f), rightSide = at(0.08f, 0.0f, 0.05f),
                   tipUp = at(0.22f * beat, 0.16f, -0.62f), tipDown = at(0.22f * beat, -0.14f, -0.6f);
        const Vec3 body = at(0.0f, 0.0f, 0.05f);
        auto tri = [&](Vec3 a, Vec3 b, Vec3 c, Vec4 col) {
            Vec3 n = glm::cross(b - a, c - a);
            // Turns each triangle to face away from the middle of the body, so the calls below
            // need not care about corner order.
            if (glm::dot(n, (a + b + c) / 3.0f - body) < 0.0f) {
                std::swap(b, c);
                n = -n;
            }
            const float len = glm::length(n);
            n = len > 1e-9f ? n / len : up;
            // Corners are not shared between triangles, which gives each its own flat normal and
            // colour: 27 vertices for one fish.
            for (const Vec3& v : {a, b, c}) {
                Vertex vert;
                vert.position = v;
                vert.normal = n;
                vert.color = col;
                m.indices.push_back(static_cast<std::uint32_t>(m.vertices.size()));
                m.vertices.push_back(vert);
            }
        };
        tri(nose, top, rightSide, back);
        tri(nose, top, left, back);
        tri(nose, bottom, rightSide, belly);
        tri(nose, bottom, left, belly);
        tri(root, top, rightSide, side);
        tri(root, top, left, side);
        tri(root, bottom, rightSide, belly);
        tri(root, bottom, left, belly);
        tri(root, tipUp, tipDown, side);
        // A whole length of margin covers the tail tips, which reach about 0.68 of a length from
        // the fish's position.
        lo = glm::min(lo, p - Vec3(L));
        hi = glm::max(hi, p + Vec3(L));
    }
    m.bounds.min = lo;
    m.bounds.max = hi;
    // Raised after the contents are complete, so a reader comparing revisions sees that the mesh
    // has changed.
    ++m.revision;
}

}  // namespace ts
