#pragma once
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/joystick/Joystick.h"

namespace ts {

// Points both sticks at the form in play whenever the one they drive leaves play (the car
// transformation does not retarget them itself), and records that form for the HUD: the first
// of `forms` is the robot.
class JoystickToActiveForm : public Behaviour {
    TS_COMPONENT(JoystickToActiveForm)
public:
    Ref<Joystick> joystick1;
    Ref<Joystick> joystick2;
    std::vector<Ref<GameObject>> forms;

    void onUpdate() override;
};

}  // namespace ts
