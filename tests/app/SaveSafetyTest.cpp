// The built game run as separate processes on one save folder: a second game at the same time,
// and games killed at any moment of a won level. Nothing may be lost or stored half.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "app/RunGame.h"
#include "platform/log/Log.h"
#include "platform/settings/Settings.h"
#include "progress/ProgressKeys.h"

// POSIX headers need not declare this, so it is declared here. posix_spawn gets it so that each
// game runs with the test's own environment.
extern char** environ;

namespace ts {
namespace {

namespace fs = std::filesystem;

// A file that cannot be opened gives an empty string, just like an empty file.
std::string slurp(const fs::path& p) {
    std::ifstream in(p);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// One run of the game in a process of its own, its output kept in files.
class GameProcess {
public:
    GameProcess(const std::vector<std::string>& args, const fs::path& logs, const std::string& name)
        : out_(logs / (name + ".out")), err_(logs / (name + ".err")) {
        // argv owns the strings and cargv only points into them, so argv must be complete before
        // the pointers are taken: growing it later would move the strings. The null at the end
        // marks the end of the list for posix_spawn.
        std::vector<std::string> argv{TS_TIDESHIFT_EXE};
        argv.insert(argv.end(), args.begin(), args.end());
        std::vector<char*> cargv;
        for (auto& a : argv) cargv.push_back(a.data());
        cargv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // Descriptors 1 and 2 go to files and not to pipes, so a game that prints a lot cannot
        // block while the test is busy elsewhere.
        posix_spawn_file_actions_addopen(&actions, 1, out_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_addopen(&actions, 2, err_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        // posix_spawn returns its error directly and leaves the pid unspecified on failure, so -1
        // is set by hand for started() to test.
        if (posix_spawn(&pid_, argv[0].c_str(), &actions, nullptr, cargv.data(), environ) != 0) pid_ = -1;
        posix_spawn_file_actions_destroy(&actions);
    }
    // A test that stops early at an ASSERT still ends and reaps its game here, which leaves
    // neither a running process nor a zombie.
    ~GameProcess() {
        if (pid_ > 0 && !reaped_) {
            kill(pid_, SIGKILL);
            wait();
        }
    }
    bool started() const { return pid_ > 0; }
    void killNow() { kill(pid_, SIGKILL); }
    // The exit code, or -signal when a signal ended it.
    int wait() {
        // A child can be reaped only once, so the first result is kept for later calls. A game
        // that exits with 2 gives 2; one ended by SIGKILL gives -9.
        if (!reaped_) {
            int status = 0;
            waitpid(pid_, &status, 0);
            reaped_ = true;
            code_ = WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
        }
        return code_;
    }
    std::string out() const { return slurp(out_); }
    std::string err() const { return slurp(err_); }

private:
    fs::path out_, err_;
    pid_t pid_ = -1;
    // Once this is true the system may give pid_ to another process, so the destructor must no
    // longer signal it.
    bool reaped_ = false;
    int code_ = 0;
};

class SaveSafetyTest : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // Test name and process id together keep tests that run side by side out of each other's
        // folders.
        dir = fs::temp_directory_path() /
              ("tideshift-save-" + std::string(info->name()) + "-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir / "logs");
    }
    void TearDown() override {
        // Settings may still be open on a folder in dir when a test stops early, so they are reset
        // before the files go.
        Settings::resetForTests();
        fs::remove_all(dir);
    }
    static std::vector<std::string> winLevelOne(const fs::path& save) {
        return {"--headless", "--autoplay", "--level", "1", "--data-dir", save.string()};
    }
    // What a later run would find in the folder.
    static std::vector<std::pair<std::string, int>> stored(const fs::path& save) {
        // A store of its own reads the folder afresh, apart from the Settings of this process.
        // EXPECT is used because ASSERT cannot return from a function that yields a value.
        SettingsStore store;
        EXPECT_TRUE(store.open(save));
        return store.all();
    }
    // A key that was never stored counts as 0, which suits the sums below: a fresh folder has
    // earned nothing.
    static int valueOf(const std::vector<std::pair<std::string, int>>& values, std::string_view key) {
        for (const auto& [k, v] : values)
            if (k == key) return v;
        return 0;
    }
    static bool setAside(const fs::path& save) {
        for (const auto& e : fs::directory_iterator(save))
            if (e.path().filename().string().find(".damaged-") != std::string::npos) return true;
        return false;
    }

    fs::path dir;
};

// The test process plays the part of the first game: it holds the folder open through Settings
// while a real second game tries to use it.
TEST_F(SaveSafetyTest, ASecondGameOnTheSameSaveSaysSoInOneLineAndWritesNothing) {
    const fs::path save = dir / "save";
    Log::setConsoleEnabled(false);
    ASSERT_TRUE(Settings::open(save));
    // A marker value: the second game must leave it at 4.
    Settings::setInt(kLevelNo, 4);
    Log::setConsoleEnabled(true);

    GameProcess second(winLevelOne(save), dir / "logs", "second");
    ASSERT_TRUE(second.started());
    EXPECT_EQ(second.wait(), 2);
    const std::string err = second.err();
    // One newline means one line of output; a usage text or a second message would raise the
    // count.
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    EXPECT_NE(err.find("already running"), std::string::npos) << err;
    EXPECT_NE(err.find(save.string()), std::string::npos) << err;
    EXPECT_EQ(second.out(), "");

    // The folder has to be let go before stored() and the later game can open it.
    Settings::close();
    const auto values = stored(save);
    EXPECT_EQ(valueOf(values, kLevelNo), 4);
    // A second game that had played on regardless would have left 200 here.
    EXPECT_EQ(valueOf(values, kTotalCash), 0);

    // Once the first game has ended the folder is free again.
    GameProcess later(winLevelOne(save), dir / "logs", "later");
    EXPECT_EQ(later.wait(), 0) << later.err();
    EXPECT_EQ(valueOf(stored(save), kTotalCash), 200);
}

// Two games race for one folder in each of five rounds. Whichever comes second is either refused
// or, if the first has already finished, wins as well, so the number of wins varies but the cash
// must match it exactly.
TEST_F(SaveSafetyTest, GamesStartedTogetherStoreEveryWinTheyReport) {
    const fs::path save = dir / "save";
    int wins = 0, refused = 0;
    for (int round = 0; round < 5; ++round) {
        std::vector<std::unique_ptr<GameProcess>> games;
        for (int i = 0; i < 2; ++i)
            games.push_back(std::make_unique<GameProcess>(winLevelOne(save), dir / "logs",
                                                          "g" + std::to_string(round) + std::to_string(i)));
        for (auto& g : games) {
            const int code = g->wait();
            if (code == 0) {
                EXPECT_NE(g->out().find("won"), std::string::npos) << g->out();
                ++wins;
            } else {
                EXPECT_EQ(code, 2) << g->err();
                EXPECT_NE(g->err().find("already running"), std::string::npos) << g->err();
                ++refused;
            }
        }
    }
    EXPECT_EQ(wins + refused, 10);
    // At least one game of each pair must get through, hence 5 rounds give 5 wins or more. Two
    // games that both refused would show up here.
    EXPECT_GE(wins, 5);
    const auto values = stored(save);
    // Every win pays 200 into both values. With 7 wins and 3 refusals both must read 1400; less
    // would mean that one game overwrote another's pay.
    EXPECT_EQ(valueOf(values, kTotalCash), 200 * wins);
    EXPECT_EQ(valueOf(values, kLevelCash), 200 * wins);
}

// Kills land in the later part of the run, around the win at its end.
TEST_F(SaveSafetyTest, GamesKilledAtAnyMomentLoseNoWinAndNeverSplitTheirPay) {
    // 36 kills over 4 folders make 9 batches, so each folder goes through 9 runs in turn.
    constexpr int kKills = 36;
    constexpr int kFolders = 4;  // runs on different folders go side by side
    using Clock = std::chrono::steady_clock;

    // How long one whole run takes here.
    const fs::path probe = dir / "probe";
    // The clock starts before the process does, so start-up time is part of the measured run.
    const auto start = Clock::now();
    GameProcess whole(winLevelOne(probe), dir / "logs", "whole");
    ASSERT_EQ(whole.wait(), 0) << whole.err();
    const auto runTime = Clock::now() - start;
    ASSERT_EQ(valueOf(stored(probe), kTotalCash), 200);

    std::vector<int> completed(kFolders, 0), attempts(kFolders, 0);
    for (int k = 0; k < kKills; k += kFolders) {
        std::vector<std::unique_ptr<GameProcess>> games;
        std::vector<Clock::duration> delays;
        for (int f = 0; f < kFolders && k + f < kKills; ++f) {
            // The share grows from 0.6 for the first kill through 0.85 for number 18 to about 1.09
            // for the last, so the latest kills fall after the expected end and some games may
            // finish.
            const double share = 0.6 + 0.5 * (k + f) / kKills;
            delays.push_back(std::chrono::duration_cast<Clock::duration>(runTime * share));
            games.push_back(std::make_unique<GameProcess>(winLevelOne(dir / ("save" + std::to_string(f))),
                                                          dir / "logs", "k" + std::to_string(k + f)));
        }
        // Delays count from one common moment and rise with f, so sleeping for them in order hits
        // each one without adding up the earlier waits.
        const auto launched = Clock::now();
        for (std::size_t f = 0; f < games.size(); ++f) {
            std::this_thread::sleep_until(launched + delays[f]);
            // A game that has already ended stays a zombie until wait(), so its pid is still its
            // own; the signal changes nothing and wait() still reports 0.
            games[f]->killNow();
        }
        for (std::size_t f = 0; f < games.size(); ++f) {
            const int code = games[f]->wait();
            ++attempts[f];
            if (code == 0)
                ++completed[f];
            else
                EXPECT_EQ(code, -SIGKILL) << games[f]->err();
        }
    }
    for (int f = 0; f < kFolders; ++f) {
        const fs::path save = dir / ("save" + std::to_string(f));
        // A kill can land before the store file exists, and then there is nothing to compare.
        if (!fs::exists(save / "settings.db")) continue;
        EXPECT_FALSE(setAside(save)) << save;
        const auto values = stored(save);
        const int total = valueOf(values, kTotalCash);
        // Both values get the same pay, so a difference would mean that a kill fell between two
        // separate writes.
        EXPECT_EQ(valueOf(values, kLevelCash), total) << save;
        EXPECT_EQ(total % 200, 0) << save;
        // A killed game may have stored its win before it died, so only a range is known. With 9
        // runs of which 3 finished, the total must lie between 600 and 1800.
        EXPECT_GE(total, 200 * completed[f]) << save << ": a finished win is missing";
        EXPECT_LE(total, 200 * attempts[f]) << save;
    }
}

// The windowed game connects to the display before anything else starts: without one it says so
// in one line and opens no saves.
TEST(SaveSafetyNoDisplayTest, WithoutADisplayTheWindowedGameSaysSoOnceAndOpensNoSaves) {
    const fs::path dir = fs::temp_directory_path() / ("tideshift-nodisplay-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    std::vector<std::pair<std::string, std::string>> saved;
    for (const char* var : {"DISPLAY", "WAYLAND_DISPLAY"}) {
        if (const char* v = std::getenv(var)) saved.emplace_back(var, v);
        ::unsetenv(var);
    }
    std::string printed;
    const int rc = test::runGame(dir, "--frames 3 --data-dir '" + (dir / "store").string() + "'", printed);
    for (const auto& [var, value] : saved) ::setenv(var.c_str(), value.c_str(), 1);
    EXPECT_EQ(rc, 2) << printed;
    int lines = 0;
    for (std::size_t at = 0; (at = printed.find("window: ", at)) != std::string::npos; ++at) ++lines;
    EXPECT_EQ(lines, 1) << printed;
    EXPECT_NE(printed.find("display"), std::string::npos) << printed;
    EXPECT_FALSE(fs::exists(dir / "store")) << "the saves were opened";
    fs::remove_all(dir);
}

}  // namespace
}  // namespace ts
