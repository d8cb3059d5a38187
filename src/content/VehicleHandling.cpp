#include "content/VehicleHandling.h"

#include <algorithm>
#include <cmath>

#include "platform/core/World.h"

namespace ts {

void VehicleHandling::onUpdate() {
    Joystick* s = stick.get();
    if (!s) return;
    const float dt = time::deltaTime();
    if (std::abs(s->verticalValue()) > 0.01f) {
        const float rate = secondsToTop > 0.0f ? driveSpeed / secondsToTop : driveSpeed / std::max(dt, 1e-6f);
        current_ = std::min(driveSpeed, current_ + rate * dt);
    } else {
        current_ = 0.0f;
    }
    s->vertical.speed = current_;
    s->horizontal.speed = turnSpeed;
}

void VehicleHandling::onDisable() {
    current_ = 0.0f;
    if (Joystick* s = stick.get()) {
        s->vertical.speed = robotDriveSpeed;
        s->horizontal.speed = robotTurnSpeed;
    }
}

}  // namespace ts
