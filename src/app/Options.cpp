/*
 * Turns the argument list into Options in two passes. The first reads the flags one by one and
 * checks each value by itself; the second checks how the flags combine, once all of them are
 * known, so their order on the command line does not matter there. The first problem found ends
 * the parse with a single message. numberedFileName both tests a picture name during parsing and
 * builds the real names later, so the two cannot disagree about what a valid pattern is.
 */
#include "app/Options.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "app/PlayChecks.h"
#include "level/Levels.h"

namespace ts {
namespace {

// Ten thousand frames a second: shorter frames only make the game's sums of time lose digits.
constexpr double kMinFrameSeconds = 0.0001;

// Must agree with the branches of parseCommandLine. A flag that reads `value` there but is absent
// here would see an empty string and refuse the `--flag=x` form; a flag listed here without a
// branch would swallow the next argument before being reported as unknown.
bool takesValue(const std::string& flag) {
    static const char* const kValued[] = {
        "--scenario",         "--seed",         "--dt",         "--data-dir", "--platform",
        "--start-scene",      "--log",          "--screenshot", "--frames",   "--level",
        "--random-player",    "--play-seconds", "--record",     "--replay",   "--play-checks",
        "--screenshot-every", "--render-scale", "--frame-times"};
    for (const char* f : kValued)
        if (flag == f) return true;
    return false;
}

}  // namespace

// Expects the arguments without the program's name, since a first word with no dash would be
// refused as an unexpected argument. When a valued flag is repeated, the later value replaces the
// earlier one.
ParsedCommandLine parseCommandLine(const std::vector<std::string>& args) {
    ParsedCommandLine r;
    Options& o = r.options;
    // Returns a copy of r, so the options read so far travel beside the message. Callers have to
    // look at `error` before they use `options`.
    auto bad = [&](std::string msg) {
        r.error = std::move(msg);
        return r;
    };
    for (std::size_t i = 0; i < args.size(); ++i) {
        std::string flag = args[i];
        std::string value;
        bool hasValue = false;
        // Cuts at the first '=' only, so `--scenario=a=b.scn` gives the value `a=b.scn`.
        // Single-dash arguments are left whole: `-h=1` matches no flag and ends as an unknown
        // option.
        if (auto eq = flag.find('='); flag.starts_with("--") && eq != std::string::npos) {
            // The value has to be copied out before `flag` is shortened, because the next line
            // drops everything from the '=' on.
            value = flag.substr(eq + 1);
            flag = flag.substr(0, eq);
            hasValue = true;
        }
        if (takesValue(flag)) {
            // hasValue decides, not whether the value is empty: `--scenario=` keeps its empty
            // value and is refused by its own branch instead of taking the next argument.
            if (!hasValue) {
                if (i + 1 >= args.size()) return bad(flag + " needs a value; see tideshift --help");
                // The next argument is taken even when it starts with a dash, so `--frames -5`
                // reaches the range check of --frames and gets its message. Advancing i keeps the
                // loop from reading the value again as a flag.
                value = args[++i];
            }
        } else if (hasValue) {
            return bad(flag + " takes no value; write it alone");
        }

        if (flag == "--help" || flag == "-h") {
            o.help = true;
        } else if (flag == "--version") {
            o.version = true;
        } else if (flag == "--headless") {
            o.headless = true;
        } else if (flag == "--scenario") {
            if (value.empty()) return bad("--scenario needs a file name, e.g. --scenario smoke.scn");
            o.scenario = value;
        } else if (flag == "--seed") {
            std::uint64_t s = 0;
            // from_chars stops at the first character that does not fit, so p must have reached
            // the end: `12x` leaves it at the x and is refused. It skips no leading spaces, takes
            // no minus sign for an unsigned type, and reports a number above the 64-bit range
            // through ec. The other numeric flags rely on the same three tests.
            auto [p, ec] = std::from_chars(value.data(), value.data() + value.size(), s);
            if (value.empty() || ec != std::errc() || p != value.data() + value.size())
                return bad("--seed needs a whole number from 0 to 18446744073709551615, got '" + value + "'");
            o.seed = s;
        } else if (flag == "--dt") {
            double dt = 0.0;
            // from_chars also reads "nan" and "inf" for a double. NaN compares false with both
            // limits and would slip through the range test, hence isfinite.
            auto [p, ec] = std::from_chars(value.data(), value.data() + value.size(), dt);
            if (value.empty() || ec != std::errc() || p != value.data() + value.size() ||
                !std::isfinite(dt) || dt < kMinFrameSeconds || dt > 1.0)
                return bad("--dt needs a frame time in seconds from 0.0001 to 1, e.g. --dt 0.0166667; got '" +
                           value + "'");
            o.frameSeconds = dt;
            // frameSeconds always holds a number, 1/60 by default, so this flag is what tells a
            // given --dt from the default, even when both are the same.
            o.fixedFrameTime = true;
        } else if (flag == "--screenshot-every") {
            // Zero is refused because screenshotEvery uses 0 to mean that no numbered pictures are
            // wanted.
            long long n = 0;
            auto [p, ec] = std::from_chars(value.data(), value.data() + value.size(), n);
            if (value.empty() || ec != std::errc() || p != value.data() + value.size() || n < 1)
                return bad("--screenshot-every needs a whole number of frames, 1 or more, got '" + value +
                           "'");
            o.screenshotEvery = n;
        } else if (flag == "--render-scale") {
            double scale = 0.0;
            auto [p, ec] = std::from_chars(value.data(), value.data() + value.size(), scale);
            if (value.empty() || ec != std::errc() || p != value.data() + value.size() ||
                !std::isfinite(scale) || scale < 0.25 || scale > 1.0)
                return bad(
                    "--render-scale needs a share of the window from 0.25 to 1, e.g. --render-scale 0.75; "
                    "got '" +
                    value + "'");
            // Narrowed only after the check. Both limits, 0.25 and 1, are exact as floats, so
            // rounding cannot carry an accepted value out of the range.
            o.renderScale = static_cast<float>(scale);
        } else if (flag == "--data-dir") {
            if (value.empty())
                return bad("--data-dir needs a directory, e.g. --data-dir /tmp/tideshift-save");
            o.dataDir = value;
        } else if (flag == "--platform") {
            if (value == "android") {
                o.android = true;
            } else if (value == "desktop") {
                // Stores false instead of leaving the option unset, so an explicit desktop can be
                // told from no --platform at all.
                o.android = false;
            } else {
                return bad("--platform takes android or desktop, got '" + value + "'");
            }
        } else if (flag == "--start-scene") {
            if (value.empty()) return bad("--start-scene needs a scene name, e.g. --start-scene Test_Scene");
            o.startScene = value;
        } else if (flag == "--log") {
            if (value == "info") {
                o.logInfo = true;
            } else if (value == "error") {
                o.logInfo = false;
            } else {
                return bad("--log takes info (every line) or error (errors only, the default), got '" +
                           value + "'");
            }
        } else if (flag == "--screenshot") {
            if (value.empty()) return bad("--screenshot needs a file name, e.g. --screenshot shot.png");
            o.screenshot = value;
        } else if (flag == "--frames") {
            long long n = 0;
            auto [p, ec] = std::from_chars(value.data(), value.data() + value.size(), n);
            if (value.empty() || ec != std::errc() || p != value.data() + value.size() || n < 1)
                return bad("--frames needs a whole number of frames, 1 or more, got '" + value + "'");
            o.frames = n;
        } else if (flag == "--level") {
            int n = 0;
            auto [p, ec] = std::from_chars(value.data(), value.data() + value.size(), n);
            if (value.empty() || ec != std::errc() || p != value.data() + value.size() || !isValidLevel(n))
                return bad("--level needs a level number from 1 to " + std::to_string(kLevelCount) +
                           ", got '" + value + "'");
            o.level = n;
        } else if (flag == "--autoplay") {
            o.autoplay = true;
        } else if (flag == "--gles") {
            o.gles = true;
        } else if (flag == "--idle-player") {
            o.idlePlayer = true;
        } else if (flag == "--play-checks") {
            // A second --play-checks replaces the first list instead of adding to it.
            o.playChecks.clear();
            std::size_t from = 0;
            // `seabed,shot` has 11 characters: the first pass ends at the comma at 6 and sets from
            // to 7, the second finds no comma, takes 11 as the end and sets from to 12, which
            // stops the loop. The test is <= so that an empty value or a trailing comma still
            // yields one empty name, which the lookup then refuses.
            while (from <= value.size()) {
                const std::size_t comma = std::min(value.find(',', from), value.size());
                const std::string name = value.substr(from, comma - from);
                const auto& known = PlayChecks::checkNames();
                // "none" is not in the known names but is accepted and stored like one. The list
                // must not stay empty for it, because an empty list means every check runs.
                if (name != "none" && std::find(known.begin(), known.end(), name) == known.end()) {
                    std::string all;
                    for (const auto& k : known) all += (all.empty() ? "" : ",") + k;
                    return bad("--play-checks takes names from " + all + " separated by commas, got '" +
                               name + "'");
                }
                o.playChecks.push_back(name);
                from = comma + 1;
            }
        } else if (flag == "--play-on") {
            o.playOn = true;
        } else if (flag == "--button-player") {
            o.buttonPlayer = true;
        } else if (flag == "--random-player") {
            std::uint64_t s = 0;
            auto [p, ec] = std::from_chars(value.data(), value.data() + value.size(), s);
            if (value.empty() || ec != std::errc() || p != value.data() + value.size())
                return bad(
                    "--random-player needs the seed of the run, a whole number from 0 to "
                    "18446744073709551615, got '" +
                    value + "'");
            o.randomPlayer = s;
        } else if (flag == "--play-seconds") {
            double v = 0.0;
            auto [p, ec] = std::from_chars(value.data(), value.data() + value.size(), v);
            if (value.empty() || ec != std::errc() || p != value.data() + value.size() || !std::isfinite(v) ||
                v <= 0.0 || v > 100000.0)
                return bad(
                    "--play-seconds needs the game seconds a played level may run, above 0, e.g. "
                    "--play-seconds 60; got '" +
                    value + "'");
            o.playSeconds = v;
        } else if (flag == "--frame-times") {
            if (value.empty()) return bad("--frame-times needs a file name, e.g. --frame-times frames.txt");
            o.frameTimes = value;
        } else if (flag == "--record") {
            if (value.empty()) return bad("--record needs a file name, e.g. --record game.tsrec");
            o.record = value;
        } else if (flag == "--replay") {
            if (value.empty()) return bad("--replay needs a recording, e.g. --replay game.tsrec");
            // Reached only when no known flag matched. Dashed words are unknown options; a bare
            // word such as `smoke.scn` is most likely a scenario file, so its message points to
            // --scenario.
            o.replay = value;
        } else if (flag.starts_with("-")) {
            return bad("unknown option '" + flag + "'; see tideshift --help for the options");
        } else {
            return bad("unexpected argument '" + flag + "'; a scenario file goes after --scenario");
        }
    }
    // Asking for help or the version skips the checks on combinations, so `--headless --help`
    // works although --headless alone is refused. A malformed value has already returned its error
    // by now.
    if (o.help || o.version) return r;
    // randomPlayer is tested for presence, not for its number, so a seed of 0 counts as a player
    // too.
    const int players =
        (o.autoplay ? 1 : 0) + (o.idlePlayer ? 1 : 0) + (o.randomPlayer ? 1 : 0) + (o.buttonPlayer ? 1 : 0);
    if (players > 1)
        return bad(
            "one player at a time: choose one of --autoplay, --idle-player, --random-player SEED and "
            "--button-player");
    if (playsALevel(o) && !o.level) {
        // At most one player is set at this point and playsALevel says there is one, so the last
        // choice can only be --button-player.
        const char* who = o.autoplay       ? "--autoplay"
                          : o.idlePlayer   ? "--idle-player"
                          : o.randomPlayer ? "--random-player"
                                           : "--button-player";
        return bad(std::string(who) + " needs the level to play: add --level N (1 to " +
                   std::to_string(kLevelCount) + ")");
    }
    if (o.autoplay && !o.scenario.empty())
        return bad("--autoplay plays by itself; drop --scenario or --autoplay");
    if (playsALevel(o) && !o.scenario.empty())
        return bad("a player plays by itself; drop --scenario or the player");
    // Naming Game_Play is redundant but does no harm, so only a different scene is refused.
    if (playsALevel(o) && !o.startScene.empty() && o.startScene != "Game_Play")
        return bad(o.autoplay ? "--autoplay plays the Game_Play scene; drop --start-scene"
                              : "a player plays the Game_Play scene; drop --start-scene");
    // A replay counts as a played level here, so these three options may go with --replay. A list
    // holding just "none" is not empty and needs a player or a replay as well.
    if ((o.playSeconds || o.playOn || !o.playChecks.empty()) && !playsALevel(o) && o.replay.empty())
        return bad(
            "--play-seconds, --play-on and --play-checks go with a played level: add --autoplay, "
            "--idle-player, --random-player SEED or "
            "--button-player");
    if (!o.replay.empty()) {
        if (playsALevel(o) || !o.scenario.empty())
            return bad("--replay plays the recorded input; drop --scenario and the players");
        // These test whether the option was given, not what it says: `--seed 0` and `--platform
        // desktop` conflict with the recording just as other values do.
        if (o.level || !o.startScene.empty() || o.seed || o.android)
            return bad(
                "--replay takes the level, scene, seed and platform from the recording; drop --level, "
                "--start-scene, --seed and --platform");
        if (!o.record.empty())
            return bad("--replay and --record cannot go together; record a game, then replay it");
    }
    if (!o.record.empty() && !o.scenario.empty())
        return bad("--record records a game played by hand or by a player; drop --scenario");
    // There is no window to close, so a headless run has to bring its own content or end. --record
    // does not count, since it only writes down what something else plays.
    if (o.headless && o.scenario.empty() && !o.frames && !playsALevel(o) && o.replay.empty())
        return bad(
            "--headless needs something to run: --autoplay, --scenario FILE or --frames N (or a player, or "
            "--replay FILE)");
    if (o.headless && !o.screenshot.empty()) return bad("--screenshot needs the window; drop --headless");
    if (o.headless && o.renderScale)
        return bad("--render-scale sets how the window draws; drop --headless or --render-scale");
    if (o.headless && !o.frameTimes.empty())
        return bad("--frame-times measures the window's frames; drop --headless or --frame-times");
    if (o.headless && o.gles) return bad("--gles chooses how the window draws; drop --headless or --gles");
    // Headless runs with a screenshot were refused above, so this concerns the window, where the
    // picture is of the last frame and a last frame has to be defined.
    if (!o.screenshot.empty() && !o.frames)
        return bad("--screenshot needs --frames N: the frame to capture after");
    // Tries the pattern with a sample number. An absent --screenshot is an empty name, which also
    // gives an empty result, so this one test covers both a missing name and one without a number.
    if (o.screenshotEvery > 0 && numberedFileName(o.screenshot, 1).empty())
        return bad("--screenshot-every needs a numbered file name, e.g. --screenshot fight-%04d.png");
    return r;
}

// The limits and defaults in this text are typed by hand, as they are in several messages above. A
// change to the frame time, render scale or level range has to be made here too, or the help will
// disagree with the parser.
std::string helpText() {
    return R"(Usage: tideshift [options]
Tideshift, an underwater action game. Without options it opens the game window.

  --headless               run without window or sound, at a fixed frame time
  --scenario FILE          play the steps in FILE, check them, exit 0 (passed), 1 (a check
                           failed) or 2 (the scenario or the command line is wrong); headless
                           or in the window (where 'screenshot FILE.png' saves the frame)
  --frames N               stop after N frames
  --dt S                   frame time of a headless run in seconds, 0.0001 to 1 (default 1/60);
                           in the window, a fixed frame time instead of the clock's (for pictures)
  --seed N                 seed of the random source (headless default: a fixed seed;
                           the window seeds from the clock)
  --data-dir DIR           keep stored settings in DIR/settings.db. Without it a headless run
                           uses an in-memory store, so tests never touch the player's saves;
                           the window uses $XDG_DATA_HOME/tideshift or ~/.local/share/tideshift
  --platform android|desktop
                           the platform the game believes it runs on (default desktop)
  --start-scene NAME       the first scene (default Consent_Scene, where a player's run begins;
                           Game_Play with --level)
  --level N                play level N (1 to 10): stored as the current level before the start
  --autoplay               with --level N: the autopilot plays the level through the on-screen
                           controls, prints how it ended and exits 0 (won) or 1 (lost); with
                           --headless as fast as it goes, else in the window at real speed
  --render-scale S         draw the world at S (0.25 to 1) of the window's size and scale it
                           up; the HUD stays sharp (default 1, or 0.6 where the driver
                           draws on the processor; pictures and scenarios draw at 1)
  --gles                   draw with OpenGL ES 3.0 and GLSL ES shaders, as a phone does
                           (--platform android does this too)
  --idle-player            with --level N: nobody plays; the play checks watch the level
  --random-player SEED     with --level N: random but plausible input from SEED (a failing
                           seed is printed; the same seed plays the same run)
  --button-player          with --level N: presses each on-screen button and bound key in turn
                           and checks that each changes something
                           Every player runs the play checks on every frame (nothing under the
                           seabed, no shove without input, attacks, animations, camera, shots,
                           no enemy standing inside the form);
                           a failed check is printed with its frame and object and loses the run
  --play-checks A,B,...    run only these play checks: seabed, shove, animation, camera, shot,
                           flash, attack, overlap, button, key, or none (default: every one)
  --play-on                a failed play check does not end the run, so every fault shows
  --play-seconds S         a played level stops, unfinished, after S game seconds
  --record FILE            write the game's input and frame times to FILE as it is played
  --replay FILE            play a recording back exactly (headless or in the window), run the
                           play checks and print how the level ended
  --log info|error         print every log line, or errors only (the default)
  --screenshot FILE.png    with --frames N: save the window's last frame
  --screenshot-every K     with --screenshot NAME%04d.png: save every K-th frame, numbered
  --frame-times FILE       write the time of every frame in the window, present to present, to
                           FILE in milliseconds, one a line (e.g. with --autoplay)
  --version                print the version
  -h, --help               print this text

Scenario steps, one a line ('#' starts a comment):
  frames N | seconds S | load SCENE
  press PATH | call PATH Type.Operation [ARG]
  key down|up|held NAME | axis NAME VALUE | drag PATH DX DY | joystick PATH H V
  set KEY VALUE
  expect setting KEY VALUE | expect log "TEXT" | expect scene NAME
  expect active PATH yes|no | expect text PATH "TEXT" | expect timescale V
  dump settings|objects|log | screenshot FILE.png (in the window only)
Paths: Canvas/Panel/Button, Parent/#2 (child by index), tag:MainCamera, type:TimeController,
and paths below those (tag:GameController/Panels/#1).
)";
}

// Reads the pattern by hand instead of passing it to printf, so a name from the command line never
// acts as a format string. For `fight-%04d.png` and 12: the '%' is at 6, the width is 4, the rest
// is `.png`, and "12" is padded to give `fight-0012.png`.
std::string numberedFileName(const std::string& pattern, long long n) {
    const std::size_t at = pattern.find('%');
    if (at == std::string::npos || n < 0) return {};
    std::size_t i = at + 1;
    std::size_t width = 0;
    // Stopping once the width reaches 100 keeps it at 999 at most, so a long run of digits cannot
    // overflow it. In `%1234d` the loop stops before the 4, which is not a 'd', and the name is
    // refused.
    while (i < pattern.size() && pattern[i] >= '0' && pattern[i] <= '9' && width < 100)
        width = width * 10 + static_cast<std::size_t>(pattern[i++] - '0');
    // The length is tested first because a pattern may end right after the '%' or its digits, and
    // pattern[i] would then be past the last character.
    if (i >= pattern.size() || pattern[i] != 'd' || width > 18) return {};
    const std::string rest = pattern.substr(i + 1);
    // A second '%' is refused wherever it stands, so `%d-%d` and `%d%%` both give an empty result.
    if (rest.find('%') != std::string::npos) return {};
    std::string digits = std::to_string(n);
    // The width is a minimum: 12345 with `%04d` keeps its five digits, and a plain `%d` has width
    // 0 and adds nothing. Padding is with zeros whether or not the width starts with one.
    if (digits.size() < width) digits.insert(0, width - digits.size(), '0');
    return pattern.substr(0, at) + digits + rest;
}

}  // namespace ts
