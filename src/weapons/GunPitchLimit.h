#pragma once
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"

namespace ts {

// Keeps guns that are aimed freely (the gun run's turret, dragged by a finger) from pointing
// further below the horizontal than `lowest` degrees: steeper, their shots would go into the
// seabed at the car's wheels. A gun pulled past it is lifted back onto the limit, keeping its
// bearing and standing upright on its mount.
class GunPitchLimit : public Behaviour {
    TS_COMPONENT(GunPitchLimit)
public:
    static constexpr float kLowestDegrees = -27.0f;

    std::vector<Ref<GameObject>> guns;
    float lowest = kLowestDegrees;

    void onLateUpdate() override;
};

}  // namespace ts
