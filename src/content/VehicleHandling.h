#pragma once
// On a car form of the player's vehicle: while the car is in play the drive stick moves it with
// this car's own top speed, turn rate and pick-up (speed builds from standing to the top over
// secondsToTop); when the car leaves play the stick gets the robot's values back.
#include "platform/core/Behaviour.h"
#include "platform/joystick/Joystick.h"

namespace ts {

class VehicleHandling : public Behaviour {
    TS_COMPONENT(VehicleHandling)
public:
    // A car moves off at this share of its top speed at once, never from a dead stop.
    static constexpr float kLaunchShare = 0.25f;

    Ref<Joystick> stick;
    float driveSpeed = 14.0f;
    float turnSpeed = 90.0f;
    float secondsToTop = 0.5f;
    // What the stick drives the robot with.
    float robotDriveSpeed = 14.0f;
    float robotTurnSpeed = 90.0f;

    void onEnable() override { current_ = driveSpeed * kLaunchShare; }
    void onUpdate() override;
    void onDisable() override;

    float currentSpeed() const { return current_; }

private:
    float current_ = 0.0f;
};

}  // namespace ts
