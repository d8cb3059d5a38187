/*
 * Turns enable and disable events of screen objects into calls on the shared AdService, with a
 * per-frame poll for the interstitial, whose load has no completion callback.
 */
#include "platform/adservice/AdPlacements.h"

#include "platform/core/World.h"

namespace ts {

void BannerPlacement::onEnable() {
    if (showOnEnable) AdService::instance().showBanner(slot, unit, position, size);
}

void BannerPlacement::onDisable() {
    if (hideOnDisable) AdService::instance().hideBanner(slot);
}

void InterstitialPlacement::onEnable() {
    AdService::instance().loadInterstitial(unit);
    waiting_ = true;
    since_ = World::current().realTime();
}

void InterstitialPlacement::onUpdate() {
    if (!waiting_) return;
    AdService& ads = AdService::instance();
    // Readiness is tested before the time limit, so an advert found ready on a late frame still
    // gets its one show attempt.
    if (ads.isInterstitialReady(unit)) {
        waiting_ = false;
        ads.showInterstitial(unit);
    } else if (World::current().realTime() - since_ > kGiveUpSeconds) {
        waiting_ = false;
    }
}

void HideAllAdsPlacement::onEnable() {
    // Repeated enables must add one hold only, because the service counts holds.
    if (holding_) return;
    holding_ = true;
    AdService::instance().holdAllAdsHidden();
}

void HideAllAdsPlacement::onDisable() {
    if (!holding_) return;
    holding_ = false;
    AdService::instance().releaseAllAdsHidden();
}

void RewardedVideoPreload::onEnable() {
    AdService::instance().loadRewardedVideo(unit);
}

}  // namespace ts
