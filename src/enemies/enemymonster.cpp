/*
 * Hunts the bite point picked by the previous frame's flags: `onUpdate` measures it, tests the
 * health bar, closes in or resumes the path, then refreshes the flags for the next frame. At close
 * range it raises the animator's "attack" bool and does not call `ShootPlayer` itself. `isDead`
 * shuts off both branches, and `DeathWait` finishes the enemy.
 */
#include "enemies/enemymonster.h"

#include <string>

#include "enemies/EnemyBody.h"
#include "enemies/EnemyDeath.h"
#include "enemies/EnemyHealth.h"
#include "enemies/EnemyRobotScript.h"
#include "enemies/EnemyShot.h"
#include "level/GamePlayController.h"
#include "platform/core/World.h"
#include "platform/log/Log.h"
#include "platform/maths/Maths.h"
#include "platform/physics/Rigidbody.h"
#include "platform/settings/Settings.h"
#include "progress/ProgressKeys.h"

namespace ts {

void enemymonster::onStart() {
    GameObject& self = gameObject();
    mp = self.getComponent<MinimapMarker>();
    hm = self.getComponent<PathMover>();
    anim = self.getComponent<Animator>();
    if (isShark && SharkBiteRef) transform().lookAt(SharkBiteRef->transform().position());
    if (isRobot && RobotBiteRef) transform().lookAt(RobotBiteRef->transform().position());
    gpc = findWithTag("GameController");
}

void enemymonster::onUpdate() {
    Log::info("Robo dead === " + std::to_string(Settings::getInt(kRoboDead, 0)));

    // A missing point leaves the last `dist` and `target` in force; with both flags up, the
    // robot's point is measured last and wins.
    if (isShark) aimAt(SharkBiteRef);
    if (isRobot) aimAt(RobotBiteRef);

    // Comes before the movement, so a monster that dies this frame takes no further step.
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
        // Takes the target's height into account, so the monster also tilts up or down, where the
        // walking robot stays level.
        if (target) transform().lookAt(target->transform().position());
        // Not restarted: once run out, the attack is raised on every close-range frame.
        shootTime -= dt;
        if (shootTime <= 0.0f && anim) anim->setBool("attack", true);
    } else if (dist > kEngageDistance && !isDead) {
        // Undoes the close-range pause. The dead reach neither branch, so nothing here sets them
        // moving again.
        if (hm) hm->resume();
        if (anim) {
            anim->setEnabled(true);
            anim->setBool("swim", true);
        }
    }

    trackPlayerForm(PlayerRobot, PlayerShark, isShark, isRobot);
}

void enemymonster::onContactBegin(const Contact& contact) {
    // A hit works on the bar alone; `onUpdate` notices when it is empty.
    if (isPlayerShot(contact) && roboHealthbar) takePlayerShot(*roboHealthbar);
}

void enemymonster::ShootPlayer() {
    if (anim) anim->play("shoot");
    fireEnemyShot(Robobullet, RobobulletSpawn, speed);
    shootTime = 1.0f;
    Log::info("IN SHOOT PALYER");
}

void enemymonster::aimAt(const Ref<GameObject>& point) {
    if (!point) return;
    dist = distance(point->transform().position(), transform().position());
    target = point;
}

void enemymonster::die() {
    // Latched so that the kill is counted once, though the bar stays empty.
    isDead = true;
    if (anim) anim->setBool("death", true);
    // Only `fireEnemyShot` is given this speed; the body moves by `mspeed`.
    speed = 0.0f;
    countEnemyDeath(gameObject(), hm, mp, "SimpleEnemyShark", kSimpleEnemyShark);
    startSequence(DeathWait());
}

Sequence enemymonster::DeathWait() {
    co_await waitSeconds(kDeathDelay);
    endEnemyDeath(gameObject(), gpc);
}

}  // namespace ts
