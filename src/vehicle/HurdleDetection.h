#pragma once
#include <string>

#include "platform/audio/Audio.h"
#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Ui.h"

namespace ts {

// On every form of the player's vehicle: keeps the shared `health` on the HUD's health bar, takes
// 2 per damaging contact (at most once per one-second lock) with a crash sound per three contact
// points, and fails the level through the object tagged "GameController" when health runs out or
// the vehicle touches "Water". Contacts with "Street", "Grass", "digger" and "Traffic" are
// harmless; "Lights" are knocked loose; as "PlayerShark" it eats a "ScubaDiver". The camera on
// the object tagged "MainCamera" stops following on drowning.
class HurdleDetection : public Behaviour {
    TS_COMPONENT(HurdleDetection)
public:
    static constexpr int kContactDamage = 2;
    static constexpr double kLockSeconds = 1.0;
    static constexpr double kDrownSeconds = 0.1;
    static constexpr float kRefreshLift = 3.0f;
    static constexpr int kPointsPerCrashSound = 3;
    inline static const std::string kDrownMessage =
        "You're Drown!\n Start over by pressing the RESTART button";
    inline static const std::string kDamagedMessage =
        "Player's critically damaged!\n Start over by pressing the RESTART button";

    Ref<GameObject> gc;
    Ref<GameObject> mc;
    int maxHealth = 100;
    static inline int health = 100;  // one value for every form of the vehicle
    Ref<Image> healthBar;
    AudioClipRef crashS;
    bool once = false;

    void onStart() override;
    void onUpdate() override;
    void onContactBegin(const Contact& contact) override;
    void onTriggerEnter(const Collider& other) override;

    void Hit(int damage);
    void OnRefreshBtn();

    void operations(Operations& ops) override {
        TS_OP(ops, Hit);
        TS_OP(ops, OnRefreshBtn);
    }

private:
    void startDrowning();

    Sequence Wait2();
    Sequence WWait();
};

}  // namespace ts
