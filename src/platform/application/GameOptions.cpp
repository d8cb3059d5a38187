/*
 * Turns the options into TOML text and back, and keeps the options in force, their file path and
 * one listener in a shared state. load() sets the path that save() writes to, so until it has run
 * with a folder save() has nothing to do. Editing a field through current() neither stores nor
 * announces it: the caller follows up with save() and changed().
 */
#include "platform/application/GameOptions.h"

#include <toml++/toml.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

#include "platform/files/GameFiles.h"
#include "platform/log/Log.h"

namespace ts {
namespace {

namespace fs = std::filesystem;

// An empty path means the options are kept nowhere.
struct State {
    GameOptions options;
    std::string path;
    GameOptions::Listener listener;
};

State& state() {
    static State s;
    return s;
}

// Volumes are stored in percent, 0 to 100.
float volume(const toml::table& t, std::string_view name, float fallback) {
    // Whole numbers are read as doubles too: 80 gives 0.8, 250 is clamped to 1.0, and text gives
    // the fallback.
    auto v = t[name].value<double>();
    // TOML can spell inf and nan, and clamp would let nan through.
    if (!v || !std::isfinite(*v)) return fallback;
    return static_cast<float>(std::clamp(*v, 0.0, 100.0) / 100.0);
}

// Entries that are not arrays are skipped, as are elements that are not strings. An empty array
// still stores its id with an empty list, which differs from an absent id.
void names(const toml::table* t, std::map<std::string, std::vector<std::string>>& out) {
    if (!t) return;
    for (const auto& [id, node] : *t) {
        const toml::array* arr = node.as_array();
        if (!arr) continue;
        std::vector<std::string> list;
        for (const auto& e : *arr)
            if (auto s = e.value<std::string>()) list.push_back(*s);
        out[std::string(id.str())] = std::move(list);
    }
}

toml::table namesTable(const std::map<std::string, std::vector<std::string>>& in) {
    toml::table t;
    for (const auto& [id, list] : in) {
        toml::array arr;
        for (const auto& s : list) arr.push_back(s);
        t.insert(id, std::move(arr));
    }
    return t;
}

}  // namespace

std::string GameOptions::toToml() const {
    // Whole percents read better than floats (0.8 would print as 0.80000000000000004).
    auto percent = [](float v) { return static_cast<std::int64_t>(std::lround(v * 100.0f)); };
    // Anything finer than a percent is lost on the way: 0.333 is written as 33 and read back as
    // 0.33.
    toml::table audio{{"master", percent(masterVolume)},
                      {"music", percent(musicVolume)},
                      {"effects", percent(effectsVolume)}};
    toml::table display{{"fullscreen", fullscreen},
                        {"width", width},
                        {"height", height},
                        {"vsync", vsync},
                        {"show_fps", showFps}};
    toml::table play{{"pause_on_focus_loss", pauseOnFocusLoss}};
    toml::table root{{"audio", audio}, {"display", display}, {"play", play}};
    // Without remapped controls the table is left out, and names() accepts the missing table when
    // reading.
    if (!keys.empty()) root.insert("keys", namesTable(keys));
    if (!pad.empty()) root.insert("pad", namesTable(pad));
    std::ostringstream ss;
    // The whole text is built afresh, so comments and unknown names a person added to the file
    // disappear at the next save.
    ss << "# Tideshift options; the game writes this file when an option changes.\n"
          "# Volumes in percent, 0 to 100. [keys] and [pad] remap controls; keys are named by where\n"
          "# they sit on a US keyboard (\"W\" is the key above \"S\" on any layout).\n\n"
       << root << "\n";
    return ss.str();
}

bool GameOptions::fromToml(std::string_view text, std::string_view sourceName, GameOptions& out,
                           std::string& error) {
    toml::table root;
    try {
        root = toml::parse(text, sourceName);
    } catch (const toml::parse_error& e) {
        error = std::string(sourceName) + ":" + std::to_string(e.source().begin.line) + ": " +
                std::string(e.description());
        return false;
    }
    // Parsing fills a fresh object, so a missing table or key keeps its default, not whatever
    // `out` held before.
    GameOptions o;
    if (const toml::table* a = root["audio"].as_table()) {
        o.masterVolume = volume(*a, "master", o.masterVolume);
        o.musicVolume = volume(*a, "music", o.musicVolume);
        o.effectsVolume = volume(*a, "effects", o.effectsVolume);
    }
    if (const toml::table* d = root["display"].as_table()) {
        o.fullscreen = (*d)["fullscreen"].value_or(o.fullscreen);
        o.vsync = (*d)["vsync"].value_or(o.vsync);
        o.showFps = (*d)["show_fps"].value_or(o.showFps);
        // Clamps while the number is still 64 bits wide, so 5000000000 becomes 16384 instead of
        // overflowing an int; a width of 100 becomes 640.
        auto side = [&](std::string_view name, int fallback, int least) {
            auto v = (*d)[name].value<std::int64_t>();
            return v ? static_cast<int>(std::clamp<std::int64_t>(*v, least, kMaxSide)) : fallback;
        };
        o.width = side("width", o.width, kMinWidth);
        o.height = side("height", o.height, kMinHeight);
    }
    if (const toml::table* p = root["play"].as_table())
        o.pauseOnFocusLoss = (*p)["pause_on_focus_loss"].value_or(o.pauseOnFocusLoss);
    names(root["keys"].as_table(), o.keys);
    names(root["pad"].as_table(), o.pad);
    // `out` is written only here, so a failed parse leaves it untouched.
    out = std::move(o);
    return true;
}

GameOptions& GameOptions::current() {
    return state().options;
}

const std::string& GameOptions::filePath() {
    return state().path;
}

void GameOptions::load(const std::string& dir) {
    State& s = state();
    // Starts from the defaults, so a second load() carries nothing over from the first.
    s.options = GameOptions{};
    s.path.clear();
    if (dir.empty()) return;
    s.path = (fs::path(dir) / kFileName).string();
    std::error_code ec;
    // The path is already set at this point, so a later save() can create the missing file. The
    // error_code form reports trouble without throwing.
    if (!fs::exists(s.path, ec)) return;
    std::string text, why;
    if (!GameFiles::readFile(s.path, text, why)) {
        // A file that cannot be read stays where it is; only one that was read but does not parse
        // is renamed.
        Log::error("options: " + s.path + " " + why + "; using the default options");
        return;
    }
    std::string error;
    if (!fromToml(text, s.path, s.options, error)) {
        std::string aside = s.path + ".damaged";
        // Moves the player's text out of the way, so the next save() does not overwrite it.
        fs::rename(s.path, aside, ec);
        Log::error("options: " + error + "; the file was set aside as " + aside +
                   " and the default options are used");
        s.options = GameOptions{};
    }
}

bool GameOptions::save() {
    State& s = state();
    // Having nowhere to write counts as success, so callers need no special case for headless
    // runs.
    if (s.path.empty()) return true;
    std::error_code ec;
    // The result is not checked here: without the folder, opening the temporary file fails and is
    // reported below.
    fs::create_directories(fs::path(s.path).parent_path(), ec);
    std::string tmp = s.path + ".new";
    {
        // The enclosing block closes the file before the rename. The temporary name is in the same
        // folder, so the rename stays within one file system.
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        out << s.options.toToml();
        // Flushing brings out write errors such as a full disk while the old file is still in
        // place; a stream that never opened fails here too.
        if (!out.flush()) {
            Log::error("options: cannot write " + tmp + "; check that the folder is writable");
            return false;
        }
    }
    fs::rename(tmp, s.path, ec);
    if (ec) {
        Log::error("options: cannot replace " + s.path + " (" + ec.message() + ")");
        return false;
    }
    return true;
}

void GameOptions::setListener(Listener listener) {
    state().listener = std::move(listener);
}

void GameOptions::changed() {
    if (state().listener) state().listener(state().options);
}

void GameOptions::resetForTests() {
    // Clears the path and the listener as well, so save() writes nothing until the next load().
    state() = State{};
}

}  // namespace ts
