#pragma once
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"

namespace ts {

// Keeps its object on the first of `forms` that is in play (the light, the chaser's prey).
class FollowActiveForm : public Behaviour {
    TS_COMPONENT(FollowActiveForm)
public:
    std::vector<Ref<GameObject>> forms;
    Vec3 offset{0.0f};  // in the form's own axes
    Vec3 tilt{0.0f};    // Euler degrees turned after the form's own rotation (a lamp aimed down)

    void onEnable() override { follow(); }
    void onLateUpdate() override { follow(); }
    GameObject* activeForm() const;

private:
    void follow();
};

}  // namespace ts
