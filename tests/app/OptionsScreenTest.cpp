// The options screen played through the built game, headless, with its file in a folder of
// our own: changes are applied, written, and still there on the next start.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace ts {
namespace {

namespace fs = std::filesystem;

// Each test gets an empty folder that serves as home and data folder of the game, and several
// play() calls in one test share it: that is how a second start finds the options the first one
// wrote.
class OptionsScreenTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("tideshift-optscreen-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    // Runs the steps on the main menu; returns the exit status, output in `out`.
    int play(const std::string& steps) {
        fs::path scn = dir / "steps.scn";
        // The unnamed stream is closed at the end of this statement, so the steps are on disk
        // before the game starts.
        std::ofstream(scn) << "frames 5\npress Canvas/Options\nframes 2\n" << steps;
        std::string cmd = "HOME='" + dir.string() + "' '" + std::string(TS_TIDESHIFT_EXE) +
                          "' --headless --start-scene Main_Menu --data-dir '" + dir.string() +
                          "' --scenario '" + scn.string() + "' >'" + (dir / "out.txt").string() + "' 2>&1";
        int status = std::system(cmd.c_str());
        std::ifstream in(dir / "out.txt");
        std::stringstream ss;
        ss << in.rdbuf();
        out = ss.str();
        // A game ended by a signal has no exit status; -1 keeps it from passing for 0.
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    // Reads the options afresh on each call, so it shows what the latest run left; a missing file
    // gives an empty string.
    std::string file() {
        std::ifstream in(dir / "options.toml");
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }
    fs::path dir;
    std::string out;
};

constexpr const char* kGeneral = "OptionsScreen/Panel/GeneralPage/";

TEST_F(OptionsScreenTest, ChangesAreWrittenAndStillThereOnTheNextStart) {
    std::string g = kGeneral;
    // Two presses take the master volume from its default of 100 to 80, ten a press.
    ASSERT_EQ(
        play("press " + g + "MasterDown\npress " + g + "MasterDown\npress " + g + "MusicDown\npress " + g +
             "Fps\npress " + g + "PauseOnFocusLoss\nframes 2\nexpect text " + g + "MasterValue \"80%\"\n"),
        0)
        << out;
    EXPECT_NE(file().find("master = 80\n"), std::string::npos) << file();
    EXPECT_NE(file().find("music = 70\n"), std::string::npos) << file();
    EXPECT_NE(file().find("pause_on_focus_loss = false"), std::string::npos) << file();
    // A new process with the same folder: the values can only come from the file. Pressing
    // Defaults afterwards must reach the file too, which the check for 100 below proves.
    ASSERT_EQ(play("expect text " + g + "MasterValue \"80%\"\nexpect text " + g + "Fps/Value \"On\"\n" +
                   "expect text " + g + "PauseOnFocusLoss/Value \"Off\"\n" +
                   "press OptionsScreen/Panel/Defaults\n" + "frames 1\nexpect text " + g +
                   "MasterValue \"100%\"\n"),
              0)
        << out;
    EXPECT_NE(file().find("master = 100\n"), std::string::npos) << file();
}

// Control2 is pressed only once: after the refused T the row still waits for a key, so Z goes to
// the same row. Each key is held for a frame and released before the next step. The new key
// replaces the row's first key and leaves Up as its second.
TEST_F(OptionsScreenTest, ARebindTakesTheKeyByPositionAndAKeyInUseIsShownNotTaken) {
    // Row 2 is Forward (after Right and Left). T is Transform's: refused with a message; Z is free: taken.
    ASSERT_EQ(
        play(
            "press OptionsScreen/Panel/Controls\nframes 1\npress OptionsScreen/Panel/ControlsPage/Control2\n"
            "frames 1\nkey down T\nframes 1\nkey up T\nframes 1\n"
            "expect text OptionsScreen/Panel/Message \"T is already used for Transform; press another key\"\n"
            "key down Z\nframes 1\nkey up Z\nframes 1\n"
            "expect text OptionsScreen/Panel/ControlsPage/Control2/Keys \"Z, Up\"\n"),
        0)
        << out;
    EXPECT_NE(file().find("'Joystick1.vertical+' = [ 'Z', 'Up' ]"), std::string::npos) << file();
    // Looks for the quoted key name, so a T inside a longer word does not count.
    EXPECT_EQ(file().find("'T'"), std::string::npos) << file();
}

}  // namespace
}  // namespace ts
