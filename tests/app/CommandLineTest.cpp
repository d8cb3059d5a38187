// Runs the built tideshift executable as a user or CI would.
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

namespace ts {
namespace {

namespace fs = std::filesystem;

// What one run of the executable left behind. The code stays -1 unless the process ended with a
// normal exit.
struct Result {
    int code = -1;
    std::string out;
    std::string err;
};

// Inside single quotes the shell takes everything literally except the quote itself, which is
// written by closing, escaping and reopening: it's becomes 'it'\''s'. Paths and control characters
// thus reach the program unchanged.
std::string shellQuote(const std::string& s) {
    std::string q = "'";
    for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

// A file that cannot be opened gives an empty string, so a missing output shows up as a failed
// text check and not as an error here.
std::string slurp(const fs::path& p) {
    std::ifstream in(p);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Tests write scenario files into a private directory, run the executable through the shell and
// compare exit code, output and errors. All state between two runs of one test is in that
// directory.
class CommandLineTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Test name plus process id gives each test its own directory even when several run at
        // once.
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dir = fs::temp_directory_path() /
              ("tideshift-cli-" + std::string(info->name()) + "-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    fs::path write(const std::string& name, const std::string& text) {
        fs::path p = dir / name;
        // The temporary stream is closed at the end of this statement, so the text is on disk
        // before the program is started.
        std::ofstream(p) << text;
        return p;
    }

    // Scenarios here play the built-in test scene, whatever the game's first scene is.
    Result run(const std::vector<std::string>& args, const std::string& env = "") {
        // env goes right before the executable and after the HOME assignment added below, so it
        // can hold a wrapping command such as "env -u DISPLAY". It is not quoted, as the shell has
        // to split it into words.
        std::string cmd = env + " " + shellQuote(TS_TIDESHIFT_EXE);
        for (const auto& a : args) cmd += " " + shellQuote(a);
        // A HOME of our own: whatever happens, the player's saves stay untouched.
        cmd = "HOME=" + shellQuote(dir.string()) + " XDG_DATA_HOME= " + cmd;
        // Each run overwrites both files, so a Result holds the output of its own run alone.
        cmd += " >" + shellQuote((dir / "out.txt").string()) + " 2>" + shellQuote((dir / "err.txt").string());
        int status = std::system(cmd.c_str());
        Result r;
        // std::system returns a wait status and not the exit code, so it has to be unpacked first.
        r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        r.out = slurp(dir / "out.txt");
        r.err = slurp(dir / "err.txt");
        return r;
    }

    fs::path dir;
};

// 0 means the scenario passed, 1 that an expectation failed, 2 that the run could not start
// because of its input. A script file that does not exist counts as the last kind.
TEST_F(CommandLineTest, ScenarioExitCodesAreZeroOneAndTwo) {
    fs::path pass = write("pass.scn",
                          "frames 1\n"
                          "press Canvas/AddButton\n"
                          "expect text Canvas/CountLabel \"1\"\n"
                          "expect log \"count 1\"\n");
    fs::path fail = write("fail.scn",
                          "frames 1\n"
                          "press Canvas/AddButton\n"
                          "expect text Canvas/CountLabel \"5\"\n");
    fs::path malformed = write("bad.scn", "frames 1\nfrobnicate now\n");

    Result r = run({"--headless", "--start-scene", "Test_Scene", "--scenario", pass.string()});
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_NE(r.out.find("passed"), std::string::npos) << r.out;

    r = run({"--headless", "--start-scene", "Test_Scene", "--scenario", fail.string()});
    EXPECT_EQ(r.code, 1);
    // The failed step is the third line of fail.scn, and the message gives both the wanted text
    // and the one found.
    EXPECT_NE(r.err.find(":3: failed: expect text Canvas/CountLabel \"5\" (found \"1\")"), std::string::npos)
        << r.err;

    r = run({"--headless", "--start-scene", "Test_Scene", "--scenario", malformed.string()});
    EXPECT_EQ(r.code, 2);
    EXPECT_NE(r.err.find("bad.scn:2: unknown step \"frobnicate\""), std::string::npos) << r.err;

    r = run({"--headless", "--start-scene", "Test_Scene", "--scenario", (dir / "missing.scn").string()});
    EXPECT_EQ(r.code, 2);
    EXPECT_NE(r.err.find("missing.scn"), std::string::npos) << r.err;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
}

TEST_F(CommandLineTest, TheDemoScenarioPasses) {
    Result r = run({"--headless", "--start-scene", "Test_Scene", "--scenario",
                    std::string(TS_TEST_DATA_DIR) + "/scenarios/test_scene.scn"});
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_NE(r.out.find("GameController active tag=GameController pos=1,2,3\n"), std::string::npos) << r.out;
}

// The bad step comes last, after a button press that would be saved. The second run, on the same
// save directory, then has to find the count still at 0, which shows that the whole file is parsed
// before the first step is carried out.
TEST_F(CommandLineTest, MalformedScenarioRunsNothing) {
    // The store would hold the press if any step ran before the bad line was found.
    fs::path save = dir / "save";
    fs::path bad = write("bad.scn", "frames 1\npress Canvas/AddButton\nkey down NoSuchKey\n");
    EXPECT_EQ(run({"--headless", "--start-scene", "Test_Scene", "--scenario", bad.string(), "--data-dir",
                   save.string()})
                  .code,
              2);
    fs::path check = write("check.scn", "frames 1\nexpect setting TestCount 0\n");
    Result r = run({"--headless", "--start-scene", "Test_Scene", "--scenario", check.string(), "--data-dir",
                    save.string()});
    EXPECT_EQ(r.code, 0) << r.err;
}

TEST_F(CommandLineTest, DataDirKeepsSettingsBetweenRunsAndTheDefaultStoreDoesNot) {
    fs::path save = dir / "save";
    fs::path first = write("first.scn", "set LevelNo 3\nframes 1\npress Canvas/AddFiveButton\n");
    // Contains no press: the label can show 5 only if the scene reads the stored count when it
    // starts.
    fs::path second = write("second.scn",
                            "expect setting LevelNo 3\n"
                            "frames 1\n"
                            "expect text Canvas/CountLabel \"5\"\n"
                            "expect setting TestCount 5\n");
    Result r = run({"--headless", "--start-scene", "Test_Scene", "--scenario", first.string(), "--data-dir",
                    save.string()});
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_TRUE(fs::exists(save / "settings.db"));
    r = run({"--headless", "--start-scene", "Test_Scene", "--scenario", second.string(), "--data-dir",
             save.string()});
    EXPECT_EQ(r.code, 0) << r.err;

    // Without --data-dir a headless run neither reads nor writes a file.
    r = run({"--headless", "--start-scene", "Test_Scene", "--scenario", first.string()});
    ASSERT_EQ(r.code, 0) << r.err;
    // The same check has to fail now, since the run before it had no data directory and its
    // in-memory store ended with the process.
    r = run({"--headless", "--start-scene", "Test_Scene", "--scenario", second.string()});
    EXPECT_EQ(r.code, 1);
    // HOME points at the test directory and XDG_DATA_HOME is empty, so a default save would have
    // landed under .local here.
    EXPECT_FALSE(fs::exists(dir / ".local"));
}

TEST_F(CommandLineTest, BadFlagsExitTwoWithOneMessageNamingTheFix) {
    fs::path ok = write("ok.scn", "frames 1\n");
    // A valid script that becomes too long only with a small frame time: 1000000 s at 0.0001 s a
    // frame is 10000000000 frames, a hundred times the limit.
    fs::path long_ = write("long.scn", "frames 1\nseconds 1000000\n");
    // The scripts named in the cases are well formed, so the flags alone cause the refusal. The
    // start scene with an escape byte must be echoed as visible text, or the message itself could
    // recolour the terminal.
    struct Case {
        std::vector<std::string> args;
        const char* mentions;
    } cases[] = {
        {{"--bogus"}, "unknown option '--bogus'"},
        {{"--headless", "--scenario", ok.string(), "--dt", "0"}, "--dt needs"},
        {{"--headless", "--scenario", ok.string(), "--dt", "fast"}, "--dt needs"},
        {{"--headless", "--scenario", ok.string(), "--dt", "1e-300"},
         "--dt needs a frame time in seconds from 0.0001"},
        {{"--headless", "--scenario", long_.string(), "--dt", "0.0001"}, "is more than 100000000 frames"},
        {{"--headless", "--scenario", ok.string(), "--start-scene", "\x1b[31mred"}, "'\\x1b[31mred'"},
        {{"--headless", "--scenario", ok.string(), "--seed", "-3"}, "--seed needs"},
        {{"--headless", "--scenario", ok.string(), "--platform", "ios"}, "android or desktop"},
        {{"--headless", "--scenario", ok.string(), "--log", "loud"}, "--log takes info"},
        {{"--headless", "--scenario"}, "--scenario needs a value"},
        {{"--headless"}, "--scenario FILE or --frames N"},
        {{"--scenario", ok.string(), "--idle-player", "--level", "1"}, "drop --scenario"},
        {{"--headless", "--frames", "0"}, "--frames needs"},
        {{"--headless", "--frames", "2", "--screenshot", "a.png"}, "drop --headless"},
        {{"--headless", "--scenario", ok.string(), "--start-scene", "Nowhere"}, "Test_Scene"},
        {{"stray"}, "unexpected argument 'stray'"},
        {{"--headless=yes"}, "takes no value"},
        {{"--headless", "--frames", "2", "--gles"}, "drop --headless or --gles"},
    };
    for (const auto& c : cases) {
        Result r = run(c.args);
        std::string shown;
        for (const auto& a : c.args) shown += a + " ";
        EXPECT_EQ(r.code, 2) << shown;
        EXPECT_NE(r.err.find(c.mentions), std::string::npos) << shown << "\n" << r.err;
        // A single newline means a single message: the first problem is reported without a usage
        // text or follow-up errors.
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << shown << "\n" << r.err;
    }
}

TEST_F(CommandLineTest, HelpVersionAndNoDisplay) {
    Result r = run({"--help"});
    EXPECT_EQ(r.code, 0);
    EXPECT_NE(r.out.find("--scenario FILE"), std::string::npos);
    EXPECT_NE(r.out.find("in-memory store"), std::string::npos);

    r = run({"--version"});
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(r.out, std::string("tideshift ") + kVersion + "\n");

    // Both display variables are removed, so the windowed start fails even where the suite itself
    // has a display. The message has to point to --headless.
    r = run({"--frames", "2"}, "env -u DISPLAY -u WAYLAND_DISPLAY");
    EXPECT_EQ(r.code, 2);
    EXPECT_NE(r.err.find("--headless"), std::string::npos) << r.err;
}

TEST_F(CommandLineTest, WindowedRunWritesAScreenshotOfItsLastFrame) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "needs a display (the suite runs under xvfb-run)";
    fs::path shot = dir / "shot.png";
    Result r = run({"--frames", "3", "--screenshot", shot.string(), "--start-scene", "Test_Scene"});
    EXPECT_EQ(r.code, 0) << r.err;
    // A missing file counts as 0 bytes, so this one check covers both a screenshot never written
    // and one too small to hold a picture.
    EXPECT_GT(fs::exists(shot) ? fs::file_size(shot) : 0, 1000u);
}

// Passes many flags in one run, with --seed in its "=" form while the others take a separate
// value, and looks for the effect of the frame time in the closing line.
TEST_F(CommandLineTest, FlagsReachTheRun) {
    fs::path s = write("flags.scn",
                       "frames 1\n"
                       "axis Vertical 1\n"
                       "seconds 1\n"
                       "dump objects\n");
    // At 0.25 s a frame, one second is four frames: the probe rises by 1 either way.
    Result r = run({"--headless", "--scenario", s.string(), "--dt", "0.25", "--log", "info", "--seed=7",
                    "--platform", "android", "--start-scene", "Test_Scene"});
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_NE(r.out.find("Probe active tag=Player pos=0,1,0\n"), std::string::npos) << r.out;
    // The script has four steps. The frames are one from "frames 1" plus four from one second at
    // 0.25 s each, five in all.
    EXPECT_NE(r.out.find("(4 steps, 5 frames)"), std::string::npos) << r.out;

    // --log info shows info lines on the console; the default shows errors only.
    fs::path add = write("add.scn", "frames 1\npress Canvas/AddButton\n");
    r = run({"--headless", "--start-scene", "Test_Scene", "--scenario", add.string(), "--log", "info"});
    EXPECT_NE(r.err.find("count 1"), std::string::npos) << r.err;
    // The same script without --log: the line must now be absent, so the check above cannot pass
    // on output that is printed regardless.
    r = run({"--headless", "--start-scene", "Test_Scene", "--scenario", add.string()});
    EXPECT_EQ(r.err.find("count 1"), std::string::npos) << r.err;

    // A frame count alone is enough to run headless, with no scenario and the game's own first
    // scene.
    r = run({"--headless", "--frames", "3"});
    EXPECT_EQ(r.code, 0) << r.err;
}

}  // namespace
}  // namespace ts
