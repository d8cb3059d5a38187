#pragma once
#include "enemies/SharkCharacter.h"
#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"

namespace ts {

// Steers the chasing shark's `SharkCharacter` toward `chaseTarget` every physics step: drive
// grows with the squared distance, yaw and pitch follow the target's direction, roll keeps the
// shark upright, and it bites while the target is closer than about 3.16 units. No tags.
class SharkChaseAttackScript : public Behaviour {
    TS_COMPONENT(SharkChaseAttackScript)
public:
    static constexpr float kDrivePerSquaredUnit = 0.1f;
    static constexpr float kMaxDrive = 2.0f;
    static constexpr float kBiteSquaredDistance = 10.0f;

    Ref<SharkCharacter> sharkCharacter;
    Ref<GameObject> chaseTarget;

    void onStart() override;
    void onPhysicsStep() override;
};

}  // namespace ts
