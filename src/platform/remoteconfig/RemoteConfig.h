#pragma once
// Remote configuration, served from a local file: a fetch completes kFetchSeconds (real time)
// after it starts, reads the first source that exists — the player's own override
// ($XDG_CONFIG_HOME/tideshift/remote_config.toml, else ~/.config/tideshift/remote_config.toml),
// then the game's data/config/remote_config.toml — and, on success, puts the fetched
// "ShowAdsAndroid" in force and writes "RemoteConfigCheck" (1 true, 0 false). A missing or
// malformed source is a failed fetch: one log line naming the file and the fix, nothing written.
#include <filesystem>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/core/Behaviour.h"

namespace ts {

class RemoteConfig {
public:
    static constexpr double kFetchSeconds = 0.5;
    static constexpr std::string_view kShowAdsKey = "ShowAdsAndroid";
    static constexpr std::string_view kSwitchKey = "RemoteConfigCheck";

    // The sources tried in order; the first that exists is the one read.
    static void setSources(std::vector<std::filesystem::path> sources);
    static std::vector<std::filesystem::path> defaultSources();

    // Starts a fetch unless one is pending; completes through poll().
    static void fetch();
    // Completes a pending fetch that has fallen due (real time of the current world).
    static void poll();
    static bool pending();
    // True once a fetch was started this run.
    static bool attempted();
    // The fetched value in force; nullopt until a fetch has succeeded this run.
    static std::optional<bool> showAdsAndroid();

    static void resetForTests();
};

// On a menu screen: starts the run's fetch when it comes to life and completes it when it is due.
class RemoteConfigFetch : public Behaviour {
    TS_COMPONENT(RemoteConfigFetch)
public:
    void onEnable() override;
    void onUpdate() override { RemoteConfig::poll(); }
};

}  // namespace ts
