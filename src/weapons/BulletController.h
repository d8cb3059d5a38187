#pragma once
#include "platform/audio/Audio.h"
#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"

namespace ts {

// The robot's aimed arm weapon: a press plays "FireWeaponArmLeft" on `PlayerRobot`, spawns
// `bulletPrefab` at `RobobulletSpawn` with a fixed velocity, marks where the screen centre (give
// or take 10 pixels) meets the scene with `impactEffect`, and hides `RoboFireBtn` for 1 s of game
// time. Finds the sound source on the object tagged "MainCamera" on its first frame.
class BulletController : public Behaviour {
    TS_COMPONENT(BulletController)
public:
    static constexpr int kAimJitter = 10;       // pixels either side of the screen centre
    static constexpr float kImpactLift = 0.2f;  // keeps the effect out of the surface it marks
    static constexpr double kRefireDelay = 1.0;

    Ref<AudioSource> mainCamAudio;
    Ref<GameObject> impactEffect;
    AudioClipRef GSound;
    Ref<GameObject> RoboFireBtn;
    Ref<GameObject> bulletPrefab;
    Ref<GameObject> RobobulletSpawn;
    Ref<GameObject> PlayerRobot;
    float speed = 50.0f;
    bool isFire = false;

    void onStart() override;

    void RoboFireDown();
    void RoboFireUp();

    void operations(Operations& ops) override {
        TS_OP(ops, RoboFireDown);
        TS_OP(ops, RoboFireUp);
    }

private:
    void spawnProjectile();
    void markImpact();
    bool isOwnCollider(const struct RaycastHit& hit) const;
    Sequence Wait();
};

}  // namespace ts
