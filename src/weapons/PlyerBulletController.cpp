/*
 * Turns a press of either fire button into the same shot routine, which differs only in the muzzle
 * it is handed. The car muzzle is settled once in onStart, so a later change of vehicle_no is not
 * picked up here.
 */
#include "weapons/PlyerBulletController.h"

#include "frontend/VehicleSelection.h"
#include "platform/core/World.h"
#include "platform/physics/Rigidbody.h"
#include "progress/ProgressKeys.h"

namespace ts {

void PlyerBulletController::onStart() {
    if (GameObject* cam = findWithTag("MainCamera")) mainCamAudio = cam->getComponent<AudioSource>();
    // A negative entry would wrap to a huge index, so the one bounds check below covers both ends.
    const auto entry = static_cast<std::size_t>(chooseVehicleEntry(VehicleSelection::vehicle_no));
    carbulletpos = entry < carspos.size() ? carspos[entry].get() : nullptr;
}

void PlyerBulletController::OnRoboFireDown() {
    fireFrom(RoboBulletPos.get());
}

void PlyerBulletController::OnCarFireDown() {
    fireFrom(carbulletpos.get());
}

void PlyerBulletController::fireFrom(GameObject* muzzle) {
    if (mainCamAudio) mainCamAudio->playOneShot(GSound);
    // The sound has already played, so without a muzzle or template the press is heard but spawns
    // nothing.
    if (!muzzle || !PBullet1) return;
    const Transform& from = muzzle->transform();
    GameObject* shot = spawn(*PBullet1, from.position(), from.rotation());
    if (!shot) return;
    if (auto* body = shot->getComponent<Rigidbody>())
        body->addForce(from.forward() * kPush, ForceMode::Acceleration);
}

}  // namespace ts
