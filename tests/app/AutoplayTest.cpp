// The autopilot plays every level to a win through the on-screen controls, in this process, the
// way `tideshift --headless --autoplay --level N --data-dir DIR` runs it; the saves then show the
// reward and the unlock.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "app/App.h"
#include "app/Autoplay.h"
#include "app/Options.h"
#include "level/GamePlayController.h"
#include "platform/settings/Settings.h"
#include "progress/ProgressKeys.h"
#include "progress/SharedValues.h"

namespace ts {
namespace {

namespace fs = std::filesystem;

// Not zero, so the test can tell a reward added to the balance from one that replaces it.
constexpr int kCashBefore = 1000;

// The parameter is the level number. Each level gets a save directory of its own, which the test
// fills before the run and reads after it.
class AutoplayLevelTest : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override {
        resetSharedValuesForTests();
        // Level and process id in the name keep tests running side by side out of each other's
        // saves; clearing it first removes leftovers of an earlier process with the same id.
        dir = fs::temp_directory_path() /
              ("tideshift-autoplay-" + std::to_string(GetParam()) + "-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override {
        // The store is closed before its directory is deleted under it.
        Settings::close();
        fs::remove_all(dir);
    }

    fs::path dir;
};

TEST_P(AutoplayLevelTest, WinsWithinTheTimeLimitAndIsPaid) {
    const int level = GetParam();
    // The level about to be played is the highest unlocked one, so the win unlocks the next.
    ASSERT_TRUE(Settings::open(dir));
    Settings::setInt(kLevelOpen, level);
    Settings::setInt(kTotalCash, kCashBefore);
    // runApp opens the store itself from --data-dir, so the seeded values must be written and the
    // store released first.
    Settings::close();

    std::ostringstream out, err;
    // Winning and the pay alone: the play checks have their own runs of every level (PlayChecksTest).
    const std::vector<std::string> args{"--headless",    "--autoplay", "--level",    std::to_string(level),
                                        "--seed",        "7",          "--data-dir", dir.string(),
                                        "--play-checks", "none"};
    // Runs the whole game in this process and returns what would be the exit code; the report line
    // lands in out and complaints in err.
    const int rc = runApp(args, out, err);
    const std::string line = out.str();
    EXPECT_EQ(rc, 0) << line << err.str();
    const std::string quota = std::to_string(levelQuota(level));
    // rfind with position 0 matches only at the very start, so nothing may be printed ahead of the
    // report line.
    EXPECT_EQ(line.rfind("autoplay level " + std::to_string(level) + ": won kills=", 0), 0u) << line;
    // Only the quota after the slash is fixed; the number of kills before it may vary.
    EXPECT_NE(line.find("/" + quota + " time="), std::string::npos) << line;

    // Opened again to read what the run left on disk rather than values still held in memory.
    ASSERT_TRUE(Settings::open(dir));
    EXPECT_EQ(Settings::getInt(kTotalCash), kCashBefore + GamePlayController::kWinReward);
    // Holds for the last level too: winning level 10 stores 11, so readers of this key must expect
    // a value one past the last level.
    EXPECT_EQ(Settings::getInt(kLevelOpen), level + 1);
    EXPECT_EQ(Settings::getInt(kLevelNo), level);
}

// Range leaves out its end, hence the + 1 to include the last level.
INSTANTIATE_TEST_SUITE_P(EveryLevel, AutoplayLevelTest, ::testing::Range(1, kLevelCount + 1),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return "Level" + std::to_string(info.param);
                         });

// 120 frames are too few to score a kill on level 2, whose quota is 3. The report must say
// "unfinished" and the exit code must be 1, as against 2 for a bad command line.
TEST(AutoplayTest, ARunStoppedBeforeTheLevelEndsIsNotAWin) {
    resetSharedValuesForTests();
    std::ostringstream out, err;
    const int rc = runApp(std::vector<std::string>{"--headless", "--autoplay", "--level", "2", "--frames",
                                                   "120", "--play-checks", "none"},
                          out, err);
    EXPECT_EQ(rc, 1);
    EXPECT_EQ(out.str().rfind("autoplay level 2: unfinished (", 0), 0u) << out.str();
    EXPECT_NE(out.str().find(" kills=0/3 "), std::string::npos) << out.str();
}

// The reason appears in brackets only when there is one: the won, time over and crashed cases have
// none and show no empty brackets.
TEST(AutoplayTest, ReportLineNamesTheOutcome) {
    struct Case {
        AutoplayOutcome outcome;
        const char* reason;
        const char* line;
    } cases[] = {
        {AutoplayOutcome::Won, "", "autoplay level 3: won kills=3/3 time=74.2s health=88"},
        {AutoplayOutcome::Failed, "Player's critically damaged!",
         "autoplay level 3: failed (Player's critically damaged!) kills=3/3 time=74.2s health=88"},
        {AutoplayOutcome::TimeOver, "", "autoplay level 3: time over kills=3/3 time=74.2s health=88"},
        {AutoplayOutcome::Crashed, "", "autoplay level 3: crashed kills=3/3 time=74.2s health=88"},
        {AutoplayOutcome::Unfinished, "the window closed",
         "autoplay level 3: unfinished (the window closed) kills=3/3 time=74.2s health=88"},
    };
    for (const auto& c : cases) {
        AutoplayReport r;
        r.level = 3;
        r.outcome = c.outcome;
        r.reason = c.reason;
        r.kills = 3;
        r.quota = 3;
        // Printed with one decimal, so 74.24 becomes 74.2.
        r.seconds = 74.24;
        r.health = 88;
        EXPECT_EQ(r.line(), c.line);
    }
}

// Most cases stop at the parser, which reports an error as text and runs nothing. Both ends of the
// level range are tried from just outside, 0 and 11, along with a word and a missing value.
TEST(AutoplayTest, BadAutoplayFlagsNameTheFix) {
    struct Case {
        std::vector<std::string> args;
        const char* mentions;
    } cases[] = {
        {{"--headless", "--autoplay"}, "add --level N"},
        {{"--autoplay"}, "add --level N"},
        {{"--headless", "--autoplay", "--level", "0"}, "from 1 to 10, got '0'"},
        {{"--headless", "--autoplay", "--level", "11"}, "from 1 to 10, got '11'"},
        {{"--headless", "--autoplay", "--level", "two"}, "from 1 to 10, got 'two'"},
        {{"--headless", "--autoplay", "--level"}, "--level needs a value"},
        {{"--headless", "--autoplay", "--level", "1", "--scenario", "a.scn"}, "drop --scenario"},
        {{"--headless", "--autoplay", "--level", "1", "--start-scene", "Main_Menu"}, "drop --start-scene"},
        {{"--autoplay=yes", "--level", "1"}, "takes no value"},
    };
    for (const auto& c : cases) {
        ParsedCommandLine p = parseCommandLine(c.args);
        std::string shown;
        for (const auto& a : c.args) shown += a + " ";
        EXPECT_NE(p.error.find(c.mentions), std::string::npos) << shown << "\n" << p.error;
        // The parser's message has no line break of its own; the program adds its name in front
        // and the newline at the end, as the exact text below shows.
        EXPECT_EQ(p.error.find('\n'), std::string::npos) << shown;
    }

    std::ostringstream out, err;
    EXPECT_EQ(runApp(std::vector<std::string>{"--headless", "--autoplay"}, out, err), 2);
    EXPECT_EQ(err.str(), "tideshift: --autoplay needs the level to play: add --level N (1 to 10)\n");
}

// A plain headless run has to be told when to stop, with a scenario or a frame count. Autoplay
// ends with its level, so frames stays unset and no error is raised.
TEST(AutoplayTest, HeadlessAutoplayNeedsNoFrameCount) {
    ParsedCommandLine p = parseCommandLine({"--headless", "--autoplay", "--level", "4", "--seed", "3"});
    ASSERT_EQ(p.error, "");
    EXPECT_TRUE(p.options.autoplay);
    EXPECT_EQ(p.options.level, 4);
    EXPECT_FALSE(p.options.frames.has_value());
}

}  // namespace
}  // namespace ts
