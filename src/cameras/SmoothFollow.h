#pragma once
// Follow camera (being written): the fields other scripts write.
#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"

namespace ts {

class SmoothFollow : public Behaviour {
    TS_COMPONENT(SmoothFollow)
public:
    Ref<GameObject> target;
    float distance = 10.0f;
    float height = 5.0f;
    float heightDamping = 2.0f;
    float rotationDamping = 3.0f;
    float yRotation = 0.0f;

    void SetTarget(GameObject* t) { target = t; }
};

}  // namespace ts
