/*
 * Follows the target with a damped yaw and a fixed pitch while the shared `Switch` is zero; after
 * that only the two keys are still handled. Rotation is settled first, because the position is
 * measured back along it from the pivot and shortened by the ray.
 */
#include "cameras/VehicleCameraNew.h"

#include <algorithm>

#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/maths/Maths.h"
#include "platform/physics/Physics.h"

namespace ts {

void VehicleCameraNew::onUpdate() {
    if (readKeys && Input::getKeyDown(Key::R)) reloadScene();
    if (readKeys && Input::getKeyDown(Key::C)) CameraSwitch();
    if (Switch != 0) return;

    GameObject* t = target.get();
    if (!t) return;
    const float dt = time::deltaTime();
    Transform& me = transform();
    const float goal = t->transform().eulerAngles().y + yRotation;
    const float yaw = smoothDampAngle(me.eulerAngles().y, goal, yVelocity, smooth, dt);
    me.setRotation(eulerToQuat(Vec3(Angle, yaw, 0.0f)));
    const Vec3 direction = rotate(me.rotation(), kBack);
    const Vec3 pivot = t->transform().position() + Vec3(0.0f, height, 0.0f);
    const float d = AdjustLineOfSight(pivot, direction);
    me.setPosition(pivot + direction * d);
}

void VehicleCameraNew::CameraSwitch() {
    ++Switch;
}

float VehicleCameraNew::AdjustLineOfSight(Vec3 start, Vec3 direction) const {
    RaycastHit hit;
    // With a distance of 5, scenery hit 2 units from the pivot brings the camera in to 2.
    if (lineOfSightMask != 0 && Physics::raycast(start, direction, hit, distance, lineOfSightMask))
        return std::min(hit.distance, distance);
    return distance;
}

}  // namespace ts
