#pragma once
// Vehicle garage (being written): the vehicle the player picked last, read by the gameplay scene.
#include "platform/core/Behaviour.h"

namespace ts {

class VehicleSelection : public Behaviour {
    TS_COMPONENT(VehicleSelection)
public:
    static inline int vehicle_no = 0;  // 0..4
};

}  // namespace ts
