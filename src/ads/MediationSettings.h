#pragma once
// The advertising configuration: ad units, banner positions and sizes, and the player's consent
// answer. Everything that asks for an advert reads these class-wide values. The application id
// and the units are configured in data/config/ads.toml (configure() copies them in once per run);
// the consent screen sets userConsent.
#include <string>

#include "platform/adservice/AdTypes.h"

namespace ts {

struct AdsConfig;

class MediationSettings {
public:
    static inline std::string applicationId = "tideshift-house";
    static inline AdPosition bannerPosition = AdPosition::Top;
    static inline AdSize bannerSize = {300, 40};
    static inline AdPosition BigbannerPosition = AdPosition::BottomLeft;
    static inline AdSize bigBannerSize = {80, 50};
    static inline std::string bannerAdUnitId = "house-banner";
    static inline std::string interOnModeSelection = "house-inter-mode-selection";
    static inline std::string interOnSelectionAdUnitId = "house-inter-selection";
    static inline std::string interOnGpEndAdUnitId = "house-inter-gameplay-end";
    static inline std::string interOnPauseAdUnitId = "";
    static inline std::string rewardedAdUnitId = "house-rewarded";
    static inline std::string ExtraBigbannerLeftAdUnitId = "house-extra-big-left";
    static inline std::string ExtraBigbannerRightAdUnitId = "house-extra-big-right";
    static inline AdPosition ExtraBannerPositionLeft = AdPosition::BottomLeft;
    static inline AdPosition ExtraBannerPositionright = AdPosition::BottomRight;
    static inline AdSize ExtraBigBannerSize = {250, 250};
    static inline AdSize ExtraBigBannerSizeSmall = {300, 40};
    static inline AdSize BannerGamePlay = {250, 50};
    static inline bool userConsent = false;

    // Copies the configured application id and units in; entries the file leaves out keep the
    // values above.
    static void configure(const AdsConfig& config);
    // configure() from the game's configuration file, the first time only.
    static void ensureConfigured();
    // Back to the values a fresh run starts with.
    static void resetForTests();
};

}  // namespace ts
