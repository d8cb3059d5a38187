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
    bool fixedFrameTime = false;  // --dt given: the window runs on it too
    std::string dataDir;          // empty: in memory when headless, the player's directory otherwise
    std::optional<bool> android;
    std::string startScene;  // empty: the default
    bool logInfo = false;
    std::string screenshot;           // PNG written after the last frame (windowed)
    long long screenshotEvery = 0;    // a numbered PNG of every this many frames (0: the last only)
    std::optional<long long> frames;  // stop after this many frames
    std::optional<int> level;  // play this level (1..kLevelCount): written to "LevelNo" before the start
    bool autoplay = false;     // the autopilot plays --level; exit 0 when it wins
    std::optional<float> renderScale;           // the world drawn at this share of the window (0.25..1)
    bool gles = false;                          // OpenGL ES 3.0 in the window (also with --platform android)
    bool idlePlayer = false;                    // nobody plays --level; the play checks watch
    std::optional<std::uint64_t> randomPlayer;  // random but plausible input from this seed
    bool buttonPlayer = false;                  // every on-screen button and bound key tried in turn
    std::vector<std::string> playChecks;        // only these play checks (empty: every one)
    bool playOn = false;                        // a failed play check does not end the run
    std::optional<double> playSeconds;          // a played run stops after this much of the level
    std::string record;                         // inputs and frame times written here
    std::string replay;                         // a recording played back
    int windowWidth = 0, windowHeight = 0;      // the window's size (0: the default)
    std::string frameTimes;                     // every frame's time in the window written here
    bool help = false;
    bool version = false;
};

// Someone or something plays a level of "Game_Play" under the play checks.
inline bool playsALevel(const Options& o) {
    return o.autoplay || o.idlePlayer || o.randomPlayer.has_value() || o.buttonPlayer;
}

struct ParsedCommandLine {
    Options options;
    std::string error;  // one line naming the problem and the fix; empty when the line is good
};

ParsedCommandLine parseCommandLine(const std::vector<std::string>& args);
std::string helpText();

// A file name with its one "%d" or "%0Nd" replaced by n ("shot-%04d.png", 7 -> "shot-0007.png");
// empty when the name holds no such number or any other '%'.
std::string numberedFileName(const std::string& pattern, long long n);

}  // namespace ts
