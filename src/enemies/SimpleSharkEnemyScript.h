#pragma once
#include <vector>

#include "platform/animation/Animation.h"
#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/minimap/Minimap.h"
#include "platform/pathmover/PathMover.h"
#include "platform/ui/Ui.h"

namespace ts {

// Enemy shark: follows its path until the bite point on the player's current form comes within
// 100 units, then swims at it and bites; a bite timer later sends it back to `endMarker`, from
// the car as from the robot, where it holds two seconds before coming on again. Player shots (tag
// "PlayerBullet") drain its health bar by 0.1; an empty bar kills it, counts the kill in
// `EnemyRobotScript::enemyDead` and in the stored "sharkenemy" tally when tagged so, and asks the
// object tagged "GameController" for the win two seconds later.
class SimpleSharkEnemyScript : public Behaviour {
    TS_COMPONENT(SimpleSharkEnemyScript)
public:
    static constexpr float kSightDistance = 100.0f;
    static constexpr float kBiteDistance = 2.5f;
    static constexpr float kPathDistance = 20.0f;
    static constexpr float kArrivedDistance = 3.0f;
    static constexpr double kDeathDelay = 2.0;
    static constexpr double kBiteDelay = 10.0;
    static constexpr double kHoldDelay = 2.0;

    Ref<GameObject> gpc;
    Ref<MinimapMarker> mp;
    Ref<GameObject> PlayerShark;
    Ref<GameObject> PlayerRobot;
    Ref<GameObject> CarBiteRef;
    Ref<GameObject> RobotBiteRef;
    std::vector<Ref<GameObject>> carbite;  // one per vehicle number
    bool isShark = false;
    bool isRobot = false;
    float shootTime = 1.0f;
    Ref<Image> roboHealthbar;
    Ref<PathMover> hm;
    Ref<Animator> anim;
    bool isDead = false;
    float dist = 0.0f;
    Ref<GameObject> target;
    float mspeed = 7.0f;
    Ref<GameObject> endMarker;
    bool attack = false;
    bool translateCheck = true;

    void onStart() override;
    void onUpdate() override;
    void onContactBegin(const Contact& contact) override;

private:
    void aimAt(const Ref<GameObject>& point);
    void retreatStep();
    void die();

    Sequence DeathWait();
    Sequence BiteTimer();
    Sequence HoldWait();
};

}  // namespace ts
