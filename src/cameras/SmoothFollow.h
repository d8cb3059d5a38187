#pragma once
#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"

namespace ts {

// Follow camera: late in every frame trails `target` at `distance` behind its heading (turned by
// `yRotation`) and `height` above it, damping yaw and height separately, and looks at it. The
// level controller, the transformation driver and the camera companions write its fields; what
// they write shows from the next late step on. Touches no tags.
class SmoothFollow : public Behaviour {
    TS_COMPONENT(SmoothFollow)
public:
    Ref<GameObject> target;
    float distance = 10.0f;
    float height = 5.0f;
    float heightDamping = 2.0f;
    float rotationDamping = 3.0f;
    float yRotation = 0.0f;

    void onLateUpdate() override;

    void SetTarget(GameObject* t) { target = t; }
};

}  // namespace ts
