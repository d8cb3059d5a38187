#pragma once
// The player's options: volumes, display, comfort and remapped controls. They live in
// $XDG_CONFIG_HOME/tideshift/options.toml, a file a person can read and edit, apart from the
// progress store. A damaged file is set aside (options.toml.damaged) with one message and the
// defaults are used; a value out of range is brought into range.
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace ts {

struct GameOptions {
    float masterVolume = 1.0f;  // 0..1 (whole percents in the file)
    float musicVolume = 0.8f;
    float effectsVolume = 1.0f;
    bool fullscreen = false;
    int width = 1280;  // the window's size when not fullscreen
    int height = 720;
    bool vsync = true;
    bool showFps = false;
    bool pauseOnFocusLoss = true;
    // Remapped controls, by binding id ("FireButton", "Joystick1.vertical+"): key names by
    // position (US layout names), pad names. Absent ids keep the shipped bindings.
    std::map<std::string, std::vector<std::string>> keys;
    std::map<std::string, std::vector<std::string>> pad;

    static constexpr const char* kFileName = "options.toml";
    static constexpr int kMinWidth = 640, kMinHeight = 360, kMaxSide = 16384;

    bool operator==(const GameOptions&) const = default;

    // TOML text of these options, and back. Parsing fails (false, `error` naming the line) only
    // on text that is not TOML; unknown names are ignored and numbers clamped.
    std::string toToml() const;
    static bool fromToml(std::string_view text, std::string_view sourceName, GameOptions& out,
                         std::string& error);

    // The options in force for this run, and where they are kept (empty: nowhere, e.g. headless).
    static GameOptions& current();
    static const std::string& filePath();
    // Reads dir/options.toml into current(); a missing file gives the defaults, a damaged one is
    // renamed to options.toml.damaged with one logged message.
    static void load(const std::string& dir);
    // Writes current() to the file (through a temporary file, so a crash leaves the old one).
    static bool save();
    // Tells whoever applies options (the window, the mixer) that current() changed.
    using Listener = std::function<void(const GameOptions&)>;
    static void setListener(Listener listener);
    static void changed();
    static void resetForTests();
};

}  // namespace ts
