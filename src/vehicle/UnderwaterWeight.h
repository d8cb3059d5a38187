#pragma once
#include "platform/core/Behaviour.h"

namespace ts {

// Underwater weight: a dynamic form without gravity sinks slowly instead of falling.
class UnderwaterWeight : public Behaviour {
    TS_COMPONENT(UnderwaterWeight)
public:
    float sinkAcceleration = 3.0f;  // units per second squared

    void onPhysicsStep() override;
};

}  // namespace ts
