#pragma once
// The command line of the tideshift executable.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace ts {

// The one version number is the project's, in the top CMakeLists.txt.
inline constexpr const char* kVersion = TS_VERSION;

struct Options {
    bool headless = false;
    std::string scenario;  // file
    std::optional<std::uint64_t> seed;
    double frameSeconds = 1.0 / 60.0;
    std::string dataDir;  // empty: in memory when headless, the player's directory otherwise
    std::optional<bool> android;
    std::string startScene;  // empty: the default
    bool logInfo = false;
    std::string screenshot;           // PNG written after the last frame (windowed)
    std::optional<long long> frames;  // stop after this many frames
    std::optional<int> level;         // play this level (1..10): written to "LevelNo" before the start
    bool autoplay = false;            // the autopilot plays --level; exit 0 when it wins
    bool gles = false;                // OpenGL ES 3.0 in the window (also with --platform android)
    bool help = false;
    bool version = false;
};

struct ParsedCommandLine {
    Options options;
    std::string error;  // one line naming the problem and the fix; empty when the line is good
};

ParsedCommandLine parseCommandLine(const std::vector<std::string>& args);
std::string helpText();

}  // namespace ts
