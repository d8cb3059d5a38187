/*
 * Pushes the body down on each physics step; acceleration mode makes the pull independent of its
 * mass.
 */
#include "vehicle/UnderwaterWeight.h"

#include "platform/core/GameObject.h"
#include "platform/physics/Rigidbody.h"

namespace ts {

void UnderwaterWeight::onPhysicsStep() {
    if (Rigidbody* body = gameObject().getComponent<Rigidbody>())
        body->addForce(Vec3(0.0f, -sinkAcceleration, 0.0f), ForceMode::Acceleration);
}

}  // namespace ts
