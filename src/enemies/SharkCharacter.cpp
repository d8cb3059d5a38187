/*
 * Turns drive values set from outside into forces on the rigid body and parameters on the
 * animator, and sends named triggers to that same animator. `onStart` looks up both components; if
 * one is absent, its share of the work is skipped. `isLived` gates `Move` and is switched by
 * `Death` and `Rebirth`.
 */
#include "enemies/SharkCharacter.h"

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"

namespace ts {

void SharkCharacter::onStart() {
    sharkAnimator = gameObject().getComponent<Animator>();
    sharkRigid = gameObject().getComponent<Rigidbody>();
}

void SharkCharacter::onPhysicsStep() {
    Move();
}

void SharkCharacter::Move() {
    // Once dead, the animator keeps the last drive values it was given.
    if (!isLived) return;
    if (Rigidbody* body = sharkRigid.get()) {
        const Transform& t = transform();
        // A drive of 2 gives 2 * 6000 = 12000 along the shark's forward axis.
        body->addForce(t.forward() * forwardAccerelation * kForwardForce, ForceMode::Force);
        // Negated because the chase gives a positive drive for prey above.
        body->addTorque(-t.right() * upDownAccerelation * kPitchTorque, ForceMode::Force);
        body->addTorque(t.up() * turnAccerelation * kYawTorque, ForceMode::Force);
        body->addTorque(t.forward() * rollAccerelation * kRollTorque, ForceMode::Force);
    }
    if (Animator* a = sharkAnimator.get()) {
        a->setFloat("Forward", forwardAccerelation);
        a->setFloat("Turn", turnAccerelation);
        a->setFloat("UpDown", upDownAccerelation);
        a->setFloat("Roll", rollAccerelation);
    }
}

void SharkCharacter::Hit() {
    fire("Hit");
}
void SharkCharacter::Bite() {
    fire("Bite");
}
void SharkCharacter::BiteRight() {
    fire("BiteRight");
}
void SharkCharacter::BiteLeft() {
    fire("BiteLeft");
}
void SharkCharacter::BiteDown() {
    fire("BiteDown");
}
void SharkCharacter::BiteUp() {
    fire("BiteUp");
}
void SharkCharacter::TwistBiteRight() {
    fire("TwistBiteRight");
}
void SharkCharacter::TwistBiteLeft() {
    fire("TwistBiteLeft");
}

void SharkCharacter::Death() {
    // A repeated call is ignored, so the trigger fires once per life.
    if (!isLived) return;
    fire("Death");
    isLived = false;
}

void SharkCharacter::Rebirth() {
    if (isLived) return;
    fire("Rebirth");
    isLived = true;
}

void SharkCharacter::fire(const char* trigger) {
    if (Animator* a = sharkAnimator.get()) a->setTrigger(trigger);
}

}  // namespace ts
