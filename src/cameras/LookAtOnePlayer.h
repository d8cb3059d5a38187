#pragma once
#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"

namespace ts {

// Every frame turns its object about the vertical axis toward `target`; when the target or its
// topmost ancestor has been switched off, takes the object tagged "Player" instead.
class LookAtOnePlayer : public Behaviour {
    TS_COMPONENT(LookAtOnePlayer)
public:
    Ref<GameObject> target;

    void onUpdate() override;
};

}  // namespace ts
