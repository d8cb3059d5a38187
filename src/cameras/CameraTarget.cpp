#include "cameras/CameraTarget.h"

#include "cameras/SmoothFollow.h"
#include "platform/core/World.h"
#include "platform/maths/Random.h"

namespace ts {

void CameraTarget::onStart() {
    mc = findWithTag("MainCamera");
    invokeRepeating([this] { RandomTargets(); }, kPeriodSeconds, kPeriodSeconds);
}

void CameraTarget::RandomTargets() {
    // Only the first two are ever drawn, however many are listed.
    i = Random::global().range(0, 2);
    SmoothFollow* follow = mc ? mc->getComponent<SmoothFollow>() : nullptr;
    if (!follow || i >= static_cast<int>(targets.size())) return;
    follow->target = targets[i];
}

}  // namespace ts
