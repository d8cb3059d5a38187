/*
 * Button presses end in two shared helpers: one loads and shows the mode-selection interstitial,
 * the other opens a configured page by index. No state is kept here between presses.
 */
#include "ads/ingame_handlerf.h"

#include "ads/AdsConfig.h"
#include "ads/MediationSettings.h"
#include "platform/adservice/AdService.h"
#include "platform/application/Application.h"

namespace ts {

void ingame_handlerf::ads1() {
    showInterstitial();
}

void ingame_handlerf::ads2() {
    showInterstitial();
}

void ingame_handlerf::crossPromo1() {
    openCrossPromo(0);
}

void ingame_handlerf::crossPromo2() {
    openCrossPromo(1);
}

void ingame_handlerf::crossPromo3() {
    openCrossPromo(2);
}

void ingame_handlerf::showInterstitial() {
    AdService& ads = AdService::instance();
    // Consent is passed on before the load, so the service has the current answer when the request
    // is made.
    ads.setUserConsent(MediationSettings::userConsent);
    ads.loadInterstitial(MediationSettings::interOnModeSelection);
    ads.showInterstitial(MediationSettings::interOnModeSelection);
}

void ingame_handlerf::openCrossPromo(int index) {
    // The index is not range-checked: crossPromoPages has three entries, so callers may pass only
    // 0 to 2.
    const std::string& page = AdsConfig::current().crossPromoPages[static_cast<std::size_t>(index)];
    // Unset when the configuration could not be read; that was reported once already.
    if (page.empty()) return;
    Application::openUrl(page);
}

}  // namespace ts
