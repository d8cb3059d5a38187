#include "platform/joystick/Joystick.h"

#include <cmath>

#include "platform/core/World.h"

namespace ts {

void Joystick::setValue(Vec2 v) {
    if (!(std::isfinite(v.x) && std::isfinite(v.y))) v = Vec2(0.0f);
    float len = std::sqrt(v.x * v.x + v.y * v.y);
    value_ = len > 1.0f ? v / len : v;
}

void Joystick::drive(const JoystickAxis& axis, float value, float dt) {
    GameObject* t = axis.target.get();
    // A hidden target (a form put away for a change of form) is not driven: moved while nothing
    // of it collides, it would come back through the seabed or a rock.
    if (!t || !t->activeInHierarchy() || axis.action == AxisAction::None) return;
    float amount = (axis.invert ? -value : value) * axis.speed;
    Transform& tr = t->transform();
    Vec3 dir(0.0f);
    switch (axis.action) {
        case AxisAction::TurnAboutUp:
            tr.rotate(Vec3(0, 1, 0), amount * dt);
            return;
        case AxisAction::MoveAlongForward:
            dir = tr.forward();
            break;
        case AxisAction::MoveAlongRight:
            dir = tr.right();
            break;
        case AxisAction::MoveAlongUp:
            dir = tr.up();
            break;
        case AxisAction::None:
            return;
    }
    Vec3 velocity = dir * amount;
    if (mover()) {
        mover()(*t, velocity, dt);
    } else {
        tr.setPosition(tr.position() + velocity * dt);
    }
}

void Joystick::onUpdate() {
    float dt = time::deltaTime();
    drive(horizontal, value_.x, dt);
    drive(vertical, value_.y, dt);
}

}  // namespace ts
