#pragma once
// Templates of what the weapons spawn: the player projectile, its sparks, the aim impact mark,
// the muzzle flash light and the laser beam. Each builder adds one template to the world's scene
// and returns it; scenes hand them to the fire controls.
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"

namespace ts {

class World;

// Spawns its templates where its object comes to life, left behind as the object moves on: the
// flash at the muzzle a shot leaves.
class MuzzleEffects : public Behaviour {
    TS_COMPONENT(MuzzleEffects)
public:
    std::vector<Ref<GameObject>> effects;

    void onCreate() override;
};

inline constexpr const char* kPlayerBulletTag = "PlayerBullet";
// Procedural textures the laser beam's material names.
inline constexpr const char* kLaserBeamTexture = "laser_beam";
inline constexpr const char* kLaserNoiseTexture = "laser_noise";

// A tiny glowing bead left at a contact point; gone after 0.3 s of game time.
GameObject* createSparkTemplate(World& world);

// A glowing burst marking where the robot's aim ray met the scene; gone after 0.5 s of game time.
GameObject* createImpactEffectTemplate(World& world);

// The player's projectile: tagged "PlayerBullet", a small sphere collider, a body without
// gravity, a glowing bead mesh and DestroyBullet leaving `spark` (none when null) where it hits;
// a copy of `flash` (none when null) lights up where it was fired.
GameObject* createPlayerBulletTemplate(World& world, GameObject* spark, GameObject* flash = nullptr);

// The robot arm's shot: the player's projectile trailing a laser beam of its own.
inline constexpr float kLaserBoltLength = 2.5f;
GameObject* createLaserBoltTemplate(World& world, GameObject* spark, GameObject* flash);

// A warm point light that MuzzleFlash fades out from `intensity`; the object goes once the light
// is out.
GameObject* createMuzzleFlashTemplate(World& world, float intensity = 1.0f);

// A beam `length` long along its +Z axis from its origin, with scrolling main and "_NoiseTex"
// textures driven by RMlaser.
GameObject* createLaserBeamTemplate(World& world, float length = 20.0f);

}  // namespace ts
