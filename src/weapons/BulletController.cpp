#include "weapons/BulletController.h"

#include <vector>

#include "platform/animation/Animation.h"
#include "platform/core/World.h"
#include "platform/maths/Random.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/render/Screen.h"

namespace ts {

void BulletController::onStart() {
    if (GameObject* cam = findWithTag("MainCamera")) mainCamAudio = cam->getComponent<AudioSource>();
}

void BulletController::RoboFireDown() {
    if (isFire) return;
    isFire = true;
    if (mainCamAudio) mainCamAudio->playOneShot(GSound);
    if (PlayerRobot) {
        if (auto* clips = PlayerRobot->getComponent<ClipPlayer>()) clips->play("FireWeaponArmLeft");
    }
    spawnProjectile();
    if (RoboFireBtn) RoboFireBtn->setActive(false);
    markImpact();
    startSequence(Wait());
}

void BulletController::RoboFireUp() {
    isFire = false;
}

void BulletController::spawnProjectile() {
    if (!bulletPrefab || !RobobulletSpawn) return;
    const Transform& from = RobobulletSpawn->transform();
    GameObject* shot = spawn(*bulletPrefab, from.position(), from.rotation());
    if (!shot) return;
    if (auto* body = shot->getComponent<Rigidbody>()) body->setVelocity(shot->transform().forward() * speed);
}

void BulletController::markImpact() {
    // Both draws happen even without a camera, so the random stream does not depend on the scene.
    Random& random = Random::global();
    const int a = random.range(-kAimJitter, kAimJitter);
    const int b = random.range(-kAimJitter, kAimJitter);
    const Camera* cam = Camera::main();
    if (!cam) return;
    const Vec2 aim(static_cast<float>(Screen::width() / 2 + a), static_cast<float>(Screen::height() / 2 + b));
    std::vector<RaycastHit> hits = Physics::raycastAll(cam->screenPointToRay(aim));
    // The camera frames the robot, so the ray passes through it first: the mark belongs on what
    // the robot aims at, never on the robot itself.
    std::erase_if(hits, [this](const RaycastHit& h) { return isOwnCollider(h); });
    // First as the query lists the hits, which need not be the nearest.
    if (hits.empty() || !impactEffect) return;
    spawn(*impactEffect, hits.front().point + hits.front().normal * kImpactLift,
          Quat(1.0f, 0.0f, 0.0f, 0.0f));
}

bool BulletController::isOwnCollider(const RaycastHit& hit) const {
    const GameObject* robot = PlayerRobot.get();
    if (!robot) return false;
    for (const GameObject* o = hit.gameObject; o; o = o->parent())
        if (o == robot) return true;
    return hit.rigidbody && &hit.rigidbody->gameObject() == robot;
}

Sequence BulletController::Wait() {
    co_await waitSeconds(kRefireDelay);
    if (RoboFireBtn) RoboFireBtn->setActive(true);
    isFire = false;
}

}  // namespace ts
