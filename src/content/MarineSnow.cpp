/*
 * Gives each speck a fixed random home and phase once at the start, then works out its place
 * afresh from those and the running time, so no position error builds up. The late update advances
 * the clock, places the specks round the main camera and, in a window, rewrites one quad per speck
 * in the mesh. onStart has to come first: it sizes the arrays and creates the mesh that the later
 * steps write into.
 */
#include "content/MarineSnow.h"

#include <cmath>

#include "platform/application/Application.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/maths/Random.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"

namespace ts {

// Takes the settings only. The copy makes its own specks and mesh in its onStart; with the pointer
// copied, two objects would write into one mesh.
MarineSnow::MarineSnow(const MarineSnow& other)
    : Behaviour(other),
      count(other.count),
      extent(other.extent),
      size(other.size),
      drift(other.drift),
      seed(other.seed) {}

void MarineSnow::onStart() {
    Random random(seed);
    const int n = std::max(count, 0);
    base_.resize(static_cast<std::size_t>(n));
    phase_.resize(base_.size());
    for (std::size_t i = 0; i < base_.size(); ++i) {
        base_[i] = Vec3(random.value(), random.value(), random.value()) * extent;
        phase_[i] = random.range(0.0f, 6.28f);
    }
    specks_.assign(base_.size(), Vec3(0.0f));
    mesh_ = std::make_shared<Mesh>();
    mesh_->name = "MarineSnow";
    auto* r = gameObject().getComponent<MeshRenderer>();
    if (!r) r = gameObject().addComponent<MeshRenderer>();
    r->mesh = mesh_;
    r->castsLight = false;
    r->material.color = Vec4(0.8f, 0.9f, 0.85f, 0.55f);
    r->material.unlit = true;
    r->material.additive = true;
    r->material.transparent = true;
    r->material.doubleSided = true;
    r->material.setTexture(Material::kMainTex, "glow");
}

void MarineSnow::place(Vec3 centre, double time) {
    const Vec3 corner = centre - Vec3(extent * 0.5f);
    const auto t = static_cast<float>(std::fmod(time, 10000.0));
    for (std::size_t i = 0; i < base_.size(); ++i) {
        // A slow drift and a little flutter of each speck, wrapped into the box.
        const Vec3 flutter(0.25f * std::sin(t * 0.7f + phase_[i]),
                           0.15f * std::sin(t * 0.5f + 2.0f * phase_[i]),
                           0.25f * std::cos(t * 0.6f + phase_[i]));
        const Vec3 p = base_[i] + drift * t + flutter - corner;
        // Taking off whole boxes brings p into 0 to extent, negatives included. With extent 18,
        // corner 91 and a drifted x of 5, p is -86, the floor is -5 and the speck lands at 95:
        // exactly five boxes from 5, so moving the camera does not drag specks along.
        specks_[i] = corner + p - glm::floor(p / extent) * extent;
    }
}

void MarineSnow::onLateUpdate() {
    time_ += time::deltaTime();
    Camera* camera = Camera::main();
    if (!camera || base_.empty()) return;
    place(camera->transform().position(), time_);
    // Nothing draws a headless run: the specks move, the mesh is left alone.
    if (!Application::isHeadless()) rebuildMesh(*camera);
}

void MarineSnow::rebuildMesh(const Camera& camera) {
    const Transform& eye = camera.transform();
    const Vec3 right = eye.right() * (size * 0.5f), up = eye.up() * (size * 0.5f);
    Mesh& m = *mesh_;
    m.vertices.resize(specks_.size() * 4);
    // The index pattern depends on the count alone, so it is kept until that changes.
    if (m.indices.size() != specks_.size() * 6) {
        m.indices.clear();
        for (std::uint32_t i = 0; i < specks_.size(); ++i)
            m.indices.insert(m.indices.end(), {4 * i, 4 * i + 1, 4 * i + 2, 4 * i, 4 * i + 2, 4 * i + 3});
    }
    const Vec2 uv[4] = {{0.0f, 0.0f}, {0.0f, 1.0f}, {1.0f, 1.0f}, {1.0f, 0.0f}};
    const Vec3 corner[4] = {-right - up, -right + up, right + up, right - up};
    for (std::size_t i = 0; i < specks_.size(); ++i)
        for (std::size_t k = 0; k < 4; ++k) {
            Vertex& v = m.vertices[4 * i + k];
            v.position = specks_[i] + corner[k];
            v.uv = uv[k];
        }
    // Object space is world space only at the origin; the box is where the camera is.
    const Vec3 origin = transform().position();
    // Only the translation is undone, so the object must stay unrotated and at scale one.
    for (Vertex& v : m.vertices) v.position -= origin;
    m.bounds.min = eye.position() - origin - Vec3(extent * 0.5f + size);
    m.bounds.max = eye.position() - origin + Vec3(extent * 0.5f + size);
    ++m.revision;
}

}  // namespace ts
