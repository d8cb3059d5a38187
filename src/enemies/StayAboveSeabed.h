#pragma once
// Keeps an enemy out of the seabed: after every script has moved it this frame, an enemy whose
// origin sits lower than `clearance` above the ground beneath it is lifted to that height. Patrol
// legs and straight chases run point to point, and between their points a dune can rise higher
// than both; sharks and walkers alike would otherwise pass through it. Never lowers anything.
#include <functional>

#include "platform/core/Behaviour.h"

namespace ts {

class StayAboveSeabed : public Behaviour {
    TS_COMPONENT(StayAboveSeabed)
public:
    std::function<float(float x, float z)> groundAt;  // the seabed's height under (x, z)
    float clearance = 1.0f;

    void onLateUpdate() override;
};

}  // namespace ts
