/*
 * Hunting and retreating hang on one flag, `attack`. A bite starts `BiteTimer`, which lowers the
 * flag, waits ten seconds and raises it; while it is up, `onUpdate` runs `retreatStep` and returns
 * before the hunting code. Arrival lowers it again, and `HoldWait` withholds forward swimming for
 * two seconds. `aimAt` refreshes `target` and `dist` ahead of both paths.
 */
#include "enemies/SimpleSharkEnemyScript.h"

#include "enemies/EnemyDeath.h"
#include "enemies/EnemyHealth.h"
#include "enemies/EnemyRobotScript.h"
#include "frontend/VehicleSelection.h"
#include "level/GamePlayController.h"
#include "platform/core/World.h"
#include "platform/maths/Maths.h"
#include "progress/ProgressKeys.h"

namespace ts {

void SimpleSharkEnemyScript::onStart() {
    isRobot = true;
    attack = false;
    GameObject& self = gameObject();
    mp = self.getComponent<MinimapMarker>();
    hm = self.getComponent<PathMover>();
    anim = self.getComponent<Animator>();
    // A number past the end of the list falls back to the first entry, and a negative one would
    // too, since the cast makes it huge. An empty list leaves `CarBiteRef` as it was.
    const auto entry = static_cast<std::size_t>(chooseVehicleEntry(VehicleSelection::vehicle_no));
    if (entry < carbite.size())
        CarBiteRef = carbite[entry];
    else if (!carbite.empty())
        CarBiteRef = carbite[0];
    if (isShark && CarBiteRef) transform().lookAt(CarBiteRef->transform().position());
    // Runs second, so with both points set the robot's decides the first facing.
    if (RobotBiteRef) transform().lookAt(RobotBiteRef->transform().position());
    gpc = findWithTag("GameController");
}

void SimpleSharkEnemyScript::onUpdate() {
    // `isRobot` can stay set while the shark form is in play, so `isShark` has to be tested first.
    if (isShark) {
        aimAt(CarBiteRef);
    } else if (isRobot) {
        aimAt(RobotBiteRef);
    }
    // After a bite the shark breaks off to its retreat point from the car as from the robot: were
    // it to stay at the car's bite point once the bite timer fires, it would hang there, still,
    // for the rest of the level.
    if ((isShark || isRobot) && attack) retreatStep();

    if (roboHealthbar && roboHealthbar->fillAmount() <= 0.0f && !isDead) die();

    if (attack) return;
    // The negated test also treats a distance that is not a number as out of sight.
    if (!(dist <= kSightDistance) || isDead) return;

    const float dt = time::deltaTime();
    if (dist <= kBiteDistance) {
        if (anim) anim->play("AttackUp");
        attack = true;
        startSequence(BiteTimer());
        if (hm) {
            hm->pause();
            hm->stop();
        }
    } else {
        if (anim) anim->play("Swim");
        if (translateCheck) transform().translate(Vec3(0.0f, 0.0f, mspeed * dt));
    }
    if (hm) hm->pause();
    if (!attack && target) transform().lookAt(target->transform().position());

    shootTime -= dt;
    // `shootTime` starts at 1 and is not refilled here. During that first second of hunting, at 20
    // units or more, the pause above is undone and the path goes on; afterwards the pause stands.
    if (shootTime > 0.0f && dist >= kPathDistance && !isDead) {
        if (hm) hm->resume();
        if (anim) {
            anim->setEnabled(true);
            anim->play("Swim");
        }
        attack = false;
    }

    if (PlayerRobot && PlayerRobot->activeInHierarchy()) {
        isShark = false;
        isRobot = true;
    }
    if (PlayerShark && PlayerShark->activeInHierarchy()) isShark = true;
}

void SimpleSharkEnemyScript::onContactBegin(const Contact& contact) {
    if (isPlayerShot(contact) && roboHealthbar) takePlayerShot(*roboHealthbar);
}

void SimpleSharkEnemyScript::aimAt(const Ref<GameObject>& point) {
    if (!point) return;
    target = point;
    dist = distance(point->transform().position(), transform().position());
}

void SimpleSharkEnemyScript::retreatStep() {
    if (!endMarker) return;
    if (anim) anim->play("Swim");
    Transform& t = transform();
    const float dt = time::deltaTime();
    const Vec3 goal = endMarker->transform().position();
    const Vec3 away = goal - t.position();
    if (sqrMagnitude(away) > 1e-12f) t.setRotation(slerp(t.rotation(), lookRotation(away), 3.0f * dt));
    // Each frame covers dt / 3 of what is left, so the shark slows as it nears: 30 units away, a
    // 0.02 s frame moves it 0.2. It would only creep up on the marker, hence the arrival radius.
    t.setPosition(lerp(t.position(), goal, dt / 3.0f));
    if (distance(t.position(), goal) < kArrivedDistance) {
        isRobot = true;
        // Lowered before `onUpdate` tests the flag, so the hunting code runs again in this same
        // frame.
        attack = false;
        startSequence(HoldWait());
    }
}

void SimpleSharkEnemyScript::die() {
    isDead = true;
    if (anim) anim->play("death");
    countEnemyDeath(gameObject(), hm, mp, "sharkenemy", kSharkEnemy);
    startSequence(DeathWait());
}

Sequence SimpleSharkEnemyScript::DeathWait() {
    co_await waitSeconds(kDeathDelay);
    endEnemyDeath(gameObject(), gpc);
}

Sequence SimpleSharkEnemyScript::BiteTimer() {
    attack = false;
    co_await waitSeconds(kBiteDelay);
    attack = true;
}

Sequence SimpleSharkEnemyScript::HoldWait() {
    // Only the forward step reads this flag: a holding shark still turns to its target and can
    // bite.
    translateCheck = false;
    co_await waitSeconds(kHoldDelay);
    translateCheck = true;
}

}  // namespace ts
