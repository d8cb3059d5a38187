#include "content/VehicleHandling.h"

#include <algorithm>
#include <cmath>

#include "platform/core/World.h"

namespace ts {

void VehicleHandling::onUpdate() {
    Joystick* s = stick.get();
    if (!s) return;
    const float dt = time::deltaTime();
    // Speed builds while the stick is held and ebbs as fast when it is let go.
    const float rate = secondsToTop > 0.0f ? driveSpeed / secondsToTop : driveSpeed / std::max(dt, 1e-6f);
    const float floor = driveSpeed * kLaunchShare;
    if (std::abs(s->verticalValue()) > 0.01f)
        current_ = std::min(driveSpeed, std::max(current_, floor) + rate * dt);
    else
        current_ = std::max(floor, current_ - rate * dt);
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
