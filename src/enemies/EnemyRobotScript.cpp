/*
 * Each frame measures the distance to the player form picked by the previous frame's flags, tests
 * the health bar, then either closes in and shoots or hands movement back to the path. `aimAt`
 * leaves `dist` and `target` for the rest of the frame to work with. Death latches `isDead`, which
 * shuts off both branches while a sequence waits to finish the enemy.
 */
#include "enemies/EnemyRobotScript.h"

#include <string>

#include "enemies/EnemyBody.h"
#include "enemies/EnemyDeath.h"
#include "enemies/EnemyHealth.h"
#include "enemies/EnemyShot.h"
#include "level/GamePlayController.h"
#include "platform/core/World.h"
#include "platform/log/Log.h"
#include "platform/maths/Maths.h"
#include "platform/physics/Rigidbody.h"
#include "platform/settings/Settings.h"
#include "progress/ProgressKeys.h"

namespace ts {

namespace {
// A walker turns about its upright to face what it comes for: it keeps standing, never leaning
// down toward a target's feet or up toward a swimmer.
void turnToFace(Transform& self, const GameObject& target) {
    Vec3 at = target.transform().position();
    at.y = self.position().y;
    // Straight above or below the target, the levelled point falls on the walker itself and gives
    // no direction, so the old facing stays.
    if (distance(at, self.position()) > 1e-4f) self.lookAt(at);
}
}  // namespace

void EnemyRobotScript::onStart() {
    GameObject& self = gameObject();
    mp = self.getComponent<MinimapMarker>();
    hm = self.getComponent<PathMover>();
    anim = self.getComponent<Animator>();
    if (isShark && PlayerShark) turnToFace(transform(), *PlayerShark);
    if (isRobot && PlayerRobot) turnToFace(transform(), *PlayerRobot);
    gpc = findWithTag("GameController");
}

void EnemyRobotScript::onUpdate() {
    Log::info("Robo dead === " + std::to_string(Settings::getInt(kRoboDead, 0)));

    // With both flags up, the robot form is measured last and wins; a null form leaves the
    // previous `dist` and `target` standing.
    if (isShark) aimAt(PlayerShark);
    if (isRobot) aimAt(PlayerRobot);

    // Tested ahead of the movement, so the frame that kills already skips both branches below.
    if (roboHealthbar && roboHealthbar->fillAmount() <= 0.0f && !isDead) die();

    const float dt = time::deltaTime();
    if (dist <= kEngageDistance && !isDead) {
        // It closes in until it meets the body it comes for: it never walks into it.
        if (dist > kStopDistance) {
            const float step = target ? stepShortOfBody(gameObject(), *target, mspeed * dt) : mspeed * dt;
            transform().translate(Vec3(0.0f, 0.0f, step));
        }
        Log::info("Closed To player ");
        if (hm) hm->pause();
        if (target) turnToFace(transform(), *target);
        if (anim) anim->setEnabled(false);
        shootTime -= dt;
        if (shootTime <= 0.0f) ShootPlayer();
    } else if (dist > kEngageDistance && !isDead) {
        if (hm) hm->resume();
        if (anim) {
            anim->setEnabled(true);
            anim->play("walk");
        }
    }

    // Comes last: a change of form steers the aim from the next frame on.
    trackPlayerForm(PlayerRobot, PlayerShark, isShark, isRobot);
}

void EnemyRobotScript::onContactBegin(const Contact& contact) {
    if (isPlayerShot(contact) && roboHealthbar) takePlayerShot(*roboHealthbar);
}

void EnemyRobotScript::ShootPlayer() {
    if (anim) anim->play("shoot");
    fireEnemyShot(Robobullet, RobobulletSpawn, speed);
    // Refilled, not topped up, so overshoot is dropped: frames of 0.3 s give a shot every fourth
    // frame, 1.2 s apart.
    shootTime = 1.0f;
    Log::info("IN SHOOT PALYER");
}

void EnemyRobotScript::aimAt(const Ref<GameObject>& form) {
    if (!form) return;
    dist = distance(form->transform().position(), transform().position());
    target = form;
}

void EnemyRobotScript::die() {
    // `onUpdate` calls this only while the flag is down, so a bar that stays empty counts one
    // kill.
    isDead = true;
    if (anim) anim->play("death");
    // This is the speed of the shots; the walker's own is `mspeed`.
    speed = 0.0f;
    countEnemyDeath(gameObject(), hm, mp, "RoboticEnemyShark", kRoboticEnemyShark);
    startSequence(DeathWait());
}

Sequence EnemyRobotScript::DeathWait() {
    co_await waitSeconds(kDeathDelay);
    endEnemyDeath(gameObject(), gpc);
}

}  // namespace ts
