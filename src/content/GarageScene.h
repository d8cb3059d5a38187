#pragma once
// The garage scene "Vehicle": the five vehicles on a display stand under an orbit camera, the
// garage's controls (arrows, buy, select, back, watch a video), the stat bars of the vehicle on
// show, the not-enough-credit notice and the garage's house-advert offers.
//
// Objects scenarios and tests reach:
//   Garage (VehicleSelection, GarageRewards), Stand/Car0..Car4, OrbitRig (LevelOrbitCamera)
//   Canvas/XPText, Canvas/Left, Canvas/Right, Canvas/LockedDialog (Price, BuyButton),
//   Canvas/SelectButton, Canvas/BackButton, Canvas/WatchVideoButton, Canvas/AdBonusButton,
//   Canvas/NotEnoughCash, Canvas/Stats (Name, Strength/Fill, Speed/Fill, Handling/Fill,
//   Acceleration/Fill), Canvas/StreakText, Canvas/Orbit/..., Canvas/OrbitArea
#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Ui.h"

namespace ts {

class World;
class VehicleSelection;
class LevelOrbitCamera;

inline constexpr const char* kGarageSceneName = "Vehicle";

void buildGarageScene(World& world);
void registerGarageScene(World& world);

// Shows the name and the four stat bars of the vehicle on show.
class GarageStatsView : public Behaviour {
    TS_COMPONENT(GarageStatsView)
public:
    Ref<VehicleSelection> garage;
    Ref<Text> name;
    Ref<Image> strength, speed, handling, acceleration;

    void onUpdate() override;
};

// The garage's rewards besides a watched video: a house advert seen through to its close pays
// 200 credit (onRewardedVideoAdShownEvent); videosForAllVehicles videos watched to the end in
// one visit unlock every vehicle (car_Rewawd). The advert button shows only while adverts are on.
class GarageRewards : public Behaviour {
    TS_COMPONENT(GarageRewards)
public:
    static constexpr int kVideosForAllVehicles = 10;

    Ref<VehicleSelection> garage;
    Ref<GameObject> adBonusButton;
    Ref<Text> streakText;
    std::string advertUnit;
    int videosForAllVehicles = kVideosForAllVehicles;
    int videosWatched = 0;

    void onEnable() override;
    void onUpdate() override;
    void onDisable() override;

    void WatchAdvert();
    void operations(Operations& ops) override { TS_OP(ops, WatchAdvert); }

private:
    void showStreak();
    struct Ids {
        int video = 0, advert = 0;
        Ids() = default;
        Ids(const Ids&) {}
        Ids& operator=(const Ids&) { return *this; }
    };
    Ids ids_;
};

// Turns the orbit camera by dragging over the stage and zooms it with the mouse wheel.
class OrbitPointerControl : public Behaviour {
    TS_COMPONENT(OrbitPointerControl)
public:
    static constexpr float kDegreesPerUnit = 0.25f;  // per canvas unit dragged
    static constexpr float kZoomPerNotch = 1.5f;

    Ref<LevelOrbitCamera> orbit;
    Ref<DragArea> area;

    void onUpdate() override;
};

}  // namespace ts
