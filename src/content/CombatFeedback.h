#pragma once
#include <vector>

#include "platform/audio/Audio.h"
#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Ui.h"

namespace ts {

class World;
struct GamePlayParts;

// What a player sees and hears of the fight beside what the scripts do, in the gameplay scene.
// Watches each enemy's health bar: a drop is a hit (sparks, a flash and a ping where the enemy
// is), an empty bar a kill (an explosion with debris, bubbles, silt and a boom). Watches the
// vehicle's shared health: a loss flashes the screen's edges red and shakes the drawn picture a
// little (the camera's transform stays as its scripts leave it) and, with a shark close by,
// sounds the bite. Sounds the transformation, keeps the engine hum on the car rising with its
// speed, and leaves a wake of bubbles behind the moving car.
class CombatFeedback : public Behaviour {
    TS_COMPONENT(CombatFeedback)
public:
    struct Watched {
        Ref<GameObject> enemy;
        Ref<Image> bar;
        bool shark = false;
        float last = -1.0f;
    };
    static constexpr float kFlashSeconds = 0.45f;
    static constexpr float kShakeSeconds = 0.3f;
    static constexpr float kShakeAmplitude = 0.12f;  // units at the start of a shake
    static constexpr float kWakeInterval =
        0.25f;  // each puff is a few draws; software rendering pays per draw
    static constexpr float kWakeSpeed = 1.5f;

    std::vector<Watched> enemies;
    Ref<GameObject> hitBurst, killBurst, wakeBurst;  // templates
    Ref<Image> damageFlash;
    Ref<GameObject> car, robot;
    Ref<AudioSource> speaker, engine;
    AudioClipRef hitSound, killSound, biteSound, transformSound, engineSound;

    void onStart() override;
    void onUpdate() override;
    void onLateUpdate() override;

    float flash() const { return flash_; }
    float shake() const { return shake_; }

private:
    void watchEnemies();
    void watchHealth();
    void watchForm();
    void driveEngine();

    int lastHealth_ = -1;
    int lastForm_ = -1;  // 0 car, 1 robot
    float flash_ = 0.0f;
    float shake_ = 0.0f;
    float wakeClock_ = 0.0f;
    double shakeTime_ = 0.0;
};

// Templates of the effects, the feedback object with its sounds and the red edge on the HUD,
// watching the enemies the level built.
CombatFeedback* buildCombatFeedback(World& w, const GamePlayParts& parts,
                                    const std::vector<GameObject*>& enemies);

}  // namespace ts
