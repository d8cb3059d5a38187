/*
 * Owns the shared advertising service and puts the common rules in front of the concrete one.
 * Public calls test the stored switch, and for showing interstitials also the hide holds, before
 * they reach the virtual methods a derived service implements. Notifications travel the other way:
 * the derived service calls a raise method, which runs the registered callbacks before it returns.
 */
#include "platform/adservice/AdService.h"

#include <algorithm>

#include "platform/adservice/HouseAdService.h"
#include "platform/settings/Settings.h"

namespace ts {

namespace {

std::unique_ptr<AdService>& slot() {
    static std::unique_ptr<AdService> service;
    return service;
}

}  // namespace

AdService& AdService::instance() {
    auto& s = slot();
    if (!s) s = std::make_unique<HouseAdService>();
    return *s;
}

void AdService::install(std::unique_ptr<AdService> service) {
    // The previous service is destroyed here together with its listeners, so references taken from
    // instance() must not be used after this call.
    slot() = std::move(service);
}

void AdService::resetForTests() {
    slot() = std::make_unique<HouseAdService>();
}

bool AdService::adsSwitchedOn() {
    // A setting that was never stored reads as 0, which keeps banners and interstitials off.
    return Settings::getInt(kSwitchKey, 0) == 1;
}

void AdService::loadInterstitial(std::string_view unit) {
    if (adsSwitchedOn()) doLoadInterstitial(unit);
}

void AdService::showInterstitial(std::string_view unit) {
    if (adsSwitchedOn() && !allHidden()) doShowInterstitial(unit);
}

void AdService::showBanner(BannerSlot slot, std::string_view unit, AdPosition position, AdSize size) {
    if (adsSwitchedOn()) doShowBanner(slot, unit, position, size);
}

void AdService::hideBanner(BannerSlot slot) {
    if (adsSwitchedOn()) doHideBanner(slot);
}

void AdService::holdAllAdsHidden() {
    // Holds nest: after two holds and one release the count is 1 and adverts stay hidden. The
    // derived service hears only of the changes 0 to 1 and 1 to 0.
    if (++hideHolds_ == 1) hiddenHoldChanged(true);
}

void AdService::releaseAllAdsHidden() {
    if (hideHolds_ == 0) return;
    if (--hideHolds_ == 0) hiddenHoldChanged(false);
}

int AdService::addRewardedVideoCompletedListener(std::function<void()> fn) {
    const int id = nextListener_++;
    listeners_.emplace_back(id, std::move(fn));
    return id;
}

void AdService::removeRewardedVideoCompletedListener(int id) {
    std::erase_if(listeners_, [id](const auto& l) { return l.first == id; });
}

int AdService::addInterstitialSeenListener(std::function<void()> fn) {
    const int id = nextListener_++;
    seenListeners_.emplace_back(id, std::move(fn));
    return id;
}

void AdService::removeInterstitialSeenListener(int id) {
    std::erase_if(seenListeners_, [id](const auto& l) { return l.first == id; });
}

void AdService::raise(const Listeners& list) {
    // A listener may remove itself (or another) while being told.
    const Listeners copy = list;
    for (const auto& [id, fn] : copy) {
        // The live list is searched again before each call, so a listener removed earlier in the
        // same round is skipped; one added during the round waits for the next.
        const bool stillThere =
            std::any_of(list.begin(), list.end(), [id = id](const auto& l) { return l.first == id; });
        if (stillThere && fn) fn();
    }
}

void AdService::raiseRewardedVideoCompleted() {
    raise(listeners_);
}

void AdService::raiseInterstitialSeen() {
    raise(seenListeners_);
}

}  // namespace ts
