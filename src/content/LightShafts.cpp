#include "content/LightShafts.h"

#include <algorithm>

#include "platform/application/Application.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"

namespace ts {

namespace {

constexpr float kAcross[] = {-0.5f, -0.3f, -0.12f, 0.0f, 0.12f, 0.3f, 0.5f};
constexpr float kAcrossGlow[] = {0.0f, 0.45f, 0.85f, 1.0f, 0.85f, 0.45f, 0.0f};
// Along the beam as shares of its height: dim in the sand, brightest a little above it.
constexpr float kAlong[] = {-0.03f, 0.1f, 0.35f, 0.7f, 1.0f};
constexpr float kAlongGlow[] = {0.0f, 0.55f, 1.0f, 0.75f, 0.0f};
constexpr int kCols = 7, kRows = 5;
// The camera moves less than this between rebuilds without anyone seeing the ribbons lag.
constexpr float kRebuildDistance = 0.25f;
// Beyond the beam's half width: nearer than kInside it is left out, from kClear on it shows fully.
constexpr float kInside = 1.5f, kClear = 9.0f;

float unitHash(std::uint32_t x) {
    x ^= x >> 16;
    x *= 0x7feb352dU;
    x ^= x >> 15;
    x *= 0x846ca68bU;
    x ^= x >> 16;
    return static_cast<float>(x & 0xFFFFu) / 65535.0f;
}

}  // namespace

LightShafts::LightShafts(const LightShafts& other)
    : Behaviour(other), beams(other.beams), height(other.height) {}

void LightShafts::onStart() {
    mesh_->name = "LightShafts";
    if (auto* r = gameObject().getComponent<MeshRenderer>()) r->mesh = mesh_;
    rebuild(Vec3(0.0f, 0.0f, -1e4f));
}

void LightShafts::onLateUpdate() {
    if (Application::isHeadless()) return;
    Camera* camera = Camera::main();
    if (!camera) return;
    const Vec3 eye = transform().inverseTransformPoint(camera->transform().position());
    if (glm::length(eye - lastEye_) < kRebuildDistance) return;
    rebuild(eye);
}

void LightShafts::rebuild(Vec3 eye) {
    lastEye_ = eye;
    Mesh& m = *mesh_;
    m.vertices.clear();
    m.indices.clear();
    for (std::size_t i = 0; i < beams.size(); ++i) {
        const Beam& b = beams[i];
        const Vec3 axis = glm::normalize(b.axis);
        // Across the beam, square to both its axis and the line of sight.
        const Vec3 middle = b.base + axis * (height * 0.5f);
        Vec3 side = glm::cross(axis, eye - middle);
        side = glm::length(side) < 1e-4f ? Vec3(1.0f, 0.0f, 0.0f) : glm::normalize(side);
        // Close to the camera a beam would cover the whole picture yet show almost nothing: it
        // fades as the camera nears its axis and is left out inside it.
        const Vec3 off = eye - b.base;
        const float toAxis = glm::length(off - axis * glm::dot(off, axis));
        const float nearFade = glm::smoothstep(kInside + b.width * 0.5f, kClear + b.width * 0.5f, toAxis);
        if (nearFade <= 0.0f) continue;
        const auto first = static_cast<std::uint32_t>(m.vertices.size());
        for (int row = 0; row < kRows; ++row) {
            // A little wider where it meets the seabed, as light spreads on its way down.
            const float width = b.width * (1.2f - 0.5f * kAlong[row]);
            for (int col = 0; col < kCols; ++col) {
                Vertex v;
                v.position = b.base + axis * (kAlong[row] * height) + side * (kAcross[col] * width);
                v.uv = Vec2(kAcross[col] + 0.5f + static_cast<float>(i) * 0.37f, kAlong[row]);
                // Streaks: each line down the beam a little brighter or dimmer than its neighbours.
                const float streak = 0.6f + 0.8f * unitHash(static_cast<std::uint32_t>(i * 31 + col));
                v.color =
                    Vec4(1.0f, 1.0f, 1.0f,
                         std::min(1.0f, kAcrossGlow[col] * streak) * kAlongGlow[row] * b.strength * nearFade);
                m.vertices.push_back(v);
            }
        }
        for (int row = 0; row + 1 < kRows; ++row)
            for (int col = 0; col + 1 < kCols; ++col) {
                const std::uint32_t a = first + static_cast<std::uint32_t>(row * kCols + col);
                m.indices.insert(m.indices.end(), {a, a + kCols, a + 1, a + 1, a + kCols, a + kCols + 1});
            }
    }
    m.recalculateBounds();
    ++m.revision;
}

}  // namespace ts
