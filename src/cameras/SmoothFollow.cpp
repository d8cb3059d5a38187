/*
 * Eases the object's own yaw and height toward the target's, then derives the position from the
 * eased yaw, so the object's transform is the only state carried between frames.
 */
#include "cameras/SmoothFollow.h"

#include "platform/core/World.h"
#include "platform/maths/Maths.h"

namespace ts {

void SmoothFollow::onLateUpdate() {
    GameObject* t = target.get();
    if (!t) return;
    const float dt = time::deltaTime();
    const Transform& tt = t->transform();
    Transform& me = transform();

    const float wantedYaw = tt.eulerAngles().y + yRotation;
    const float wantedHeight = tt.position().y + height;
    float currentYaw = me.eulerAngles().y;
    float currentHeight = me.position().y;

    // At 60 frames a second the default damping of 3 closes 3/60, or 5 %, of the yaw gap per
    // frame.
    currentYaw = lerpAngle(currentYaw, wantedYaw, rotationDamping * dt);
    currentHeight = lerp(currentHeight, wantedHeight, heightDamping * dt);

    const Quat currentRotation = eulerToQuat(Vec3(0.0f, currentYaw, 0.0f));
    Vec3 position = tt.position() - rotate(currentRotation, kForward) * distance;
    position.y = currentHeight;
    me.setPosition(position);
    me.lookAt(tt.position());
}

}  // namespace ts
