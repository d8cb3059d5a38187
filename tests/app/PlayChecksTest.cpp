// The suite plays the game: every level, with the autoplay, an idle player, a random player and
// the button player, under the play checks on every frame, the way
// `tideshift --headless --idle-player --level N --play-seconds 60` runs it. A failed check prints
// its frame and object; a failed random run prints its seed.
//
// TIDESHIFT_RANDOM_SEEDS=N plays N seeds per level instead of one (1..N);
// TIDESHIFT_PLAY_SECONDS=S lets each run play S game seconds instead of 60.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/App.h"
#include "app/PlayChecks.h"
#include "content/LevelData.h"
#include "progress/ProgressKeys.h"
#include "progress/SharedValues.h"

namespace ts {
namespace {

// Checks that still find their fault on this build, each waiting for its mend. They run all the
// same from the command line (`--play-on` shows every fault); the suite leaves them out until the
// game passes them.
const std::set<std::string> kAwaitingMends = {};

enum class Player { Autoplay, Idle, Random, Buttons };

struct PlayCase {
    int level;
    Player player;
};

const char* playerName(Player p) {
    switch (p) {
        case Player::Autoplay:
            return "Autoplay";
        case Player::Idle:
            return "Idle";
        case Player::Random:
            return "Random";
        case Player::Buttons:
            return "Buttons";
    }
    return "?";
}

void PrintTo(const PlayCase& c, std::ostream* os) {
    *os << "level " << c.level << ", " << playerName(c.player);
}

std::string rigName(int level) {
    std::string error;
    auto data = loadLevel(level, &error);
    if (!data) return "Unknown";
    switch (data->rig) {
        case VehicleRig::Follow:
            return "Follow";
        case VehicleRig::Vehicle:
            return "Vehicle";
        case VehicleRig::GunRun:
            return "GunRun";
    }
    return "Unknown";
}

long envNumber(const char* name, long fallback) {
    const char* v = std::getenv(name);
    if (!v || !*v) return fallback;
    char* end = nullptr;
    const long n = std::strtol(v, &end, 10);
    return end && *end == '\0' && n > 0 ? n : fallback;
}

std::string enabledChecks() {
    std::string list;
    for (const std::string& c : PlayChecks::checkNames())
        if (!kAwaitingMends.count(c)) list += (list.empty() ? "" : ",") + c;
    return list;
}

struct PlayRun {
    int rc = -1;
    std::string out;
};

PlayRun play(const PlayCase& c, std::uint64_t seed = 0) {
    resetSharedValuesForTests();
    // The button player ends by itself once it has tried everything, which takes it longer.
    const long seconds = envNumber("TIDESHIFT_PLAY_SECONDS", c.player == Player::Buttons ? 180 : 60);
    std::vector<std::string> args{"--headless", "--level", std::to_string(c.level), "--play-seconds",
                                  std::to_string(seconds)};
    switch (c.player) {
        case Player::Autoplay:
            args.push_back("--autoplay");
            break;
        case Player::Idle:
            args.push_back("--idle-player");
            break;
        case Player::Random:
            args.insert(args.end(), {"--random-player", std::to_string(seed)});
            break;
        case Player::Buttons:
            args.push_back("--button-player");
            break;
    }
    const std::string checks = enabledChecks();
    args.insert(args.end(), {"--play-checks", checks.empty() ? "none" : checks});
    std::ostringstream out, err;
    PlayRun r;
    r.rc = runApp(args, out, err);
    r.out = out.str() + err.str();
    return r;
}

class LevelPlay : public ::testing::TestWithParam<PlayCase> {};

TEST_P(LevelPlay, PassesThePlayChecks) {
    const PlayCase c = GetParam();
    if (c.player == Player::Random) {
        const long seeds = envNumber("TIDESHIFT_RANDOM_SEEDS", 1);
        for (long seed = 1; seed <= seeds; ++seed) {
            const PlayRun r = play(c, static_cast<std::uint64_t>(seed));
            EXPECT_EQ(r.rc, 0) << r.out;
        }
        return;
    }
    const PlayRun r = play(c);
    EXPECT_EQ(r.rc, 0) << r.out;
    // The autoplay wins within the run's time; the others only have to pass the checks.
    if (c.player == Player::Autoplay) {
        EXPECT_NE(r.out.find(": won kills="), std::string::npos) << r.out;
    }
}

std::vector<PlayCase> everyLevelAndPlayer() {
    std::vector<PlayCase> cases;
    for (int level = 1; level <= kLevelCount; ++level)
        for (Player p : {Player::Autoplay, Player::Idle, Player::Random, Player::Buttons})
            cases.push_back({level, p});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(EveryLevel, LevelPlay, ::testing::ValuesIn(everyLevelAndPlayer()),
                         [](const ::testing::TestParamInfo<PlayCase>& info) {
                             char level[16];
                             std::snprintf(level, sizeof level, "Level%02d", info.param.level);
                             return std::string(level) + "_" + rigName(info.param.level) + "_" +
                                    playerName(info.param.player);
                         });

}  // namespace
}  // namespace ts
