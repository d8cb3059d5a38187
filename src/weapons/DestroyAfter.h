#pragma once
#include "platform/core/Behaviour.h"

namespace ts {

// Removes its object `lifetime` seconds of game time after it comes to life; for short-lived
// effects such as sparks and impact marks. Touches no tags.
class DestroyAfter : public Behaviour {
    TS_COMPONENT(DestroyAfter)
public:
    float lifetime = 1.0f;

    void onCreate() override;
};

}  // namespace ts
