/*
 * Checks where the game finds its data and the player's folders, that whole files are read alike
 * by two readers, and that the man page covers the command line. Folder lookups run through tables
 * of cases, with environment values and paths passed in as arguments. Tests that need real files
 * build them under a scratch folder that the fixture clears before and after each test. The reader
 * choice is shared state, so the test that changes it also sets it back.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "app/Options.h"
#include "platform/application/sdl/SdlPlatformLayer.h"
#include "platform/files/GameFiles.h"

namespace ts {
namespace {

namespace fs = std::filesystem;

class GameFilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps two test runs at the same time from deleting each other's folder.
        // Tests within one process share the path, so each relies on the clearing below.
        dir = fs::temp_directory_path() / ("tideshift-files-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    // Creates the parent folders first, because an output stream does not. The stream is a
    // temporary, so the file is closed and complete when the statement ends.
    void touch(const fs::path& p, const std::string& text = "x") {
        fs::create_directories(p.parent_path());
        std::ofstream(p) << text;
    }
    fs::path dir;
};

TEST_F(GameFilesTest, DataFolderComesFromTheOverrideThenBesideTheExecutableThenTheBuiltInOne) {
    // An installed layout: prefix/bin/tideshift and prefix/share/tideshift/levels.
    fs::path installed = dir / "usr" / "bin" / "tideshift";
    touch(installed);
    // Folds any ".." by text alone, because the result is compared as a string:
    // usr/bin/../share/tideshift would become usr/share/tideshift.
    fs::path share = (installed.parent_path() / TS_DATA_DIR_FROM_BIN).lexically_normal();
    fs::path bare = dir / "elsewhere" / "bin" / "tideshift";
    touch(bare);
    struct Case {
        const char* what;
        // No value means the variable is unset, while "" means it is set but empty. Both must fall
        // through to the next place.
        std::optional<std::string_view> env;
        fs::path exe;
        bool levelsInstalled;
        std::string expected;
    } cases[] = {
        {"the override wins", "/opt/ts-data", installed, true, "/opt/ts-data"},
        {"an empty override is no override", "", installed, true, share.string()},
        {"installed beside the executable", std::nullopt, installed, true, share.string()},
        {"a folder without levels is not the data", std::nullopt, installed, false, "/built/in"},
        {"no executable path known", std::nullopt, fs::path(), true, "/built/in"},
        {"a build tree's executable", std::nullopt, bare, true, "/built/in"},
    };
    for (const auto& c : cases) {
        // Cleared for each row, or levels left by an earlier row would be found in the row that
        // expects none.
        fs::remove_all(share);
        if (c.levelsInstalled) touch(share / "levels" / "level01.toml");
        EXPECT_EQ(GameFiles::findDataDir(c.env, c.exe.string(), "/built/in"), c.expected) << c.what;
    }
}

TEST_F(GameFilesTest, UserFoldersFollowXdgThenHomeThenTheAppFolder) {
    using GameFiles::UserDir;
    struct Case {
        UserDir which;
        // An unset, empty or relative value is passed over, for HOME as well as XDG. For the app
        // folder, an empty string means there is none, and with nothing usable the answer is empty
        // too.
        std::optional<std::string_view> xdg, home;
        std::string_view app;
        std::string expected;
    } cases[] = {
        {UserDir::Data, "/x/data", "/home/p", "", "/x/data/tideshift"},
        {UserDir::Config, std::nullopt, "/home/p", "", "/home/p/.config/tideshift"},
        {UserDir::State, "", "/home/p", "", "/home/p/.local/state/tideshift"},
        {UserDir::Data, std::nullopt, "/home/p", "/pref", "/home/p/.local/share/tideshift"},
        // A relative XDG value is ignored, as the base-directory rules ask.
        {UserDir::Config, "rel/cfg", "/home/p", "", "/home/p/.config/tideshift"},
        // No XDG, no HOME: a phone. The app's own folder from SDL_GetPrefPath holds everything.
        {UserDir::Data, std::nullopt, std::nullopt, "/data/app/files/", "/data/app/files/"},
        {UserDir::Config, std::nullopt, "", "/data/app/files", "/data/app/files/config"},
        {UserDir::State, std::nullopt, "relative", "", ""},
    };
    // XDG and HOME results end in the game's own folder name, while the app folder is used as it
    // stands for data and gains "config" for settings.
    for (const auto& c : cases)
        EXPECT_EQ(GameFiles::userDirFrom(c.which, c.xdg, c.home, c.app), c.expected)
            << static_cast<int>(c.which) << " " << c.xdg.value_or("(unset)") << " "
            << c.home.value_or("(unset)");
}

TEST_F(GameFilesTest, BothReadersReadWholeFilesAndSayWhyTheyCannot) {
    std::string big(100000, '\0');
    // Since 7 is odd, the pattern runs through all 256 byte values before it repeats: i = 37 gives
    // 259, which wraps to 3. A reader that stops at a zero byte or changes line ends would fail.
    for (std::size_t i = 0; i < big.size(); ++i) big[i] = static_cast<char>(i * 7);
    touch(dir / "big.bin", big);
    touch(dir / "empty.txt", "");
    for (GameFiles::Reader reader : {&GameFiles::readWithStreams, &readWithSdl}) {
        GameFiles::setReader(reader);
        std::string got, why;
        EXPECT_TRUE(GameFiles::readFile((dir / "big.bin").string(), got, why)) << why;
        EXPECT_EQ(got, big);
        // An empty file is a success that must clear old text, whereas a failed read below must
        // leave the caller's string alone.
        got = "stale";
        EXPECT_TRUE(GameFiles::readFile((dir / "empty.txt").string(), got, why)) << why;
        EXPECT_EQ(got, "");
        got = "kept";
        EXPECT_FALSE(GameFiles::readFile((dir / "missing.toml").string(), got, why));
        EXPECT_EQ(why, "cannot be opened");
        EXPECT_EQ(got, "kept");
        EXPECT_FALSE(GameFiles::readFile(dir.string(), got, why));
        EXPECT_EQ(why, "is a folder, not a file");
    }
    // Otherwise the last reader of the loop would stay in force for later tests.
    GameFiles::setReader(nullptr);
}

TEST(ManPageTest, NamesEveryCommandLineOption) {
    std::ifstream in(std::string(TS_SOURCE_DIR) + "/dist/tideshift.6.in");
    ASSERT_TRUE(in) << "dist/tideshift.6.in is missing";
    // The extra parentheses keep this from being parsed as a function declaration.
    std::string page((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // In roff a dash is written \-.
    auto roff = [](std::string flag) {
        std::string out;
        for (char c : flag) out += c == '-' ? std::string("\\-") : std::string(1, c);
        return out;
    };
    std::string help = helpText();
    for (std::size_t at = help.find("  --"); at != std::string::npos; at = help.find("  --", at + 1)) {
        std::size_t end = help.find_first_of(" \n|=", at + 2);
        // An option counts when two spaces stand before its dashes, so "  --name=N" gives
        // "--name". If nothing ends the flag, the oversized length is cut at the end of the text.
        std::string flag = help.substr(at + 2, end - at - 2);
        EXPECT_NE(page.find(roff(flag)), std::string::npos)
            << flag << " is in --help but not in the man page";
    }
}

}  // namespace
}  // namespace ts
