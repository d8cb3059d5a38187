#pragma once
#include <cstdint>

#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"

namespace ts {

// Lighter vehicle camera without view points: every frame holds pitch `Angle`, smooths its yaw
// toward the target's heading plus `yRotation` and stands `distance` behind a pivot `height`
// above the target, pulled in front of scenery on `lineOfSightMask`. R reloads the scene; C (or
// CameraSwitch) raises the class-wide `Switch`, and any non-zero value stills every instance for
// the rest of the run. Scenes that give their keys to their own bindings clear `readKeys`. No tags.
class VehicleCameraNew : public Behaviour {
    TS_COMPONENT(VehicleCameraNew)
public:
    static inline int Switch = 0;

    Ref<GameObject> target;
    float smooth = 0.3f;
    float distance = 5.0f;
    float height = 1.0f;
    float Angle = 20.0f;
    float yRotation = 0.0f;
    std::uint32_t lineOfSightMask = 0;
    float yVelocity = 0.0f;
    bool readKeys = true;

    void onUpdate() override;

    void CameraSwitch();
    // Distance from start along direction to the first blocking hit, at most `distance`.
    float AdjustLineOfSight(Vec3 start, Vec3 direction) const;

    void operations(Operations& ops) override { TS_OP(ops, CameraSwitch); }
};

}  // namespace ts
