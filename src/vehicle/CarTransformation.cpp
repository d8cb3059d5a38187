#include "vehicle/CarTransformation.h"

#include "cameras/VehicleCamera.h"
#include "hud/GamePlayUIController.h"
#include "platform/core/World.h"
#include "platform/maths/Maths.h"

namespace ts {

namespace {
void setActive(const Ref<GameObject>& obj, bool on) {
    if (obj) obj->setActive(on);
}
}  // namespace

void CarTransformation::onStart() {
    mc = findWithTag("MainCamera");
}

void CarTransformation::onLateUpdate() {
    // The HUD shows the set of the form it last knew, the one being left; its buttons would act
    // on a form that is not there (a second change begun from the model's old place).
    if (!carTransformation || !carTransformation->activeInHierarchy()) return;
    setActive(CarControls, false);
    setActive(RoboControls, false);
}

void CarTransformation::OnRoboClick() {
    GamePlayUIController::isCarSelected = false;
    setActive(CarControls, false);
    setActive(car, false);
    setActive(carTransformation, true);
    if (VehicleCamera* cam = vehicleCamera()) cam->target = camRef;
    if (carTransformation && car) carTransformation->transform().setPosition(car->transform().position());
    if (playerAnim) playerAnim->setBool("transformcheck", true);
    startSequence(Wait());
}

void CarTransformation::OnCarClick() {
    GamePlayUIController::isCarSelected = true;
    setActive(RoboControls, false);
    setActive(Robot, false);
    setActive(carTransformation, true);
    if (VehicleCamera* cam = vehicleCamera()) cam->target = camRef;
    if (carTransformation && Robot)
        carTransformation->transform().setPosition(Robot->transform().position() +
                                                   Vec3(0.0f, kModelRaise, 0.0f));
    if (playerAnim) playerAnim->setBool("transformcheck", false);
    startSequence(Wait2());
}

VehicleCamera* CarTransformation::vehicleCamera() const {
    return mc ? mc->getComponent<VehicleCamera>() : nullptr;
}

Sequence CarTransformation::Wait() {
    co_await waitSeconds(kToRobotSeconds);
    if (Robot && carTransformation) {
        // The robot always steps out facing the world's forward, whatever the car's heading.
        Robot->transform().setPositionAndRotation(carTransformation->transform().position(), kIdentity);
    }
    setActive(RoboControls, true);
    if (mccScript) mccScript->trackRobot(true);
    setActive(carTransformation, false);
    setActive(Robot, true);
    if (VehicleCamera* cam = vehicleCamera()) {
        cam->target = Robot;
        cam->distance = 9.09f;
        cam->Angle = 11.52f;
        cam->height = 4.8f;
    }
}

Sequence CarTransformation::Wait2() {
    if (VehicleCamera* cam = vehicleCamera()) {
        cam->distance = 9.09f;
        cam->Angle = 11.52f;
        cam->height = 2.8f;
    }
    co_await waitSeconds(kToCarSeconds);
    // The robot went inactive when the switch began, so this is where it stood then.
    if (car && Robot)
        car->transform().setPositionAndRotation(Robot->transform().position(), Robot->transform().rotation());
    setActive(CarControls, true);
    if (mccScript) mccScript->trackRobot(false);
    setActive(carTransformation, false);
    setActive(car, true);
    if (VehicleCamera* cam = vehicleCamera()) {
        cam->target = car;
        cam->distance = 7.5f;
        cam->Angle = 19.34f;
        cam->height = 1.0f;
    }
}

}  // namespace ts
