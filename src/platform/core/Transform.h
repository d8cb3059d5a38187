#pragma once
// Position, rotation and scale of a game object relative to its parent, with world accessors.
// Euler angles are degrees applied roll (Z), then pitch (X), then yaw (Y); positive yaw turns
// +Z toward +X. World pose is cached and recomputed only after this transform or an ancestor
// changed (a dirty flag that a change pushes down the hierarchy).
#include "platform/core/Types.h"
#include "platform/maths/Maths.h"

namespace ts {

class GameObject;

class Transform {
public:
    explicit Transform(GameObject& owner) : owner_(&owner) {}

    GameObject& gameObject() const { return *owner_; }
    Transform* parent() const { return parent_; }

    Vec3 localPosition() const { return localPosition_; }
    Quat localRotation() const { return localRotation_; }
    Vec3 localScale() const { return localScale_; }
    void setLocalPosition(Vec3 p) {
        invalidate();  // before the store, as in setPosition below
        localPosition_.x = p.x;
        localPosition_.y = p.y;
        localPosition_.z = p.z;
    }
    void setLocalRotation(Quat q);
    void setLocalScale(Vec3 s);

    // A root's world pose is its local one; only children read the cache. The root's pose is read
    // (and written below) a component at a time: copied whole, GCC moves a Vec3's z through a
    // general register and the stack, a store-and-reload on every script's chain of maths.
    Vec3 position() const {
        if (parent_) [[unlikely]]
            return positionUnderParent();
        return Vec3(localPosition_.x, localPosition_.y, localPosition_.z);
    }
    Quat rotation() const {
        if (parent_) [[unlikely]]
            return rotationUnderParent();
        return Quat(localRotation_.w, localRotation_.x, localRotation_.y, localRotation_.z);
    }
    Vec3 lossyScale() const {
        if (!parent_) return localScale_;
        refresh();
        return worldScale_;
    }
    // Whatever a root has no need of (a parent's frame, children to mark) is done out of line before
    // the store, never after it: the reads that follow then take the stored value from registers.
    void setPosition(Vec3 p) {
        if (parent_ || !stale_) [[unlikely]]
            p = toStoredPosition(p);
        localPosition_.x = p.x;
        localPosition_.y = p.y;
        localPosition_.z = p.z;
    }
    void setRotation(Quat q);
    void setPositionAndRotation(Vec3 p, Quat q);

    Vec3 eulerAngles() const;  // world, each in [0, 360)
    Vec3 localEulerAngles() const;
    void setEulerAngles(Vec3 degrees);
    void setLocalEulerAngles(Vec3 degrees);

    Vec3 forward() const { return forwardOf(rotation()); }
    Vec3 right() const { return rightOf(rotation()); }
    Vec3 up() const { return upOf(rotation()); }

    Mat4 localToWorldMatrix() const;
    Mat4 worldToLocalMatrix() const;
    Vec3 transformPoint(Vec3 p) const;
    Vec3 transformDirection(Vec3 d) const;  // rotation only
    Vec3 inverseTransformPoint(Vec3 p) const;
    Vec3 inverseTransformDirection(Vec3 d) const;

    enum class Space { Self, World };
    void translate(Vec3 delta, Space space = Space::Self);
    void rotate(Vec3 eulerDegrees, Space space = Space::Self);
    void rotate(Vec3 axis, float degrees, Space space = Space::Self);
    void lookAt(Vec3 worldPoint, Vec3 worldUp = Vec3(0, 1, 0)) {
        const Vec3 dir = worldPoint - position();
        if (glm::dot(dir, dir) < 1e-12f) return;
        Quat q = lookRotation(dir, worldUp);  // already of unit length
        if (parent_ || !stale_) [[unlikely]]
            q = toStoredRotation(q);
        localRotation_.x = q.x;
        localRotation_.y = q.y;
        localRotation_.z = q.z;
        localRotation_.w = q.w;
    }

    static Quat euler(Vec3 degrees);
    static Vec3 toEuler(Quat q);

private:
    friend class GameObject;

    // Marks this transform and its descendants stale. A stale transform's descendants are all
    // stale too, so the walk stops at the first one already marked.
    void invalidate() {
        if (!stale_) invalidateTree();
    }
    void invalidateTree();
    Vec3 positionUnderParent() const;
    Quat rotationUnderParent() const;
    // A world pose about to be stored: marks this transform's tree and returns the pose as local to
    // the parent.
    Vec3 toStoredPosition(Vec3 world);
    Quat toStoredRotation(Quat world);
    void refresh() const {
        if (stale_) recompute();
    }
    void recompute() const;

    GameObject* owner_;
    Transform* parent_ = nullptr;
    Vec3 localPosition_{0.0f};
    Quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    Vec3 localScale_{1.0f};

    mutable bool stale_ = true;
    mutable Mat4 world_{1.0f};
    mutable Quat worldRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    mutable Vec3 worldScale_{1.0f};
};

}  // namespace ts
