#pragma once
#include "platform/core/Behaviour.h"
#include "platform/render/Camera.h"

namespace ts {

// Keeps its object (a health bar, a label) facing the camera of the object tagged "MainCamera",
// upright as that camera sees it; the camera is found on the scene's first frame.
class CameraFacingBillBoard : public Behaviour {
    TS_COMPONENT(CameraFacingBillBoard)
public:
    Ref<Camera> main_Camera;

    void onStart() override;
    void onUpdate() override;
};

}  // namespace ts
