/*
 * Copies the camera's orientation on each update instead of aiming at its position, so the object
 * stays parallel to the view plane; without a camera nothing turns.
 */
#include "cameras/CameraFacingBillBoard.h"

#include "platform/core/World.h"
#include "platform/maths/Maths.h"

namespace ts {

void CameraFacingBillBoard::onStart() {
    GameObject* cam = findWithTag("MainCamera");
    main_Camera = cam ? cam->getComponent<Camera>() : nullptr;
}

void CameraFacingBillBoard::onUpdate() {
    if (!main_Camera) return;
    const Quat view = main_Camera->transform().rotation();
    Transform& me = transform();
    me.lookAt(me.position() + rotate(view, kForward), rotate(view, kUp));
}

}  // namespace ts
