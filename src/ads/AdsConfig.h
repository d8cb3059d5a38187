#pragma once
// The configured advert values: the application id, the ad units, the three cross-promoted
// games' store pages and the pages the promotion cards open. They live in data/config/ads.toml.
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ts {

struct AdsConfig {
    // Empty entries leave MediationSettings' own value in place.
    std::string applicationId;
    std::string bannerAdUnitId;
    std::string interOnModeSelection;
    std::string interOnSelectionAdUnitId;
    std::string interOnGpEndAdUnitId;
    std::string rewardedAdUnitId;
    std::string ExtraBigbannerLeftAdUnitId;
    std::string ExtraBigbannerRightAdUnitId;
    std::array<std::string, 3> crossPromoPages;
    std::vector<std::string> cardPages;  // one per promotion card, in carousel order

    // Parses the text of an ads file; nullopt with one message naming the source and the fix.
    static std::optional<AdsConfig> parse(std::string_view text, std::string_view sourceName,
                                          std::string* error);
    // Reads the file; a missing or broken file gives nullopt and the message.
    static std::optional<AdsConfig> loadFile(const std::string& path, std::string* error);

    // The game's configuration: data/config/ads.toml, read once; when it cannot be used, one
    // error line and the built-in values (so the game still runs, with house pages unset).
    static const AdsConfig& current();
    static void resetForTests();
};

}  // namespace ts
