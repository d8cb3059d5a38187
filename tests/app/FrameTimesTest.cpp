/*
 * Checks the --frame-times option first through parseCommandLine alone, then through the built
 * game. The game runs in a process of its own, so its exit code, printed text and times file are
 * what the test can judge. Its folder carries the process id and is cleared before use, so a file
 * left by an earlier run cannot pass for a result.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/Options.h"
#include "app/RunGame.h"

namespace ts {
namespace {

namespace fs = std::filesystem;

using test::runGame;

TEST(FrameTimesTest, TheFlagNeedsAFileAndTheWindow) {
    EXPECT_NE(parseCommandLine({"--frame-times"}).error.find("--frame-times"), std::string::npos);
    EXPECT_NE(
        parseCommandLine({"--headless", "--frames", "3", "--frame-times", "f.txt"}).error.find("--headless"),
        std::string::npos);
    ParsedCommandLine ok = parseCommandLine({"--frames", "3", "--frame-times", "f.txt"});
    ASSERT_TRUE(ok.error.empty()) << ok.error;
    EXPECT_EQ(ok.options.frameTimes, "f.txt");
}

// N frames in the window give N - 1 times between presents; a file that cannot be written is
// named, and the run says it failed.
TEST(FrameTimesTest, EveryFrameInTheWindowIsTimedAndAnUnwritableFileIsNamed) {
    const fs::path dir = fs::temp_directory_path() / ("tideshift-frametimes-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const std::string store = " --data-dir '" + (dir / "store").string() + "'";
    const fs::path times = dir / "times.txt";
    std::string printed;
    ASSERT_EQ(runGame(dir, "--frames 12 --frame-times '" + times.string() + "'" + store, printed), 0)
        << printed;
    std::ifstream in(times);
    std::vector<double> ms;
    for (double v = 0; in >> v;) ms.push_back(v);
    // The loop stops at the end of the file or at the first thing that is no number; only the
    // former sets eof.
    EXPECT_TRUE(in.eof()) << "only numbers, one a line";
    ASSERT_EQ(ms.size(), 11u) << printed;
    for (double v : ms) EXPECT_GT(v, 0.0);

    // The parent folder does not exist, so opening the file fails whatever rights the user has.
    const fs::path nowhere = dir / "no-such-folder" / "times.txt";
    EXPECT_EQ(runGame(dir, "--frames 3 --frame-times '" + nowhere.string() + "'" + store, printed), 1);
    EXPECT_NE(printed.find(nowhere.string()), std::string::npos) << printed;
    fs::remove_all(dir);
}

}  // namespace
}  // namespace ts
