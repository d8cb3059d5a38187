#pragma once
// The vehicle garage on the scene "Vehicle": one of five vehicles on show at a time, arrows to
// step through them, a locked overlay with the price and a buy button for a vehicle not owned, a
// select button for an owned one, and the garage currency "XP" earned by watching rewarded
// videos. Selecting hands the vehicle number to the gameplay scene through vehicle_no and goes
// on to level selection; back returns to the start menu. Reads and writes "XP" and
// "unLockCar1".."unLockCar5", reads "TotalCash". No tags.
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Ui.h"

namespace ts {

class VehicleSelection : public Behaviour {
    TS_COMPONENT(VehicleSelection)
public:
    static constexpr double kSwitchDelay = 0.1;
    static constexpr double kNoticeSeconds = 3.0;
    static constexpr float kShowYaw = -140.0f;

    Ref<GameObject> left;
    Ref<GameObject> right;
    std::vector<Ref<GameObject>> cars;
    Ref<Text> XPText;
    Ref<GameObject> Lockeddialoge;
    Ref<GameObject> selectButton;
    int carNo = 0;
    static inline int vehicle_no = 0;  // 0..4
    std::vector<int> xps;
    Ref<Text> buyText;
    Ref<GameObject> notEnoughCash;

    void onCreate() override;
    void onEnable() override;
    void onDisable() override;

    void OnNextButton();
    void OnBackButton();
    void BuyButtonClicked();
    void SelectButton();
    void baCK();
    void UserOptToWatchAd();
    void onRewardedVideoAdShownEvent();
    void car_Rewawd();
    void CheckCar(int n);
    void RewardedVideoComplete();

    void operations(Operations& ops) override {
        TS_OP(ops, OnNextButton);
        TS_OP(ops, OnBackButton);
        TS_OP(ops, BuyButtonClicked);
        TS_OP(ops, SelectButton);
        TS_OP(ops, baCK);
        TS_OP(ops, UserOptToWatchAd);
        TS_OP(ops, onRewardedVideoAdShownEvent);
        TS_OP(ops, car_Rewawd);
        TS_OP(ops, CheckCar);
        TS_OP(ops, RewardedVideoComplete);
    }

private:
    Sequence ShowCar();
    Sequence NotEnoughCash();
    // A copy of the garage registers its own listener.
    struct ListenerId {
        int id = 0;
        ListenerId() = default;
        ListenerId(const ListenerId&) {}
        ListenerId& operator=(const ListenerId&) { return *this; }
    };
    ListenerId listener_;
};

}  // namespace ts
