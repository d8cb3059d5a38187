#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"

namespace ts {

// Main camera of the vehicle scenes. Every frame, in follow mode, holds pitch `Angle`, smooths
// its yaw toward the target's heading and stands `distance` behind a pivot `height` above the
// target, pulled in front of scenery on `lineOfSightMask`; in view mode glides to a view point
// held under the target's second child, riding along with that holder as it moves and turns, so
// a moving vehicle never leaves the camera behind at its glide speed. R reloads the scene, C cycles the
// views, unless the scene hands its keys to its own bindings (`readKeys` false). No tags.
class VehicleCamera : public Behaviour {
    TS_COMPONENT(VehicleCamera)
public:
    static constexpr float kViewMoveSpeed = 5.2f;
    static constexpr float kFastBlend = 3.0f;
    static constexpr float kNormalBlend = 1.4f;

    Ref<GameObject> target;
    float smooth = 0.3f;
    float rotationSmooth = 1.4f;
    float distance = 5.0f;
    float height = 1.0f;
    float Angle = 20.0f;
    std::vector<Ref<GameObject>> cameraSwitchView;
    std::uint32_t lineOfSightMask = 0;
    float yVelocity = 0.0f;
    int Switch = 0;
    int lvlNo = 0;
    int vehicleNo = 0;
    // Scenes whose keys reach on-screen buttons through the key bindings switch this off.
    bool readKeys = true;

    void onCreate() override;
    void onStart() override;
    void onUpdate() override;

    void CameraSwitch();
    void CameraSwitch(int swi);
    // Distance from start along direction to the first blocking hit, at most `distance`.
    float AdjustLineOfSight(Vec3 start, Vec3 direction) const;
    void SetTarget();

    // "CameraSwitch" cycles when called bare and jumps to the view given as a whole number.
    void operations(Operations& ops) override {
        ops.add(this, "CameraSwitch", &VehicleCamera::cameraSwitchOp);
        TS_OP(ops, SetTarget);
    }

private:
    void cameraSwitchOp(const std::string& arg);
    void fillViewPoints();
    void pickBlendRate(int view);
    void rideWith(GameObject* holder);

    // The view points' holder as the camera last saw it in view mode (none in follow mode).
    Ref<GameObject> ridingOn_;
    Vec3 holderAt_{0.0f};
    Quat holderTurn_{1.0f, 0.0f, 0.0f, 0.0f};
};

}  // namespace ts
