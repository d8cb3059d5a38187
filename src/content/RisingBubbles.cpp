/*
 * Keeps a column of bubbles rising without end and draws them all from a single mesh. onStart
 * gives each child a random base, pace and phase; onUpdate then moves the children, and rebuild
 * reads their positions back to write the vertices. The children's transforms thus hold the
 * current heights, while bubbles_ holds only what stays fixed between respawns, matched to the
 * children by index.
 */
#include "content/RisingBubbles.h"

#include <cmath>

#include "platform/application/Application.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/render/MeshRenderer.h"

namespace ts {

// Copies the settings only. mesh_ is a shared pointer, so copying it would leave two objects
// writing their balls into one mesh; left out, it is made anew, and onStart sets the bubbles up
// again.
RisingBubbles::RisingBubbles(const RisingBubbles& other)
    : Behaviour(other),
      height(other.height),
      speed(other.speed),
      spread(other.spread),
      seed(other.seed),
      radii(other.radii) {}

void RisingBubbles::onStart() {
    random_.seed(seed);
    bubbles_.resize(gameObject().childCount());
    for (std::size_t i = 0; i < bubbles_.size(); ++i) {
        float y = 0.0f;
        respawn(bubbles_[i], y);
        // Spread out over the column at first, so it never starts as one burst.
        y = height * static_cast<float>(i) / static_cast<float>(bubbles_.size());
        gameObject().child(i)->transform().setLocalPosition(Vec3(bubbles_[i].base.x, y, bubbles_[i].base.y));
    }
    mesh_->name = "Bubbles";
    if (auto* r = gameObject().getComponent<MeshRenderer>()) r->mesh = mesh_;
}

void RisingBubbles::respawn(Bubble& b, float& y) {
    b.base = random_.insideUnitCircle() * spread;
    b.pace = speed * random_.range(0.7f, 1.3f);
    b.phase = random_.range(0.0f, 6.28f);
    y = 0.0f;
}

void RisingBubbles::onUpdate() {
    const float dt = time::deltaTime();
    time_ += dt;
    const std::size_t n = std::min(bubbles_.size(), gameObject().childCount());
    for (std::size_t i = 0; i < n; ++i) {
        Bubble& b = bubbles_[i];
        Transform& t = gameObject().child(i)->transform();
        float y = t.localPosition().y + b.pace * dt;
        // respawn changes base, phase and y, so it must come before the wobble and the new
        // position are worked out.
        if (y > height) respawn(b, y);
        const float wobble = 0.12f * std::sin(static_cast<float>(time_) * 4.0f + b.phase);
        t.setLocalPosition(Vec3(b.base.x + wobble, y, b.base.y + wobble * 0.6f));
    }
    // Nothing draws a headless run: the bubbles rise, the mesh is left alone.
    if (!Application::isHeadless()) rebuild();
}

void RisingBubbles::rebuild() {
    // A small closed ball for every bubble, all in one mesh.
    static const Mesh kBall = Mesh::sphere(0.5f, 8, 6);
    Mesh& m = *mesh_;
    const std::size_t n = gameObject().childCount();
    const std::size_t per = kBall.vertices.size();
    m.vertices.resize(n * per);
    // Indices depend only on the number of balls, so they are rewritten only when that changes;
    // those of ball i are shifted by i * per to reach its own vertices.
    if (m.indices.size() != n * kBall.indices.size()) {
        m.indices.clear();
        for (std::size_t i = 0; i < n; ++i)
            for (std::uint32_t k : kBall.indices)
                m.indices.push_back(static_cast<std::uint32_t>(i * per) + k);
    }
    Vec3 lo(0.0f), hi(0.0f);
    for (std::size_t i = 0; i < n; ++i) {
        const Vec3 at = gameObject().child(i)->transform().localPosition();
        // The ball is built with radius 0.5, so twice the wanted radius is the right scale.
        const float size = 2.0f * (i < radii.size() ? radii[i] : 0.1f);
        for (std::size_t k = 0; k < per; ++k) {
            Vertex& v = m.vertices[i * per + k];
            v = kBall.vertices[k];
            v.position = at + v.position * size;
        }
        lo = i == 0 ? at - Vec3(size) : glm::min(lo, at - Vec3(size));
        hi = i == 0 ? at + Vec3(size) : glm::max(hi, at + Vec3(size));
    }
    m.bounds.min = lo;
    m.bounds.max = hi;
    ++m.revision;
}

}  // namespace ts
