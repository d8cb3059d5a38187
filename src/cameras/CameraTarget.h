#pragma once
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"

namespace ts {

// Every five seconds from the scene's first frame hands the follow camera on the object tagged
// "MainCamera" one of the first two `targets`, at random.
class CameraTarget : public Behaviour {
    TS_COMPONENT(CameraTarget)
public:
    static constexpr double kPeriodSeconds = 5.0;

    std::vector<Ref<GameObject>> targets;
    Ref<GameObject> mc;
    int i = 0;

    void onStart() override;

    void RandomTargets();

    void operations(Operations& ops) override { TS_OP(ops, RandomTargets); }
};

}  // namespace ts
