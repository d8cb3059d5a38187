#pragma once
// On-screen virtual joystick. Each axis drives a target object by its own setting (turn about
// the target's up axis, or move it along its forward axis) at its own speed; the targets can be
// replaced at run time. A finger on the stick, keys or a game controller set the axis values.
#include <functional>

#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"

namespace ts {

enum class AxisAction { None, TurnAboutUp, MoveAlongForward, MoveAlongRight, MoveAlongUp };

struct JoystickAxis {
    Ref<GameObject> target;
    AxisAction action = AxisAction::None;
    float speed = 1.0f;  // degrees or units per second at full deflection
    bool invert = false;
};

class Joystick : public Behaviour {
    TS_COMPONENT(Joystick)
public:
    JoystickAxis horizontal;
    JoystickAxis vertical;
    float radius = 110.0f;  // canvas units the knob travels

    void setHorizontalTarget(GameObject* t) { horizontal.target = t; }
    void setVerticalTarget(GameObject* t) { vertical.target = t; }

    float horizontalValue() const { return value_.x; }
    float verticalValue() const { return value_.y; }
    // Device side: -1..1 each (clamped to the unit circle).
    void setValue(Vec2 v);
    Vec2 value() const { return value_; }

    // How a move reaches its target; content routes it through a rigid body when there is one.
    using Mover = std::function<void(GameObject& target, Vec3 worldVelocity, float dt)>;
    static void setMover(Mover m) { mover() = std::move(m); }

    void onUpdate() override;
    void onDisable() override { value_ = Vec2(0.0f); }

private:
    void drive(const JoystickAxis& axis, float value, float dt);
    static Mover& mover() {
        static Mover m;
        return m;
    }
    Vec2 value_{0.0f};
};

}  // namespace ts
