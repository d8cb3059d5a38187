/*
 * Poses the camera in one of two modes picked by `Switch`: 0 follows the target from behind, and 1
 * up to the number of view points selects that entry of the list. Follow mode damps the yaw and
 * shortens the distance with a ray; view mode first carries the camera along with the view points'
 * holder and then closes the remaining gap. The keys and operations change the mode, and the pose
 * follows in onUpdate.
 */
#include "cameras/VehicleCamera.h"

#include <algorithm>
#include <charconv>

#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/log/Log.h"
#include "platform/maths/Maths.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/settings/Settings.h"
#include "progress/ProgressKeys.h"

namespace ts {

void VehicleCamera::onCreate() {
    vehicleNo = Settings::getInt(kVehicleNo);
}

void VehicleCamera::onStart() {
    vehicleNo = Settings::getInt(kVehicleNo);
    fillViewPoints();
}

void VehicleCamera::onUpdate() {
    if (readKeys && Input::getKeyDown(Key::R)) reloadScene();
    if (readKeys && Input::getKeyDown(Key::C)) {
        ++Switch;
        // With three view points the values run 1, 2, 3 and then back to 0, which is follow mode.
        if (Switch > static_cast<int>(cameraSwitchView.size())) Switch = 0;
    }

    const float dt = time::deltaTime();
    Transform& me = transform();

    if (Switch != 0) {
        // A jump can set a number outside the list; the camera then keeps its pose.
        if (Switch < 1 || Switch > static_cast<int>(cameraSwitchView.size())) return;
        GameObject* view = cameraSwitchView[Switch - 1].get();
        if (!view) return;
        // The ride comes first, so that the glide and the blend below start from the shifted pose.
        rideWith(view->parent());
        me.setPosition(moveTowards(me.position(), view->transform().position(), kViewMoveSpeed * dt));
        me.setRotation(lerpRotation(me.rotation(), view->transform().rotation(), rotationSmooth * dt));
        return;
    }

    // Forgetting the holder makes the next view mode begin from a fresh pose instead of replaying
    // all the movement since the last one.
    ridingOn_ = nullptr;
    GameObject* t = target.get();
    if (!t) return;
    const float yaw =
        smoothDampAngle(me.eulerAngles().y, t->transform().eulerAngles().y, yVelocity, smooth, dt);
    me.setRotation(eulerToQuat(Vec3(Angle, yaw, 0.0f)));
    // Taken after the new rotation is set, so the camera backs away along its own line of sight
    // and looks at the pivot.
    const Vec3 direction = rotate(me.rotation(), kBack);
    const Vec3 pivot = t->transform().position() + Vec3(0.0f, height, 0.0f);
    const float d = AdjustLineOfSight(pivot, direction);
    me.setPosition(pivot + direction * d);
}

void VehicleCamera::CameraSwitch() {
    ++Switch;
    if (Switch > static_cast<int>(cameraSwitchView.size())) Switch = 0;
    pickBlendRate(Switch);
}

void VehicleCamera::CameraSwitch(int swi) {
    Switch = swi;
    pickBlendRate(swi);
}

float VehicleCamera::AdjustLineOfSight(Vec3 start, Vec3 direction) const {
    RaycastHit hit;
    // A zero mask skips the ray, and the full distance is kept.
    if (lineOfSightMask != 0 && Physics::raycast(start, direction, hit, distance, lineOfSightMask))
        return std::min(hit.distance, distance);
    return distance;
}

void VehicleCamera::SetTarget() {
    vehicleNo = Settings::getInt(kVehicleNo);
    // Clearing first leaves the steps below nothing to act on; the camera stops following.
    target = nullptr;
    if (GameObject* t = target.get(); t && lvlNo != 2 && vehicleNo != 0) {
        if (auto* body = t->getComponent<Rigidbody>()) body->setKinematic(false);
    }
    fillViewPoints();
}

void VehicleCamera::cameraSwitchOp(const std::string& arg) {
    if (arg.empty()) {
        CameraSwitch();
        return;
    }
    int swi = 0;
    // An overflow shows in ec, and parsing stops at the first foreign character: "2x" yields 2 but
    // leaves end short of the text, so it is refused.
    auto [end, ec] = std::from_chars(arg.data(), arg.data() + arg.size(), swi);
    if (ec != std::errc() || end != arg.data() + arg.size()) {
        Log::error(gameObject().path() + ": CameraSwitch takes a view number, got \"" + arg + "\"");
        return;
    }
    CameraSwitch(swi);
}

void VehicleCamera::fillViewPoints() {
    GameObject* holder = target ? target->child(1) : nullptr;
    if (!holder) return;
    // The length of the list decides how many children are taken; it is not resized here.
    for (std::size_t k = 0; k < cameraSwitchView.size(); ++k) cameraSwitchView[k] = holder->child(k);
}

void VehicleCamera::rideWith(GameObject* holder) {
    // The view points go with the vehicle; the glide and the blend close the gap to the chosen
    // one as seen from the vehicle, so the camera first moves and turns as the holder did since
    // the last frame. A holder standing still leaves the glide as it is.
    Transform& me = transform();
    // With a new holder there is no earlier pose to compare with, so it is merely recorded below.
    if (holder && ridingOn_.get() == holder) {
        const Transform& h = holder->transform();
        // The new rotation times the inverse of the old one is the turn since the last frame. If
        // the holder turns by 90 degrees, a camera 2 units behind it is swung round to 2 units
        // behind the new heading.
        const Quat turned = h.rotation() * glm::inverse(holderTurn_);
        me.setPositionAndRotation(h.position() + rotate(turned, me.position() - holderAt_),
                                  glm::normalize(turned * me.rotation()));
    }
    ridingOn_ = holder;
    if (holder) {
        holderAt_ = holder->transform().position();
        holderTurn_ = holder->transform().rotation();
    }
}

void VehicleCamera::pickBlendRate(int view) {
    // Depends on vehicleNo, which therefore has to be read from the settings before a view is
    // picked.
    rotationSmooth = (vehicleNo == 0 && view == 2) ? kFastBlend : kNormalBlend;
}

}  // namespace ts
