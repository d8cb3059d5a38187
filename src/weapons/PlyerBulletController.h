#pragma once
#include <vector>

#include "platform/audio/Audio.h"
#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"

namespace ts {

// Muzzle fire of car and robot: every press of a fire button spawns one `PBullet1` at the muzzle
// and pushes it once along the muzzle's forward axis; there is no rate limit. On the first frame
// it finds the sound source on the object tagged "MainCamera" and picks the car muzzle of the
// chosen vehicle.
class PlyerBulletController : public Behaviour {
    TS_COMPONENT(PlyerBulletController)
public:
    // Mass-free acceleration applied over the first physics step; 20 u/s at a 0.02 s step.
    static constexpr float kPush = 1000.0f;

    Ref<AudioSource> mainCamAudio;
    AudioClipRef GSound;
    std::vector<Ref<GameObject>> carspos;
    Ref<GameObject> carbulletpos;
    Ref<GameObject> RoboBulletPos;
    Ref<GameObject> PBullet1;

    void onStart() override;

    void OnRoboFireDown();
    void OnCarFireDown();

    void operations(Operations& ops) override {
        TS_OP(ops, OnRoboFireDown);
        TS_OP(ops, OnCarFireDown);
    }

private:
    void fireFrom(GameObject* muzzle);
};

}  // namespace ts
