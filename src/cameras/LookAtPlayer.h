#pragma once
#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"

namespace ts {

// Every frame turns its object to face the object tagged "BulletRef".
class LookAtPlayer : public Behaviour {
    TS_COMPONENT(LookAtPlayer)
public:
    Ref<GameObject> target;

    void onUpdate() override;
};

}  // namespace ts
