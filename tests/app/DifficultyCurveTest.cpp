// The levels press harder as they go: a player who does nothing survives the first levels, and
// from the middle of the game on is destroyed, each level sooner than the one before. Played the
// way `tideshift --headless --idle-player --level N --play-checks none` plays it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "app/App.h"
#include "progress/ProgressKeys.h"
#include "progress/SharedValues.h"

namespace ts {
namespace {

// The first level on which the enemies destroy a player who does nothing.
constexpr int kFirstDeadlyLevel = 5;

struct IdleRun {
    std::string line;  // "idle level 5: failed (...) kills=0/4 time=66.5s health=0"
    bool destroyed = false;
    double seconds = 0.0;
};

IdleRun idle(int level, double limitSeconds) {
    resetSharedValuesForTests();
    std::ostringstream out, err;
    char limit[32];
    std::snprintf(limit, sizeof limit, "%.0f", limitSeconds);
    runApp(std::vector<std::string>{"--headless", "--idle-player", "--level", std::to_string(level),
                                    "--play-checks", "none", "--play-seconds", limit},
           out, err);
    IdleRun r;
    std::istringstream lines(out.str());
    for (std::string l; std::getline(lines, l);)
        if (l.rfind("idle level", 0) == 0) r.line = l;
    r.destroyed = r.line.find("critically damaged") != std::string::npos;
    const std::size_t at = r.line.find("time=");
    if (at != std::string::npos) r.seconds = std::strtod(r.line.c_str() + at + 5, nullptr);
    return r;
}

TEST(DifficultyCurveTest, AnIdlePlayerIsDestroyedFromTheMiddleLevelsOnEachLevelSooner) {
    double previous = 0.0, firstDeath = 0.0;
    for (int level = kFirstDeadlyLevel; level <= kLevelCount; ++level) {
        SCOPED_TRACE("level " + std::to_string(level));
        // Two minutes: every level from here on is still running by then, were nobody to attack.
        const IdleRun r = idle(level, 120.0);
        ASSERT_TRUE(r.destroyed) << r.line;
        if (level > kFirstDeadlyLevel) EXPECT_LT(r.seconds, previous) << r.line;
        if (level == kFirstDeadlyLevel) firstDeath = r.seconds;
        previous = r.seconds;
    }
    // The early levels leave time to learn: the same player outlasts the first deadly level.
    for (int level = 1; level < kFirstDeadlyLevel; ++level) {
        SCOPED_TRACE("level " + std::to_string(level));
        const IdleRun r = idle(level, firstDeath + 2.0);
        EXPECT_FALSE(r.destroyed) << r.line;
        EXPECT_GT(r.seconds, firstDeath) << r.line;
    }
}

}  // namespace
}  // namespace ts
