/*
 * Contacts and triggers lead to two ways of failing the level. Harmful contacts lower the static
 * `health` through Hit, which fails the level at once when nothing is left, while water goes
 * through startDrowning and a short wait in Wait2. The `once` flag spaces out contact damage:
 * onContactBegin sets it and WWait clears it after the delay. The drowning path relies on the
 * controller and camera that onStart found, and without them it does nothing to either.
 */
#include "vehicle/HurdleDetection.h"

#include "cameras/SmoothFollow.h"
#include "cameras/VehicleCamera.h"
#include "cameras/VehicleCameraNew.h"
#include "level/GamePlayController.h"
#include "platform/core/World.h"
#include "platform/maths/Maths.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "progress/ProgressKeys.h"

namespace ts {

namespace {

bool isHarmless(const GameObject& o) {
    return o.compareTag("Street") || o.compareTag("Grass") || o.compareTag("digger") ||
           o.compareTag("Traffic");
}

GamePlayController* levelControllerOf(GameObject* o) {
    return o ? o->getComponent<GamePlayController>() : nullptr;
}

}  // namespace

void HurdleDetection::onStart() {
    gc = findWithTag("GameController");
    mc = findWithTag("MainCamera");
}

void HurdleDetection::onUpdate() {
    // The casts keep the division fractional: 98 of 100 fills 0.98, where integer division would
    // give 0.
    if (Image* bar = healthBar.get())
        bar->setFillAmount(static_cast<float>(health) / static_cast<float>(maxHealth));
}

void HurdleDetection::onContactBegin(const Contact& contact) {
    // Prefers the object that carries the body, so a hit on a child collider is judged by the tag
    // of the whole.
    GameObject* other = contact.bodyObject ? contact.bodyObject : contact.colliderObject;
    if (!other) return;

    if (other->compareTag("Lights")) {
        Rigidbody* body = contact.rigidbody ? contact.rigidbody : other->getComponent<Rigidbody>();
        if (body) body->setKinematic(false);
    }

    if (!isHarmless(*other)) {
        Rigidbody* own = gameObject().getComponentInParent<Rigidbody>();
        // A contact without a body never counts as the vehicle's own, even when no parent body is
        // found, so it still sounds.
        const bool ownBody = contact.rigidbody && contact.rigidbody == own;
        if (!ownBody) {
            AudioSource* source = gameObject().getComponent<AudioSource>();
            // Indices 0, 3 and 6 sound, so seven points give three plays and a single point still
            // gives one.
            for (std::size_t i = 0; i < contact.points.size(); ++i)
                if (i % kPointsPerCrashSound == 0 && source) source->playOneShot(crashS);
        }
        if (!once) {
            Hit(kContactDamage);
            // Hit clears `once`, so the lock has to be set after the call or it would not hold.
            once = true;
        }
        // Every damaging contact times its own lock; the first to end clears it.
        startSequence(WWait());
    }

    // Tests the collider's own object, not `other`, so only the part touched is switched off.
    if (contact.colliderObject && contact.colliderObject->compareTag("ScubaDiver") &&
        gameObject().name() == "PlayerShark")
        contact.colliderObject->setActive(false);

    if (other->compareTag("Water")) startDrowning();
}

void HurdleDetection::onTriggerEnter(const Collider& other) {
    if (other.owner() && other.owner()->compareTag("Water")) startDrowning();
}

void HurdleDetection::Hit(int damage) {
    health = saturatingSub(health, damage);
    once = false;
    if (health > 0) return;
    if (GamePlayController* level = levelControllerOf(findWithTag("GameController")))
        level->Failed(kDamagedMessage);
    addToSetting(kGetKilled, 1);
}

void HurdleDetection::OnRefreshBtn() {
    Transform& t = transform();
    t.setPosition(t.position() + Vec3(0.0f, kRefreshLift, 0.0f));
}

void HurdleDetection::startDrowning() {
    // The camera stops where the vehicle went under, whichever rig follows it: the vehicle camera,
    // or the follow or chase camera on levels without one.
    if (GameObject* camera = mc.get()) {
        if (auto* vehicle = camera->getComponent<VehicleCamera>()) vehicle->setEnabled(false);
        if (auto* follow = camera->getComponent<SmoothFollow>()) follow->setEnabled(false);
        if (auto* chase = camera->getComponent<VehicleCameraNew>()) chase->setEnabled(false);
    }
    startSequence(Wait2());
}

Sequence HurdleDetection::Wait2() {
    co_await waitSeconds(kDrownSeconds);
    if (GamePlayController* level = levelControllerOf(gc.get())) {
        level->CallFail();
        level->Failed(kDrownMessage);
    }
}

Sequence HurdleDetection::WWait() {
    co_await waitSeconds(kLockSeconds);
    once = false;
}

}  // namespace ts
