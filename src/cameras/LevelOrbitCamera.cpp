/*
 * Orbits a camera around a target by keeping wanted values apart from current ones. Held keys and
 * the Rotate, Zoom and Reset methods change only the wanted values; UpdateViewerCamera eases the
 * current ones toward them and writes them to the rig. Yaw turns the target pivot, pitch the
 * height pivot, and distance places the camera along the height pivot's z axis, so both pivots are
 * turned before the camera is placed.
 */
#include "cameras/LevelOrbitCamera.h"

#include <algorithm>

#include "platform/core/World.h"
#include "platform/maths/Maths.h"

namespace ts {

void LevelOrbitCamera::onStart() {
    myTransform = &gameObject();
}

void LevelOrbitCamera::onUpdate() {
    UpdateViewerCamera();
}

// The current values are left alone, so the view glides to the defaults instead of jumping.
void LevelOrbitCamera::ResetViewCameraToDefaults() {
    DesiredCameraTargetRotationY = 45.0f;
    DesiredCameraRotationX = -45.0f;
    DesiredCameraZoomDistance = 16.0f;
}

// kButtonStep stands where held keys use the frame time, so one call turns as far as holding the
// key for that many seconds. Yaw is neither limited nor wrapped at 360.
void LevelOrbitCamera::RotateCameraCounterClockwise() {
    DesiredCameraTargetRotationY += ViewCameraRotationYSpeed * kButtonStep;
}

void LevelOrbitCamera::RotateCameraClockwise() {
    DesiredCameraTargetRotationY -= ViewCameraRotationYSpeed * kButtonStep;
}

// Looking from higher up means a more negative pitch, so this direction needs only the lower limit
// and RotateCameraDown only the upper one.
void LevelOrbitCamera::RotateCameraUp() {
    DesiredCameraRotationX =
        std::max(DesiredCameraRotationX - ViewCameraRotationXSpeed * kButtonStep, -kPitchLimit);
}

void LevelOrbitCamera::RotateCameraDown() {
    DesiredCameraRotationX =
        std::min(DesiredCameraRotationX + ViewCameraRotationXSpeed * kButtonStep, kPitchLimit);
}

void LevelOrbitCamera::ZoomCameraIn() {
    DesiredCameraZoomDistance =
        std::max(DesiredCameraZoomDistance - ViewCameraZoomMAX * kButtonStep, ViewCameraZoomMIN);
}

void LevelOrbitCamera::ZoomCameraOut() {
    DesiredCameraZoomDistance =
        std::min(DesiredCameraZoomDistance + ViewCameraZoomMAX * kButtonStep, ViewCameraZoomMAX);
}

void LevelOrbitCamera::UpdateViewerCamera() {
    const float t = time::deltaTime();

    if (Input::getKey(RotateLeftKeyCode)) DesiredCameraTargetRotationY += ViewCameraRotationYSpeed * t;
    if (Input::getKey(RotateRightKeyCode)) DesiredCameraTargetRotationY -= ViewCameraRotationYSpeed * t;
    if (Input::getKey(RotateUpKeyCode))
        DesiredCameraRotationX =
            std::max(DesiredCameraRotationX - ViewCameraRotationXSpeed * t, -kPitchLimit);
    if (Input::getKey(RotateDownKeyCode))
        DesiredCameraRotationX = std::min(DesiredCameraRotationX + ViewCameraRotationXSpeed * t, kPitchLimit);
    if (Input::getKey(ZoomInKeyCode))
        DesiredCameraZoomDistance =
            std::max(DesiredCameraZoomDistance - ViewCameraZoomSpeed * t, ViewCameraZoomMIN);
    if (Input::getKey(ZoomOutKeyCode))
        DesiredCameraZoomDistance =
            std::min(DesiredCameraZoomDistance + ViewCameraZoomSpeed * t, ViewCameraZoomMAX);

    // Yaw eases as a plain number: a reset after many turns swings back the long way.
    ViewCameraTargetRotationY = lerp(ViewCameraTargetRotationY, DesiredCameraTargetRotationY, t);
    // The frame time is the fraction of the gap closed: at 0.02 s a pitch gap of 10 degrees
    // shrinks by 0.2. Distance eases at half that rate.
    ViewCameraRotationX = lerp(ViewCameraRotationX, DesiredCameraRotationX, t);
    ViewCameraZoomDistance = lerp(ViewCameraZoomDistance, DesiredCameraZoomDistance, t * 0.5f);

    if (ViewCameraTargetTransform)
        ViewCameraTargetTransform->transform().setRotation(
            eulerToQuat(Vec3(0.0f, ViewCameraTargetRotationY, 0.0f)));
    // Pitch is a local rotation, so a height pivot parented under the target pivot keeps the yaw
    // set just above.
    if (ViewCameraHeightTransform)
        ViewCameraHeightTransform->transform().setLocalRotation(
            eulerToQuat(Vec3(ViewCameraRotationX, 0.0f, 0.0f)));
    if (ViewCameraTransform) {
        Transform& cam = ViewCameraTransform->transform();
        const Vec3 offset(0.0f, 0.0f, ViewCameraZoomDistance);
        if (ViewCameraHeightTransform) {
            cam.setPosition(ViewCameraHeightTransform->transform().transformPoint(offset));
        } else {
            cam.setLocalPosition(offset);
        }
        // Aiming comes after the move because the direction depends on the camera's new position.
        if (ViewCameraTargetTransform) cam.lookAt(ViewCameraTargetTransform->transform().position());
    }

    if (LockToTargetTransform && TargetTransform && myTransform) {
        Transform& root = myTransform->transform();
        // Closes a share of the gap: with TrackingSpeed 2 and a 0.02 s frame, the root moves 4
        // percent of the way.
        root.setPosition(lerp(root.position(), TargetTransform->transform().position(), TrackingSpeed * t));
    }
}

}  // namespace ts
