#pragma once
// The minimap's player switch: the level names the two forms, scripts say which one is in use.
#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/minimap/Minimap.h"

namespace ts {

class MinimapController : public Behaviour {
    TS_COMPONENT(MinimapController)
public:
    Ref<GameObject> robot;
    Ref<GameObject> car;

    // Centres the map on the robot (true) or the car (false).
    void trackRobot(bool yes) { Minimap::trackPlayer(yes ? robot.get() : car.get()); }
};

}  // namespace ts
