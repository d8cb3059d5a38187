#pragma once
#include "platform/core/Behaviour.h"

namespace ts {

// A slow shot that drifts along its own forward axis at 0.8 units per second of game time and
// vanishes 2 s of real time after its first frame, so it goes even while the game is paused.
// Touches no tags.
class Bullet : public Behaviour {
    TS_COMPONENT(Bullet)
public:
    static constexpr double kRealLifetime = 2.0;
    static constexpr float kDriftSpeed = 0.8f;

    float startTime = 0.0f;

    void onStart() override;
    void onUpdate() override;
};

}  // namespace ts
