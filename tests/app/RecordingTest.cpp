// A recorded game replays to the same end, headless or recorded in the window; a damaged
// recording is refused by name and line; a scenario run in the window saves its pictures.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/App.h"
#include "progress/SharedValues.h"

namespace ts {
namespace {

namespace fs = std::filesystem;

// An rc of -1 stands for a run that gave no exit code.
struct RunResult {
    int rc = -1;
    std::string out, err;
};

// Plays inside the test's process, where shared values outlive a run. They are reset first, so
// that a replay starts from the same state as the game it repeats and not from that game's
// leftovers.
RunResult runInProcess(const std::vector<std::string>& args) {
    resetSharedValuesForTests();
    std::ostringstream out, err;
    RunResult r;
    r.rc = runApp(args, out, err);
    r.out = out.str();
    r.err = err.str();
    return r;
}

// Makes one shell word of any text. A single quote cannot stand inside single quotes, so each one
// closes the string, adds an escaped quote and opens it again: it's becomes 'it'\''s'.
std::string shellQuote(const std::string& s) {
    std::string q = "'";
    for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

// The built game in its own process (the window needs one of its own).
RunResult runExecutable(const std::vector<std::string>& args, const fs::path& dir) {
    // Home and data folder both lie under the test's folder, so the player's own saves stay out of
    // the run.
    std::string cmd = "HOME=" + shellQuote(dir.string()) +
                      " XDG_DATA_HOME=" + shellQuote((dir / "data").string()) + " " +
                      shellQuote(TS_TIDESHIFT_EXE);
    for (const auto& a : args) cmd += " " + shellQuote(a);
    // The two streams go to separate files, as the report is looked for in the output and the
    // complaints in the errors.
    cmd += " >" + shellQuote((dir / "out.txt").string()) + " 2>" + shellQuote((dir / "err.txt").string());
    RunResult r;
    const int status = std::system(cmd.c_str());
    r.rc = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::ifstream o(dir / "out.txt"), e(dir / "err.txt");
    std::stringstream so, se;
    so << o.rdbuf();
    se << e.rdbuf();
    r.out = so.str();
    r.err = se.str();
    return r;
}

// "kills=3/3 time=17.8s health=98" from a report line.
std::string ending(const std::string& out) {
    // The leading space is part of the search and is skipped in the result. With the match at 20
    // and the line's end at 55, the text starts at 21 and is 34 characters long. If no newline
    // follows, substr stops at the end of the output.
    const auto at = out.find(" kills=");
    if (at == std::string::npos) return "(no report in: " + out + ")";
    return out.substr(at + 1, out.find('\n', at) - at - 1);
}

// The folder's name holds the test's name and the process id, so tests running side by side do not
// share files.
class RecordingTest : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dir = fs::temp_directory_path() /
              ("tideshift-rec-" + std::string(info->name()) + "-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    fs::path dir;
};

// Plays three levels, each with a different kind of player, and compares the kills, time and
// health of both reports. The time is part of the comparison, so a replay that wins a little later
// fails as well.
TEST_F(RecordingTest, AGameRecordedHeadlessReplaysToTheSameEnd) {
    struct Case {
        std::vector<std::string> player;
        const char* level;
        const char* outcome;  // how the replay says the level ended
    } cases[] = {
        {{"--autoplay"}, "2", ": won kills="},
        {{"--random-player", "5"}, "3", ": unfinished ("},
        {{"--button-player"}, "4", ": unfinished ("},
    };
    for (const Case& c : cases) {
        const std::string file = (dir / "game.tsrec").string();
        std::vector<std::string> args{"--headless", "--level",   c.level,    "--play-seconds",
                                      "30",         "--play-on", "--record", file};
        args.insert(args.end(), c.player.begin(), c.player.end());
        const RunResult played = runInProcess(args);
        ASSERT_TRUE(fs::exists(file)) << played.out << played.err;
        // The replay is given neither level nor player: both have to come out of the recording.
        const RunResult replayed = runInProcess({"--headless", "--replay", file});
        // Searching backwards from position 0 can match only at the very start, so this is a test
        // for a prefix.
        EXPECT_EQ(replayed.out.rfind(std::string("replay level ") + c.level + ":", 0), 0u) << replayed.out;
        EXPECT_NE(replayed.out.find(c.outcome), std::string::npos) << replayed.out;
        EXPECT_EQ(ending(replayed.out), ending(played.out)) << c.player.front() << "\n"
                                                            << played.out << replayed.out << replayed.err;
        EXPECT_EQ(replayed.err.find("went astray"), std::string::npos) << replayed.err;
    }
}

TEST_F(RecordingTest, ADamagedRecordingIsRefusedByNameAndLine) {
    struct Case {
        const char* text;
        const char* mentions;
    } cases[] = {
        {"a shopping list\n", ":1: not a tideshift recording"},
        {"tideshift recording 1\nseed 1\nkey W d\n", ":3: \"key\" before the first frame"},
        {"tideshift recording 1\nstart \"Game_Play\"\nframe fast 1280 720\n", ":3: a bad frame line"},
        {"tideshift recording 1\nstart \"Game_Play\"\nframe 0.016 1280 720\nwarp 9\n", ":4: an unknown line"},
    };
    for (const Case& c : cases) {
        const fs::path file = dir / "bad.tsrec";
        std::ofstream(file) << c.text;
        const RunResult r = runInProcess({"--headless", "--replay", file.string()});
        EXPECT_EQ(r.rc, 2) << c.text;
        // The expected text begins with a colon because the message puts the line number straight
        // after the file's full path.
        EXPECT_NE(r.err.find(file.string() + c.mentions), std::string::npos) << r.err;
        EXPECT_NE(r.err.find("--record"), std::string::npos) << r.err;
    }
    // This file was never written, so the refusal is about reading it and names no line.
    const RunResult missing = runInProcess({"--headless", "--replay", (dir / "none.tsrec").string()});
    EXPECT_EQ(missing.rc, 2);
    EXPECT_NE(missing.err.find("cannot read the recording"), std::string::npos) << missing.err;
}

// The game is played in a process of its own and replayed in this one, so the recording file is
// all that passes between them. Only the ending is compared, as the two reports may begin
// differently.
TEST_F(RecordingTest, AWindowedRunRecordedReplaysHeadlessToTheSameEnd) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display to open the window on";
    const std::string file = (dir / "window.tsrec").string();
    const RunResult played =
        runExecutable({"--autoplay", "--level", "1", "--frames", "240", "--play-on", "--record", file}, dir);
    ASSERT_TRUE(fs::exists(file)) << played.out << played.err;
    const RunResult replayed = runInProcess({"--headless", "--replay", file});
    EXPECT_EQ(ending(replayed.out), ending(played.out)) << played.out << replayed.out << replayed.err;
}

TEST_F(RecordingTest, AScenarioWindowedRunSavesItsPicture) {
    const fs::path picture = dir / "moment.png";
    const fs::path scn = dir / "moment.scn";
    // The frames after the screenshot let the run go on past it, and the scene check shows the
    // game is still in play.
    std::ofstream(scn) << "frames 30\nscreenshot " << picture.string()
                       << "\nframes 2\nexpect scene Game_Play\n";
    // Headless the same scenario passes and says there was no picture to take.
    const RunResult headless = runInProcess({"--headless", "--level", "1", "--scenario", scn.string()});
    EXPECT_EQ(headless.rc, 0) << headless.out << headless.err;
    EXPECT_NE(headless.out.find("no screenshot"), std::string::npos) << headless.out;
    // Also a precondition for the second half: as no picture exists yet, one found later was saved
    // by the windowed run.
    EXPECT_FALSE(fs::exists(picture));

    // Skipped only here, so the headless half is checked on machines without a display too.
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display to open the window on";
    const RunResult windowed = runExecutable({"--level", "1", "--scenario", scn.string()}, dir);
    EXPECT_EQ(windowed.rc, 0) << windowed.out << windowed.err;
    ASSERT_TRUE(fs::exists(picture)) << windowed.out << windowed.err;
    // A PNG of the window's fixed picture size.
    std::ifstream png(picture, std::ios::binary);
    // Zeroed first, so a file shorter than 24 bytes leaves zeros and fails the checks below.
    unsigned char head[24] = {};
    png.read(reinterpret_cast<char*>(head), sizeof head);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(head + 1), 3), "PNG");
    // A PNG starts with an 8-byte signature, whose bytes 1 to 3 spell PNG, then the length and
    // type of the header chunk, 4 bytes each. Width and height follow at bytes 16 and 20, highest
    // byte first. A width of 1280 is stored as 0, 0, 5, 0, and 5 << 8 gives 1280; a height of 720
    // is 0, 0, 2, 208, that is 512 + 208.
    const unsigned width = head[16] << 24 | head[17] << 16 | head[18] << 8 | head[19];
    const unsigned height = head[20] << 24 | head[21] << 16 | head[22] << 8 | head[23];
    EXPECT_EQ(width, 1280u);
    EXPECT_EQ(height, 720u);
}

}  // namespace
}  // namespace ts
