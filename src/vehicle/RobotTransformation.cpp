/*
 * Each switch runs in two halves: the click handler records the new form, brings in the
 * transformation model and hands over the joysticks, then Wait or Wait3 swaps the forms once the
 * delay has passed. Position and heading travel with the change through copyPose, from car to
 * model to robot one way and straight from robot to car the other. The public click handlers and
 * onUpdate share `check`, so touch turning goes to the new form from the moment of the press. The
 * camera is found in onStart, and before that framing has no effect.
 */
#include "vehicle/RobotTransformation.h"

#include "cameras/SmoothFollow.h"
#include "frontend/VehicleSelection.h"
#include "hud/GamePlayUIController.h"
#include "platform/animation/Animation.h"
#include "platform/core/World.h"
#include "platform/maths/Maths.h"
#include "platform/touch/TouchInput.h"
#include "progress/ProgressKeys.h"

namespace ts {

namespace {
void setActive(const Ref<GameObject>& obj, bool on) {
    if (obj) obj->setActive(on);
}
void copyPose(const Ref<GameObject>& to, const Ref<GameObject>& from) {
    if (to && from)
        to->transform().setPositionAndRotation(from->transform().position(), from->transform().rotation());
}
GameObject* childOf(const Ref<GameObject>& obj, std::size_t index) {
    return obj ? obj->child(index) : nullptr;
}
}  // namespace

void RobotTransformation::onStart() {
    mc = findWithTag("MainCamera");
    // A negative entry turns into a huge index in the cast, so the single bound check rejects it
    // too and `Car` keeps the value it had.
    const auto entry = static_cast<std::size_t>(chooseVehicleEntry(VehicleSelection::vehicle_no));
    if (entry < cars.size()) Car = cars[entry];
}

void RobotTransformation::onUpdate() {
    // Per frame, not per second: the touch turn keeps acting while game time stands still.
    GameObject* form = GamePlayUIController::check == 1 ? Robot.get() : Car.get();
    if (!form) return;
    // An axis value of 20 turns the form by 2 degrees in that frame.
    form->transform().rotate(kUp, TouchInput::getAxis("horizontalTouch") * kTouchTurn);
}

void RobotTransformation::OnRoboClick() {
    GamePlayUIController::check = 1;
    setActive(GamePanel, false);
    setActive(sharkControls, false);
    setActive(roboTransformation, true);
    frame(childOf(roboTransformation, 0), 3.04f, 0.18f);
    copyPose(roboTransformation, Car);
    if (Animator* anim = roboTransformation ? roboTransformation->getComponent<Animator>() : nullptr)
        anim->play("Forward");
    driveWithJoysticks(Robot.get());
    startSequence(Wait());
    // Counts the press rather than the finished change; switching back to the car adds nothing.
    addToSetting(kRoboTransform, 1);
}

void RobotTransformation::OncarClick() {
    GamePlayUIController::check = 2;
    setActive(GamePanel, false);
    setActive(RoboControls, true);
    setActive(Robot, false);
    setActive(roboTransformation, true);
    // Otherwise the model, and the camera with it, would sit where the last car-to-robot switch left it.
    copyPose(roboTransformation, Robot);
    frame(childOf(roboTransformation, 0), 6.0f, 3.5f);
    copyPose(Car, Robot);
    driveWithJoysticks(Car.get());
    startSequence(Wait3());
}

SmoothFollow* RobotTransformation::follow() const {
    return mc ? mc->getComponent<SmoothFollow>() : nullptr;
}

void RobotTransformation::frame(GameObject* lookPoint, float distance, float height) {
    SmoothFollow* f = follow();
    // With no camera or look point the whole framing is skipped, so distance and height never
    // change without their target.
    if (!f || !lookPoint) return;
    f->target = lookPoint;
    f->distance = distance;
    f->height = height;
}

void RobotTransformation::frame(GameObject* lookPoint) {
    SmoothFollow* f = follow();
    if (f && lookPoint) f->target = lookPoint;
}

void RobotTransformation::driveWithJoysticks(GameObject* form) {
    if (joystick1) {
        joystick1->setHorizontalTarget(form);
        joystick1->setVerticalTarget(form);
    }
    if (joystick2) joystick2->setVerticalTarget(form);
}

Sequence RobotTransformation::Wait() {
    co_await waitSeconds(kSwitchSeconds);
    // The robot takes the model's pose, which drops any touch turn it received while waiting out
    // of sight.
    copyPose(Robot, roboTransformation);
    setActive(CarControls, false);
    setActive(RoboControls, true);
    setActive(GamePanel, true);
    setActive(roboTransformation, false);
    setActive(Robot, true);
    setActive(Car, false);
    // Only the target moves here: the camera keeps the distance of 3.04 and height of 0.18 that
    // OnRoboClick gave it.
    frame(childOf(Robot, 0));
}

Sequence RobotTransformation::Wait3() {
    co_await waitSeconds(kSwitchSeconds);
    // Repeats the copy made at the press, because onUpdate may have turned the car during the
    // wait.
    copyPose(Car, Robot);
    setActive(CarControls, true);
    setActive(GamePanel, true);
    setActive(RoboControls, false);
    setActive(Robot, false);
    setActive(roboTransformation, false);
    setActive(Car, true);
    frame(childOf(Car, kCarLookPoint), 11.0f, 2.0f);
}

}  // namespace ts
