#pragma once
#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/input/Input.h"

namespace ts {

// Orbit rig on its root object: held keys and on-screen buttons change the wanted yaw, pitch
// (within +-75) and zoom; every frame the shown values ease toward them and pose the yaw pivot,
// the pitch pivot and the camera; optionally the rig glides after a tracked object. No tags.
class LevelOrbitCamera : public Behaviour {
    TS_COMPONENT(LevelOrbitCamera)
public:
    static constexpr float kPitchLimit = 75.0f;
    static constexpr float kButtonStep = 0.1f;  // share of a rate or of the zoom range per press

    Ref<GameObject> myTransform;
    Key ZoomInKeyCode = Key::E;
    Key ZoomOutKeyCode = Key::Q;
    Key RotateUpKeyCode = Key::W;
    Key RotateDownKeyCode = Key::S;
    Key RotateLeftKeyCode = Key::A;
    Key RotateRightKeyCode = Key::D;
    float ViewCameraTargetRotationY = 15.0f;
    float ViewCameraRotationX = -45.0f;
    float ViewCameraZoomDistance = 3.0f;
    float DesiredCameraTargetRotationY = 15.0f;
    float DesiredCameraRotationX = -45.0f;
    float DesiredCameraZoomDistance = 8.0f;
    float ViewCameraRotationYSpeed = 60.0f;
    float ViewCameraRotationXSpeed = 60.0f;
    float ViewCameraZoomSpeed = 30.0f;
    float ViewCameraZoomMIN = 8.0f;
    float ViewCameraZoomMAX = 28.0f;
    Ref<GameObject> ViewCameraTargetTransform;
    Ref<GameObject> ViewCameraHeightTransform;
    Ref<GameObject> ViewCameraTransform;
    bool LockToTargetTransform = false;
    Ref<GameObject> TargetTransform;
    float TrackingSpeed = 2.0f;

    void onStart() override;
    void onUpdate() override;

    void ResetViewCameraToDefaults();
    void RotateCameraCounterClockwise();
    void RotateCameraClockwise();
    void RotateCameraUp();
    void RotateCameraDown();
    void ZoomCameraIn();
    void ZoomCameraOut();
    void UpdateViewerCamera();

    void operations(Operations& ops) override {
        TS_OP(ops, ResetViewCameraToDefaults);
        TS_OP(ops, RotateCameraCounterClockwise);
        TS_OP(ops, RotateCameraClockwise);
        TS_OP(ops, RotateCameraUp);
        TS_OP(ops, RotateCameraDown);
        TS_OP(ops, ZoomCameraIn);
        TS_OP(ops, ZoomCameraOut);
        TS_OP(ops, UpdateViewerCamera);
    }
};

}  // namespace ts
