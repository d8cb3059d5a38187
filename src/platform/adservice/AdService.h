#pragma once
// The advertising service: one instance that loads and shows banners, full-screen interstitials
// and rewarded videos, and tells listeners when a rewarded video was watched to the end.
//
// Banners and interstitials go ahead only while the stored setting "RemoteConfigCheck" is 1 (the
// switch remote configuration sets); rewarded videos do not ask it. A show of an advert whose
// load has not finished shows nothing, and no call ever waits.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/adservice/AdTypes.h"

namespace ts {

enum class BannerSlot { Standard, Big, ExtraBigLeft, ExtraBigRight, GamePlay };
inline constexpr int kBannerSlotCount = 5;

class AdService {
public:
    static constexpr std::string_view kSwitchKey = "RemoteConfigCheck";

    virtual ~AdService() = default;

    // The single instance every caller shares (the house service unless one was installed).
    static AdService& instance();
    // Replaces the instance (a null twin for runs that want no adverts, a fake in tests).
    static void install(std::unique_ptr<AdService> service);
    // A fresh house service, no listeners.
    static void resetForTests();
    // True when the stored switch lets banners and interstitials act.
    static bool adsSwitchedOn();

    // ---- interstitials (obey the switch)
    void loadInterstitial(std::string_view unit);
    void showInterstitial(std::string_view unit);
    // ---- rewarded videos (never ask the switch)
    void loadRewardedVideo(std::string_view unit) { doLoadRewarded(unit); }
    void showRewardedVideo() { doShowRewarded(); }
    // ---- banners (obey the switch)
    void showBanner(BannerSlot slot, std::string_view unit, AdPosition position, AdSize size);
    void hideBanner(BannerSlot slot);
    // While any hold is active every advert is hidden; banners that were up come back after.
    void holdAllAdsHidden();
    void releaseAllAdsHidden();

    // The player's consent answer. House adverts are never personalised, so it changes nothing
    // they show; it is kept for the record and for a network service that would need it.
    void setUserConsent(bool consent) { userConsent_ = consent; }
    bool userConsent() const { return userConsent_; }

    // ---- rewarded-video-completed notification, raised on the frame loop
    int addRewardedVideoCompletedListener(std::function<void()> fn);
    void removeRewardedVideoCompletedListener(int id);
    std::size_t listenerCount() const { return listeners_.size(); }
    // An interstitial the player closed with its close button, having seen it through.
    int addInterstitialSeenListener(std::function<void()> fn);
    void removeInterstitialSeenListener(int id);

    // ---- what is up now
    virtual bool isInterstitialReady(std::string_view unit) const = 0;
    virtual bool isRewardedVideoReady() const = 0;
    virtual bool interstitialShowing() const = 0;
    virtual bool rewardedVideoShowing() const = 0;
    virtual bool bannerShowing(BannerSlot slot) const = 0;
    // Takes down whatever full-screen advert is up; nothing is granted or counted as seen.
    virtual void closeFullScreen() = 0;

protected:
    virtual void doLoadInterstitial(std::string_view unit) = 0;
    virtual void doShowInterstitial(std::string_view unit) = 0;
    virtual void doLoadRewarded(std::string_view unit) = 0;
    virtual void doShowRewarded() = 0;
    virtual void doShowBanner(BannerSlot slot, std::string_view unit, AdPosition position, AdSize size) = 0;
    virtual void doHideBanner(BannerSlot slot) = 0;
    virtual void hiddenHoldChanged(bool hidden) = 0;
    bool allHidden() const { return hideHolds_ > 0; }
    // For a service's video when it ends: tells every listener, on the frame loop.
    void raiseRewardedVideoCompleted();
    void raiseInterstitialSeen();

private:
    using Listeners = std::vector<std::pair<int, std::function<void()>>>;
    static void raise(const Listeners& list);
    Listeners listeners_;
    Listeners seenListeners_;
    int nextListener_ = 1;
    int hideHolds_ = 0;
    bool userConsent_ = false;
};

// Does nothing and is never ready: for runs without adverts, and what a service that failed to
// start falls back to.
class NullAdService final : public AdService {
public:
    bool isInterstitialReady(std::string_view) const override { return false; }
    bool isRewardedVideoReady() const override { return false; }
    bool interstitialShowing() const override { return false; }
    bool rewardedVideoShowing() const override { return false; }
    bool bannerShowing(BannerSlot) const override { return false; }
    void closeFullScreen() override {}

protected:
    void doLoadInterstitial(std::string_view) override {}
    void doShowInterstitial(std::string_view) override {}
    void doLoadRewarded(std::string_view) override {}
    void doShowRewarded() override {}
    void doShowBanner(BannerSlot, std::string_view, AdPosition, AdSize) override {}
    void doHideBanner(BannerSlot) override {}
    void hiddenHoldChanged(bool) override {}
};

}  // namespace ts
