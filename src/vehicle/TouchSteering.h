#pragma once
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"

namespace ts {

// The drag strip's turn (and the Q and E keys, which feed the same axis) for rigs whose
// transformation controller does not steer: turns the first of `forms` in play about its own up
// axis, per frame as the robot transformation driver does.
class TouchSteering : public Behaviour {
    TS_COMPONENT(TouchSteering)
public:
    static constexpr float kDegreesPerUnit = 0.1f;
    std::vector<Ref<GameObject>> forms;

    void onUpdate() override;
};

}  // namespace ts
