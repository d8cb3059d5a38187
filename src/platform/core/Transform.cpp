#include "platform/core/Transform.h"

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/GameObject.h"
#include "platform/maths/Maths.h"

namespace ts {

void Transform::invalidateTree() {
    stale_ = true;
    for (auto& child : owner_->children_) child->transform_.invalidate();
}

void Transform::recompute() const {
    // Read right to left: a point is scaled, then rotated, then moved.
    const Mat4 local = glm::translate(Mat4(1.0f), localPosition_) * glm::mat4_cast(localRotation_) *
                       glm::scale(Mat4(1.0f), localScale_);
    if (const Transform* p = parent()) {
        // The parent's cache must be current before it is read; this also keeps the rule that a
        // clean transform has no stale ancestor, on which invalidate() relies to stop early.
        p->refresh();
        world_ = p->world_ * local;
        worldRotation_ = glm::normalize(p->worldRotation_ * localRotation_);
        // A plain product per axis that ignores rotation between levels: parent (2,1,1) with an
        // unscaled child turned 90 degrees still gives (2,1,1).
        worldScale_ = p->worldScale_ * localScale_;
    } else {
        world_ = local;
        worldRotation_ = localRotation_;
        worldScale_ = localScale_;
    }
    stale_ = false;
}

void Transform::setLocalRotation(Quat q) {
    localRotation_ = glm::normalize(q);
    invalidate();
}
void Transform::setLocalScale(Vec3 s) {
    localScale_ = s;
    invalidate();
}

Mat4 Transform::localToWorldMatrix() const {
    refresh();
    return world_;
}

Mat4 Transform::worldToLocalMatrix() const {
    // Inverted anew on each call; a zero scale anywhere up the chain leaves no inverse.
    return glm::inverse(localToWorldMatrix());
}

Vec3 Transform::positionUnderParent() const {
    refresh();
    return Vec3(world_[3]);
}

Quat Transform::rotationUnderParent() const {
    refresh();
    return worldRotation_;
}

// Marking first is safe: the parent's pose read next never depends on this tree.
Vec3 Transform::toStoredPosition(Vec3 world) {
    invalidate();
    return parent_ ? parent_->inverseTransformPoint(world) : world;
}

Quat Transform::toStoredRotation(Quat world) {
    invalidate();
    return parent_ ? glm::normalize(glm::inverse(parent_->rotation()) * world) : world;
}

void Transform::setRotation(Quat q) {
    const Transform* par = parent();
    // Solves parent * local = q for local.
    setLocalRotation(par ? glm::inverse(par->rotation()) * q : q);
}

void Transform::setPositionAndRotation(Vec3 p, Quat q) {
    setPosition(p);
    setRotation(q);
}

Vec3 Transform::eulerAngles() const {
    return toEuler(rotation());
}
Vec3 Transform::localEulerAngles() const {
    return toEuler(localRotation_);
}
void Transform::setEulerAngles(Vec3 degrees) {
    setRotation(euler(degrees));
}
void Transform::setLocalEulerAngles(Vec3 degrees) {
    setLocalRotation(euler(degrees));
}

Vec3 Transform::transformPoint(Vec3 p) const {
    return Vec3(localToWorldMatrix() * Vec4(p, 1.0f));
}
Vec3 Transform::transformDirection(Vec3 d) const {
    return rotation() * d;
}
Vec3 Transform::inverseTransformPoint(Vec3 p) const {
    return Vec3(worldToLocalMatrix() * Vec4(p, 1.0f));
}
Vec3 Transform::inverseTransformDirection(Vec3 d) const {
    return glm::inverse(rotation()) * d;
}

void Transform::translate(Vec3 delta, Space space) {
    // A Self delta is rotated but not scaled, so (0,0,1) moves one world unit along forward at any
    // scale.
    setPosition(position() + (space == Space::Self ? transformDirection(delta) : delta));
}

void Transform::rotate(Vec3 eulerDegrees, Space space) {
    Quat q = euler(eulerDegrees);
    if (space == Space::Self) {
        // Multiplying on the right turns about the object's own axes, on the left about the
        // world's.
        setLocalRotation(localRotation_ * q);
    } else {
        setRotation(q * rotation());
    }
}

void Transform::rotate(Vec3 axis, float degrees, Space space) {
    // An axis shorter than about 1e-6 has no usable direction to normalize, so nothing is turned.
    if (glm::dot(axis, axis) < 1e-12f) return;
    Quat q = glm::angleAxis(glm::radians(degrees), glm::normalize(axis));
    if (space == Space::Self) {
        setLocalRotation(localRotation_ * q);
    } else {
        setRotation(q * rotation());
    }
}

Quat Transform::euler(Vec3 degrees) {
    return eulerToQuat(degrees);
}
Vec3 Transform::toEuler(Quat q) {
    return quatToEuler(q);
}

}  // namespace ts
