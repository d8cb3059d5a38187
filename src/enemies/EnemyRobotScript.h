#pragma once
#include "platform/animation/Animation.h"
#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/minimap/Minimap.h"
#include "platform/pathmover/PathMover.h"
#include "platform/ui/Ui.h"

namespace ts {

// Enemy robot: walks its path until the player's current form comes within 20 units, then
// closes in, faces it and fires `Robobullet` once a second. Player shots (tag "PlayerBullet")
// drain its health bar by 0.1; an empty bar kills it, counts the kill in `enemyDead` and in the
// stored "RoboticEnemyShark" tally when tagged so, and asks the object tagged "GameController"
// for the win two seconds later.
class EnemyRobotScript : public Behaviour {
    TS_COMPONENT(EnemyRobotScript)
public:
    static constexpr float kEngageDistance = 20.0f;
    static constexpr float kStopDistance = 0.4f;
    static constexpr double kDeathDelay = 2.0;

    Ref<GameObject> gpc;
    Ref<MinimapMarker> mp;
    static inline int enemyDead = 0;  // kills in the current level, by every enemy kind
    Ref<GameObject> PlayerShark;
    Ref<GameObject> PlayerRobot;
    Ref<GameObject> SharkBiteRef;
    Ref<GameObject> RobotBiteRef;
    bool isShark = false;
    bool isRobot = false;
    float shootTime = 1.0f;
    float speed = 0.0f;
    Ref<Image> roboHealthbar;
    Ref<PathMover> hm;
    Ref<Animator> anim;
    bool isDead = false;
    float dist = 0.0f;
    Ref<GameObject> Robobullet;
    Ref<GameObject> RobobulletSpawn;
    Ref<GameObject> target;
    float mspeed = 2.0f;

    void onStart() override;
    void onUpdate() override;
    void onContactBegin(const Contact& contact) override;

    void ShootPlayer();

    void operations(Operations& ops) override { TS_OP(ops, ShootPlayer); }

private:
    void aimAt(const Ref<GameObject>& form);
    void die();

    Sequence DeathWait();
};

}  // namespace ts
