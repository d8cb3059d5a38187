/*
 * Adds the same pitch and yaw each frame, never any roll.
 */
#include "vehicle/tyrerotate.h"

#include "platform/core/GameObject.h"

namespace ts {

void tyrerotate::onUpdate() {
    transform().rotate(Vec3(xRotation, yRotation, 0.0f));
}

}  // namespace ts
