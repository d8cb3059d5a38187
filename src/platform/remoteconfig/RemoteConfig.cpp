/*
 * Delays a local TOML read behind a timer so that it behaves like a remote fetch. fetch() only
 * records a deadline in the one State shared by the whole process, and poll() does the file work
 * in a single blocking go once that deadline has passed, so without polling a fetch stays pending.
 * A value that reads well goes both into State and into Settings; a failed read leaves both as
 * they were.
 */
#include "platform/remoteconfig/RemoteConfig.h"

#include <toml++/toml.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/application/Application.h"
#include "platform/core/World.h"
#include "platform/files/GameFiles.h"
#include "platform/log/Log.h"
#include "platform/settings/Settings.h"

namespace ts {

namespace {

struct State {
    // Unset means poll() uses defaultSources(); a list that is set but empty is still used, and
    // then the fetch fails with no source found.
    std::optional<std::vector<std::filesystem::path>> sources;
    bool pending = false;
    bool attempted = false;
    double dueAt = 0.0;
    std::optional<bool> showAds;
};

State& state() {
    static State s;
    return s;
}

// Without a world the clock reads 0, so a fetch started then is due at 0.5 and cannot complete
// until some world's real time gets there.
double now() {
    World* w = World::currentOrNull();
    return w ? w->realTime() : 0.0;
}

std::string joined(const std::vector<std::filesystem::path>& paths) {
    std::string out;
    for (const auto& p : paths) out += (out.empty() ? "" : " or ") + p.string();
    return out;
}

// The fetched value, or nullopt after one error line.
std::optional<bool> readSource(const std::vector<std::filesystem::path>& sources) {
    for (const auto& path : sources) {
        std::error_code ec;
        // The error_code overload keeps a path that cannot be examined from throwing; it is
        // skipped like a missing one.
        if (!std::filesystem::is_regular_file(path, ec)) continue;
        std::string text, why;
        // From here on this file decides the result: an unreadable or malformed override ends the
        // fetch and does not fall through to the next source.
        if (!GameFiles::readFile(path.string(), text, why)) {
            Log::error("remote configuration: " + path.string() + ": " + why + "; adverts stay as stored");
            return std::nullopt;
        }
        try {
            toml::table root = toml::parse(text, path.string());
            const toml::node* n = root.get(RemoteConfig::kShowAdsKey);
            // Only a TOML boolean counts, so 1 or "true" in quotes is refused.
            if (!n || !n->is_boolean()) {
                Log::error("remote configuration: " + path.string() +
                           " needs a line ShowAdsAndroid = true or " +
                           "ShowAdsAndroid = false; adverts stay as stored");
                return std::nullopt;
            }
            return n->as_boolean()->get();
        } catch (const toml::parse_error& e) {
            Log::error("remote configuration: " + path.string() + ":" +
                       std::to_string(e.source().begin.line) + ": " + std::string(e.description()) +
                       " (fix the line, or delete the file to use the game's own); adverts stay as stored");
            return std::nullopt;
        }
    }
    Log::error("remote configuration: no source found (looked for " + joined(sources) +
               "); adverts stay as stored");
    return std::nullopt;
}

}  // namespace

void RemoteConfig::setSources(std::vector<std::filesystem::path> sources) {
    state().sources = std::move(sources);
}

std::vector<std::filesystem::path> RemoteConfig::defaultSources() {
    std::vector<std::filesystem::path> out;
    // Headless runs repeat exactly: no player's file takes part.
    if (!Application::isHeadless()) {
        const std::string mine = GameFiles::userDir(GameFiles::UserDir::Config);
        if (!mine.empty()) out.emplace_back(std::filesystem::path(mine) / "remote_config.toml");
    }
    out.emplace_back(GameFiles::dataPath("config/remote_config.toml"));
    return out;
}

void RemoteConfig::fetch() {
    State& s = state();
    if (s.pending) return;
    s.pending = true;
    s.attempted = true;
    s.dueAt = now() + kFetchSeconds;
}

void RemoteConfig::poll() {
    State& s = state();
    if (!s.pending || now() < s.dueAt) return;
    // Cleared before the read, so a failure is logged once and not again on each later poll.
    // Another try needs a new fetch().
    s.pending = false;
    const auto value = readSource(s.sources ? *s.sources : defaultSources());
    if (!value) return;
    s.showAds = *value;
    Settings::setInt(kSwitchKey, *value ? 1 : 0);
}

bool RemoteConfig::pending() {
    return state().pending;
}

bool RemoteConfig::attempted() {
    return state().attempted;
}

std::optional<bool> RemoteConfig::showAdsAndroid() {
    return state().showAds;
}

void RemoteConfig::resetForTests() {
    state() = State{};
}

void RemoteConfigFetch::onEnable() {
    // attempted stays true after a failure too, so enabling a second menu screen starts no further
    // fetch.
    if (!RemoteConfig::attempted()) RemoteConfig::fetch();
}

}  // namespace ts
