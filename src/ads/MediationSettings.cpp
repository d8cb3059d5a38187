/*
 * Overlays the configured ad values on the class-wide defaults: ensureConfigured() gets them from
 * AdsConfig::current() and configure() copies the non-empty ones field by field. Positions, sizes,
 * consent and the pause unit are outside that copy. resetForTests() restores every field and lets
 * the next ensureConfigured() copy again.
 */
#include "ads/MediationSettings.h"

#include "ads/AdsConfig.h"

namespace ts {

namespace {

bool gConfigured = false;

void take(std::string& field, const std::string& configured) {
    if (!configured.empty()) field = configured;
}

}  // namespace

void MediationSettings::configure(const AdsConfig& c) {
    take(applicationId, c.applicationId);
    take(bannerAdUnitId, c.bannerAdUnitId);
    take(interOnModeSelection, c.interOnModeSelection);
    take(interOnSelectionAdUnitId, c.interOnSelectionAdUnitId);
    take(interOnGpEndAdUnitId, c.interOnGpEndAdUnitId);
    take(rewardedAdUnitId, c.rewardedAdUnitId);
    take(ExtraBigbannerLeftAdUnitId, c.ExtraBigbannerLeftAdUnitId);
    take(ExtraBigbannerRightAdUnitId, c.ExtraBigbannerRightAdUnitId);
}

void MediationSettings::ensureConfigured() {
    if (gConfigured) return;
    // Later calls return above, so they do not overwrite a value changed after the first copy.
    gConfigured = true;
    configure(AdsConfig::current());
}

void MediationSettings::resetForTests() {
    // The assignments below repeat the header's initial values by hand; a default changed there
    // must be changed here too.
    gConfigured = false;
    applicationId = "tideshift-house";
    bannerPosition = AdPosition::Top;
    bannerSize = {300, 40};
    BigbannerPosition = AdPosition::BottomLeft;
    bigBannerSize = {80, 50};
    bannerAdUnitId = "house-banner";
    interOnModeSelection = "house-inter-mode-selection";
    interOnSelectionAdUnitId = "house-inter-selection";
    interOnGpEndAdUnitId = "house-inter-gameplay-end";
    interOnPauseAdUnitId = "";
    rewardedAdUnitId = "house-rewarded";
    ExtraBigbannerLeftAdUnitId = "house-extra-big-left";
    ExtraBigbannerRightAdUnitId = "house-extra-big-right";
    ExtraBannerPositionLeft = AdPosition::BottomLeft;
    ExtraBannerPositionright = AdPosition::BottomRight;
    ExtraBigBannerSize = {250, 250};
    ExtraBigBannerSizeSmall = {300, 40};
    BannerGamePlay = {250, 50};
    userConsent = false;
}

}  // namespace ts
