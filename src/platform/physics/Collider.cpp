/*
 * Turns the fields of each collider into a Bullet shape plus an offset in the object's frame.
 * Enabling a collider registers it with its world's physics, which calls buildShape with the world
 * scale; disabling or destroying it unregisters it. Each buildShape checks its data first and on
 * failure logs and returns with the shape still empty, which the physics takes as a collider to
 * leave out. Data that Bullet only points to, such as triangles and height samples, is kept in the
 * ColliderState beside the shape.
 */
#include "platform/physics/Collider.h"

#include <BulletCollision/CollisionShapes/btHeightfieldTerrainShape.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/core/GameObject.h"
#include "platform/log/Log.h"
#include "platform/physics/PhysicsInternal.h"
#include "platform/physics/PhysicsWorld.h"

namespace ts {
namespace {
// Lower limit for a box's half extents and for sphere and capsule radii, so a zero size or scale
// still gives a shape with volume.
constexpr float kMinExtent = 1e-3f;
constexpr btScalar kDefaultMargin = 0.04;

bool finite(Vec3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// Only logs. The caller has to return before it sets state.shape, because the empty shape is what
// keeps the collider out.
void reject(const Collider& c, const std::string& why, const std::string& fix) {
    Log::error(std::string(c.typeName()) + " on \"" + c.gameObject().path() + "\": " + why +
               "; it is left out of the physics. " + fix);
}

float largest(Vec3 v) {
    return std::max({std::abs(v.x), std::abs(v.y), std::abs(v.z)});
}
}  // namespace

Collider::Collider() = default;
Collider::Collider(const Collider& other) : Component(other), isTrigger(other.isTrigger) {}

Collider::~Collider() {
    // Unregistering clears the state's world pointer, so after an onDisable this does nothing.
    if (state_ && state_->world) state_->world->unregisterCollider(*this);
}

Rigidbody* Collider::attachedRigidbody() const {
    return state_ && state_->world ? state_->body : nullptr;
}

bool Collider::inSimulation() const {
    return state_ && state_->world && state_->shape;
}

void Collider::onEnable() {
    PhysicsWorld::of(world()).registerCollider(*this);
}

void Collider::onDisable() {
    if (state_ && state_->world) state_->world->unregisterCollider(*this);
}

void BoxCollider::buildShape(ColliderState& state, Vec3 scale) const {
    // The absolute value lets a mirrored (negative) scale give a valid box, while the offset below
    // keeps the sign so that the center is mirrored too.
    const Vec3 half = glm::abs(size * scale) * 0.5f;
    if (!finite(half) || !finite(center)) {
        reject(*this, "size or center is not a finite number", "Give the box a finite size and center.");
        return;
    }
    const Vec3 h = glm::max(half, Vec3(kMinExtent));
    // A half extent of 0.05 gets a margin of 0.01; from 0.2 upwards the full 0.04 applies.
    auto box = std::make_unique<btBoxShape>(toBt(h));
    // Bullet's margin sits inside the box; keep it small against thin walls.
    box->setMargin(std::min<btScalar>(kDefaultMargin, 0.2 * std::min({h.x, h.y, h.z})));
    state.shape = std::move(box);
    state.offset.setOrigin(toBt(center * scale));
}

void SphereCollider::buildShape(ColliderState& state, Vec3 scale) const {
    // A Bullet sphere cannot be stretched, so a scale of (1, 3, 2) turns radius 0.5 into 1.5 on
    // all axes.
    const float r = std::abs(radius) * largest(scale);
    if (!std::isfinite(r) || !finite(center)) {
        reject(*this, "radius or center is not a finite number",
               "Give the sphere a finite radius and center.");
        return;
    }
    state.shape = std::make_unique<btSphereShape>(std::max(r, kMinExtent));
    state.offset.setOrigin(toBt(center * scale));
}

void CapsuleCollider::buildShape(ColliderState& state, Vec3 scale) const {
    if (direction < 0 || direction > 2) {
        reject(*this, "direction " + std::to_string(direction) + " is not an axis",
               "Use 0 (X), 1 (Y) or 2 (Z).");
        return;
    }
    const Vec3 s = glm::abs(scale);
    const float axial = s[direction];
    // The two axes across the long one: for direction 1 these are 2 (Z) and 0 (X). With scale (2,
    // 1, 3), radius 0.5 and height 2, r is 1.5, h is raised from 2 to 3 and the straight part is
    // 0, which leaves a ball.
    const float radial = std::max(s[(direction + 1) % 3], s[(direction + 2) % 3]);
    // The computed value must come first: std::max returns its first argument when that is NaN, so
    // the check below still sees it.
    const float r = std::max(std::abs(radius) * radial, kMinExtent);
    const float h = std::max(std::abs(height) * axial, 2.0f * r);
    if (!std::isfinite(r) || !std::isfinite(h) || !finite(center)) {
        reject(*this, "radius, height or center is not a finite number",
               "Give the capsule a finite radius, height and center.");
        return;
    }
    const btScalar cylinder = h - 2.0f * r;  // Bullet counts the straight part only
    if (direction == 0) {
        state.shape = std::make_unique<btCapsuleShapeX>(r, cylinder);
    } else if (direction == 1) {
        state.shape = std::make_unique<btCapsuleShape>(r, cylinder);
    } else {
        state.shape = std::make_unique<btCapsuleShapeZ>(r, cylinder);
    }
    state.offset.setOrigin(toBt(center * scale));
}

void MeshCollider::buildShape(ColliderState& state, Vec3 scale) const {
    if (vertices.empty() || indices.empty() || indices.size() % 3 != 0) {
        reject(*this,
               "it has " + std::to_string(vertices.size()) + " vertices and " +
                   std::to_string(indices.size()) + " indices",
               "Give it vertices and three indices per triangle.");
        return;
    }
    // Checked before any triangle is built, since the loop below looks vertices up without a
    // bounds test.
    for (std::size_t i = 0; i < indices.size(); ++i) {
        if (indices[i] >= vertices.size()) {
            reject(*this,
                   "index " + std::to_string(i) + " is " + std::to_string(indices[i]) +
                       " but there are only " + std::to_string(vertices.size()) + " vertices",
                   "Fix the mesh's index list.");
            return;
        }
    }
    for (const Vec3& v : vertices) {
        if (!finite(v)) {
            reject(*this, "a vertex is not a finite number", "Fix the mesh's vertex list.");
            return;
        }
    }
    auto mesh = std::make_unique<btTriangleMesh>(true, false);
    for (std::size_t i = 0; i < indices.size(); i += 3)
        mesh->addTriangle(toBt(vertices[indices[i]] * scale), toBt(vertices[indices[i + 1]] * scale),
                          toBt(vertices[indices[i + 2]] * scale));
    // The shape reads the triangles through this pointer and does not own them, so the mesh moves
    // into the state to live as long. Scale is already in the vertices.
    state.shape = std::make_unique<btBvhTriangleMeshShape>(mesh.get(), true);
    state.mesh = std::move(mesh);
}

void HeightFieldCollider::buildShape(ColliderState& state, Vec3 scale) const {
    if (columns < 2 || rows < 2 || heights.size() != static_cast<std::size_t>(columns) * rows) {
        reject(*this,
               "it has " + std::to_string(heights.size()) + " heights for a grid of " +
                   std::to_string(columns) + " × " + std::to_string(rows),
               "Give it at least 2 × 2 samples and exactly columns × rows heights.");
        return;
    }
    // Written as a negation so that NaN is caught too.
    if (!(cellSize > 0.0f) || !std::isfinite(cellSize)) {
        reject(*this, "cell size " + std::to_string(cellSize) + " is not positive",
               "Use a positive cell size.");
        return;
    }
    if (!std::all_of(heights.begin(), heights.end(), [](float h) { return std::isfinite(h); })) {
        reject(*this, "a height is not a finite number", "Fix the height samples.");
        return;
    }
    // Bullet reads the samples in place. Working from a copy lets scripts change or resize heights
    // while the shape is in use, and the copy has to exist before data() is taken.
    state.heights = heights;
    const auto [lo, hi] = std::minmax_element(state.heights.begin(), state.heights.end());
    const btScalar minH = *lo, maxH = *hi;
    auto field = std::make_unique<btHeightfieldTerrainShape>(columns, rows, state.heights.data(), minH, maxH,
                                                             1, false);
    // With 5 columns, cell size 2 and scale 1 the offset below is 4 along X; heights from 1 to 3
    // give 2 along Y, which puts every sample back at its own height.
    const Vec3 s = glm::abs(scale);
    field->setLocalScaling(btVector3(cellSize * s.x, s.y, cellSize * s.z));
    state.shape = std::move(field);
    // Bullet centres the grid on its middle; put sample (0, 0) at the object's origin instead.
    state.offset.setOrigin(btVector3((columns - 1) * 0.5 * cellSize * s.x, (minH + maxH) * 0.5 * s.y,
                                     (rows - 1) * 0.5 * cellSize * s.z));
}

}  // namespace ts
