#pragma once
#include "platform/core/Behaviour.h"
#include "platform/render/Light.h"

namespace ts {

// Fades the light on its object by `Speed` per second and puts it out once it is too dim to
// see. Whatever lights the flash sets the starting intensity; the object itself stays. Touches
// no tags.
class MuzzleFlash : public Behaviour {
    TS_COMPONENT(MuzzleFlash)
public:
    static constexpr float kCutOff = 0.05f;

    float Speed = 1.0f;
    Ref<Light> lightComp;

    void onStart() override;
    void onUpdate() override;
};

}  // namespace ts
