#pragma once
// Placement components of the advertising service: attached to screen objects, they act when
// their object is enabled or disabled. The scene sets their unit, position and size from the
// advertising configuration.
#include <string>

#include "platform/adservice/AdService.h"
#include "platform/core/Behaviour.h"

namespace ts {

// Loads and shows its banner when enabled (showOnEnable), hides it when disabled (hideOnDisable).
class BannerPlacement : public Behaviour {
    TS_COMPONENT(BannerPlacement)
public:
    BannerSlot slot = BannerSlot::Standard;
    std::string unit;
    AdPosition position = AdPosition::Top;
    AdSize size{300, 40};
    bool showOnEnable = true;
    bool hideOnDisable = true;

    void onEnable() override;
    void onDisable() override;
};

// When enabled: loads an interstitial of `unit` and shows it as soon as it has loaded, if its
// object is still enabled then and within kGiveUpSeconds (real time); otherwise shows nothing.
// The preloaded kind is the same component with the end-of-gameplay unit.
class InterstitialPlacement : public Behaviour {
    TS_COMPONENT(InterstitialPlacement)
public:
    static constexpr double kGiveUpSeconds = 5.0;
    std::string unit;

    void onEnable() override;
    void onUpdate() override;
    void onDisable() override { waiting_ = false; }

private:
    bool waiting_ = false;
    double since_ = 0.0;
};

// Every advert stays hidden while this object is enabled; banners come back when it is disabled.
class HideAllAdsPlacement : public Behaviour {
    TS_COMPONENT(HideAllAdsPlacement)
public:
    void onEnable() override;
    void onDisable() override;

private:
    bool holding_ = false;
};

// Starts loading a rewarded video of `unit` when enabled, so the screen's watch button finds
// one ready; loading is the service's business, showing stays with the button.
class RewardedVideoPreload : public Behaviour {
    TS_COMPONENT(RewardedVideoPreload)
public:
    std::string unit;
    void onEnable() override;
};

// Keeps an interstitial of `unit` loaded while enabled (and adverts are switched on), so the
// screen's advert button finds one ready.
class InterstitialPreload : public Behaviour {
    TS_COMPONENT(InterstitialPreload)
public:
    std::string unit;
    void onUpdate() override { AdService::instance().loadInterstitial(unit); }
};

}  // namespace ts
