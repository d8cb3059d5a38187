#pragma once
// Position, rotation and scale of a game object relative to its parent, with world accessors.
// Euler angles are degrees applied roll (Z), then pitch (X), then yaw (Y); positive yaw turns
// +Z toward +X.
#include "platform/core/Types.h"

namespace ts {

class GameObject;

class Transform {
public:
    explicit Transform(GameObject& owner) : owner_(&owner) {}

    GameObject& gameObject() const { return *owner_; }
    Transform* parent() const;

    Vec3 localPosition() const { return localPosition_; }
    Quat localRotation() const { return localRotation_; }
    Vec3 localScale() const { return localScale_; }
    void setLocalPosition(Vec3 p);
    void setLocalRotation(Quat q);
    void setLocalScale(Vec3 s);

    Vec3 position() const;
    Quat rotation() const;
    Vec3 lossyScale() const;
    void setPosition(Vec3 p);
    void setRotation(Quat q);
    void setPositionAndRotation(Vec3 p, Quat q);

    Vec3 eulerAngles() const;  // world, each in [0, 360)
    Vec3 localEulerAngles() const;
    void setEulerAngles(Vec3 degrees);
    void setLocalEulerAngles(Vec3 degrees);

    Vec3 forward() const;
    Vec3 right() const;
    Vec3 up() const;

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
    void lookAt(Vec3 worldPoint, Vec3 worldUp = Vec3(0, 1, 0));

    static Quat euler(Vec3 degrees);
    static Vec3 toEuler(Quat q);

private:
    friend class GameObject;

    GameObject* owner_;
    Vec3 localPosition_{0.0f};
    Quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    Vec3 localScale_{1.0f};
};

}  // namespace ts
