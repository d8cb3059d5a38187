/*
 * Checks that the options file survives a round trip, that odd values are tamed and that a damaged
 * file is put aside. GameOptions keeps one current set for the process; load takes the directory,
 * and save, which has no argument, writes back there. A reset followed by load plays the part of a
 * restart. Each test gets an empty directory of its own.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/application/GameOptions.h"
#include "platform/log/Log.h"

namespace ts {
namespace {

namespace fs = std::filesystem;

class GameOptionsTest : public ::testing::Test {
protected:
    void SetUp() override {
        GameOptions::resetForTests();
        // The process id keeps test runs going on side by side apart. Ids are reused, so a
        // directory left by a run that was cut short is removed first.
        dir = fs::temp_directory_path() / ("tideshift-options-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override {
        GameOptions::resetForTests();
        fs::remove_all(dir);
    }
    // The stream is a temporary and closes at the end of the statement, so the text is in the file
    // before load reads it.
    void write(const std::string& text) { std::ofstream(dir / GameOptions::kFileName) << text; }
    fs::path dir;
};

TEST_F(GameOptionsTest, ChangedOptionsSurviveARestartInAFileAPersonCanRead) {
    GameOptions::load(dir.string());
    EXPECT_EQ(GameOptions::current(), GameOptions{}) << "no file: the defaults";
    GameOptions& o = GameOptions::current();
    o.masterVolume = 0.25f;
    o.musicVolume = 0.0f;
    o.fullscreen = true;
    o.width = 1920;
    o.height = 1080;
    o.vsync = false;
    o.showFps = true;
    o.pauseOnFocusLoss = false;
    o.keys["Joystick1.vertical+"] = {"Z", "Up"};
    o.pad["FireButton"] = {"B"};
    // A copy, because o refers to the live options, which the reset and the load below overwrite.
    const GameOptions wanted = o;
    ASSERT_TRUE(GameOptions::save());

    GameOptions::resetForTests();
    GameOptions::load(dir.string());
    EXPECT_EQ(GameOptions::current(), wanted);
    std::ifstream in(dir / GameOptions::kFileName);
    std::stringstream text;
    text << in.rdbuf();
    // Volumes are written as whole percentages: 0.25 becomes 25.
    EXPECT_NE(text.str().find("master = 25"), std::string::npos) << text.str();
    EXPECT_NE(text.str().find("pause_on_focus_loss = false"), std::string::npos) << text.str();
}

TEST_F(GameOptionsTest, ValuesOutOfRangeAreBroughtIntoRangeAndUnknownOnesIgnored) {
    // 750 percent comes down to 1.0 and -1 up to 0.0, but nan has no nearest bound and leaves the
    // default. The sides go to kMinWidth and kMaxSide, and the unknown brightness key must not
    // spoil the rest.
    write(
        "[audio]\nmaster = 750\nmusic = -1\neffects = nan\n[display]\nwidth = 10\nheight = 99999999\n"
        "vsync = \"yes\"\nbrightness = 3\n");
    GameOptions::load(dir.string());
    const GameOptions& o = GameOptions::current();
    EXPECT_EQ(o.masterVolume, 1.0f);
    EXPECT_EQ(o.musicVolume, 0.0f);
    EXPECT_EQ(o.effectsVolume, GameOptions{}.effectsVolume);
    EXPECT_EQ(o.width, GameOptions::kMinWidth);
    EXPECT_EQ(o.height, GameOptions::kMaxSide);
    EXPECT_EQ(o.vsync, true) << "a value of the wrong kind keeps the default";
}

TEST_F(GameOptionsTest, ADamagedFileIsSetAsideWithOneMessageAndTheDefaultsUsed) {
    // The header in the third line lacks its bracket. The master value above it is well formed,
    // but is dropped with the rest: the defaults apply as a whole.
    write("[audio]\nmaster = 50\n[display\n");
    auto before = Log::lastSeq();
    GameOptions::load(dir.string());
    EXPECT_EQ(GameOptions::current(), GameOptions{});
    EXPECT_FALSE(fs::exists(dir / GameOptions::kFileName));
    EXPECT_TRUE(fs::exists(dir / "options.toml.damaged"));
    int errors = 0;
    for (const auto& l : Log::history())
        if (l.seq > before && l.level == LogLevel::Error) {
            ++errors;
            // The message has to name the file and the line of the broken header.
            EXPECT_NE(l.text.find("options.toml:3"), std::string::npos) << l.text;
            EXPECT_NE(l.text.find("set aside"), std::string::npos) << l.text;
        }
    EXPECT_EQ(errors, 1);
    // The next save writes a good file again, and the damaged one stays for the player to see.
    GameOptions::current().musicVolume = 0.5f;
    // Goes to the directory given to the earlier load, where the options file no longer exists.
    ASSERT_TRUE(GameOptions::save());
    GameOptions::resetForTests();
    GameOptions::load(dir.string());
    EXPECT_EQ(GameOptions::current().musicVolume, 0.5f);
    EXPECT_TRUE(fs::exists(dir / "options.toml.damaged"));
}

}  // namespace
}  // namespace ts
