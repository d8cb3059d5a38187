#pragma once
#include "platform/core/Behaviour.h"

namespace ts {

// Spins a wheel: every frame turns its object in its own space by `xRotation` and `yRotation`
// degrees, per frame rather than per second, so it keeps turning while game time stands still.
class tyrerotate : public Behaviour {
    TS_COMPONENT(tyrerotate)
public:
    float xRotation = 12.0f;
    float yRotation = 12.0f;

    void onUpdate() override;
};

}  // namespace ts
