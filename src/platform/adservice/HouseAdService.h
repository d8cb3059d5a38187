#pragma once
// The game's own advertising service: offline and private. Every advert is a house card the
// game draws itself (other games of ours, the garage); nothing reaches a network and nothing
// about the player is recorded. A load finishes after kLoadSeconds of real time; a shown
// interstitial offers its close button after kCloseDelaySeconds; a rewarded video is an animated
// sequence of kVideoSeconds that raises the completed notification only when it has played to
// its end. Adverts are drawn on a canvas of their own above the scene's UI, in real time, so
// they also play while game time stands still.
#include <array>
#include <map>
#include <string>

#include "platform/adservice/AdService.h"
#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Ui.h"

namespace ts {

class HouseAdService final : public AdService {
public:
    static constexpr double kLoadSeconds = 1.0;
    static constexpr double kCloseDelaySeconds = 2.0;
    static constexpr double kVideoSeconds = 6.0;
    static constexpr int kAdCanvasOrder = 1000;
    // Banner sizes are in device-independent units; this many canvas units each.
    static constexpr float kCanvasUnitsPerDp = 2.5f;

    // The installed service when it is the house one.
    static HouseAdService* live();

    bool isInterstitialReady(std::string_view unit) const override;
    bool isRewardedVideoReady() const override;
    bool interstitialShowing() const override { return static_cast<bool>(interstitial_); }
    bool rewardedVideoShowing() const override { return static_cast<bool>(video_); }
    bool bannerShowing(BannerSlot slot) const override;
    void closeFullScreen() override;

    // From the video's own overlay when it has played to its end.
    void videoWatched(const GameObject& overlay);
    // From an interstitial closed by its close button.
    void interstitialSeen(const GameObject& overlay);

protected:
    void doLoadInterstitial(std::string_view unit) override;
    void doShowInterstitial(std::string_view unit) override;
    void doLoadRewarded(std::string_view unit) override;
    void doShowRewarded() override;
    void doShowBanner(BannerSlot slot, std::string_view unit, AdPosition position, AdSize size) override;
    void doHideBanner(BannerSlot slot) override;
    void hiddenHoldChanged(bool hidden) override;

private:
    struct BannerWanted {
        bool wanted = false;
        std::string unit;
        AdPosition position = AdPosition::Top;
        AdSize size;
    };
    static double now();
    void buildBanner(BannerSlot slot);

    std::map<std::string, double, std::less<>> interstitialReadyAt_;  // unit -> real time
    bool rewardedLoading_ = false;
    std::string rewardedUnit_;
    double rewardedReadyAt_ = 0.0;
    Ref<GameObject> interstitial_;
    Ref<GameObject> video_;
    std::array<BannerWanted, kBannerSlotCount> wanted_{};
    std::array<Ref<GameObject>, kBannerSlotCount> banners_{};
    int cardIndex_ = 0;  // which house card the next advert shows
};

// Runs a full-screen house advert: the close button appears after its delay (at once for a
// video, which may be closed early and then grants nothing); a video's animation and countdown
// advance in real time and, at the end, tell the service it was watched.
class HouseAdOverlay : public Behaviour {
    TS_COMPONENT(HouseAdOverlay)
public:
    static constexpr double kLingerSeconds = 1.5;  // a watched video stays up this long after its end

    bool video = false;
    double shownAt = 0.0;  // real time
    double closeDelay = 0.0;
    double length = 0.0;  // video only
    Ref<GameObject> closeButton;
    Ref<Image> progress;
    Ref<Text> countdown;
    std::vector<Ref<GameObject>> swimmers;  // the video's moving pieces
    bool finished = false;
    bool closingQuietly = false;  // closed by the service, not by the player

    void onUpdate() override;
    void Close();
    void operations(Operations& ops) override { TS_OP(ops, Close); }
};

}  // namespace ts
