#pragma once
#include "platform/animation/Animation.h"
#include "platform/core/Behaviour.h"
#include "platform/physics/Rigidbody.h"

namespace ts {

// Body of the chasing shark: every physics step, while alive, turns its four drive values into a
// forward force and pitch, yaw and roll torques on its rigid body, and mirrors them into the
// animator's "Forward", "Turn", "UpDown" and "Roll"; its operations fire the bite, hit, death and
// rebirth triggers. No tags.
class SharkCharacter : public Behaviour {
    TS_COMPONENT(SharkCharacter)
public:
    static constexpr float kForwardForce = 6000.0f;
    static constexpr float kPitchTorque = 5000.0f;
    static constexpr float kYawTorque = 3000.0f;
    static constexpr float kRollTorque = 1000.0f;

    Ref<Animator> sharkAnimator;
    Ref<Rigidbody> sharkRigid;
    bool isLived = true;
    float forwardAccerelation = 0.0f;
    float turnAccerelation = 0.0f;
    float upDownAccerelation = 0.0f;
    float rollAccerelation = 0.0f;

    void onStart() override;
    void onPhysicsStep() override;

    void Move();
    void Hit();
    void Bite();
    void BiteRight();
    void BiteLeft();
    void BiteDown();
    void BiteUp();
    void TwistBiteRight();
    void TwistBiteLeft();
    void Death();
    void Rebirth();

    void operations(Operations& ops) override {
        TS_OP(ops, Move);
        TS_OP(ops, Hit);
        TS_OP(ops, Bite);
        TS_OP(ops, BiteRight);
        TS_OP(ops, BiteLeft);
        TS_OP(ops, BiteDown);
        TS_OP(ops, BiteUp);
        TS_OP(ops, TwistBiteRight);
        TS_OP(ops, TwistBiteLeft);
        TS_OP(ops, Death);
        TS_OP(ops, Rebirth);
    }

private:
    void fire(const char* trigger);
};

}  // namespace ts
