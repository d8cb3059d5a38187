/*
 * Runs remote config fetches on simulated frames against small TOML files in a temporary
 * directory. The sources are set first, then a fetch is started, and frames plus polls carry it to
 * completion. Results are read back from the settings store, the pending flag, the advert getter
 * and the log. Settings and remote config are static state shared by the tests, so the fixture
 * resets both before and after each one.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>

#include "platform/core/World.h"
#include "platform/log/Log.h"
#include "platform/remoteconfig/RemoteConfig.h"
#include "platform/settings/Settings.h"

namespace ts {
namespace {

namespace fs = std::filesystem;

class RemoteConfigTest : public ::testing::Test {
protected:
    void SetUp() override {
        Settings::resetForTests();
        RemoteConfig::resetForTests();
        // The test's own name is part of the path, so two tests of this fixture never share files.
        dir = fs::temp_directory_path() /
              ("ts-remote-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        // Clears what an aborted run may have left, since TearDown would not have run then.
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override {
        RemoteConfig::resetForTests();
        Settings::resetForTests();
        fs::remove_all(dir);
    }
    fs::path write(const std::string& name, const std::string& text) {
        // The temporary stream is destroyed at the end of this statement, so the text is flushed
        // and closed before the path is returned.
        std::ofstream(dir / name) << text;
        return dir / name;
    }
    // Starts a fetch and runs frames past its delay.
    void fetchAndWait() {
        RemoteConfig::fetch();
        // 60 frames of 1/60 s make one simulated second, so kFetchSeconds has to stay below that
        // for the fetch to finish here.
        for (int i = 0; i < 60; ++i) {
            world.runFrame(1.0 / 60.0);
            RemoteConfig::poll();
        }
    }
    World world;
    fs::path dir;
};

struct SourceCase {
    const char* name;
    const char* text;          // nullptr: no file at all
    // nullopt means the fetch must leave the settings store empty.
    std::optional<int> check;  // what "RemoteConfigCheck" holds after the fetch
    const char* logPart;       // part of the one error line, when it fails
};

TEST_F(RemoteConfigTest, FetchWritesTheSwitchOnlyOnSuccess) {
    const SourceCase cases[] = {
        {"true", "ShowAdsAndroid = true\n", 1, nullptr},
        {"false", "ShowAdsAndroid = false\n", 0, nullptr},
        {"missing file", nullptr, std::nullopt, "no source found"},
        {"broken syntax", "ShowAdsAndroid = \n", std::nullopt, "remote.toml:1"},
        {"not a boolean", "ShowAdsAndroid = 1\n", std::nullopt, "ShowAdsAndroid = true"},
        {"key absent", "Other = true\n", std::nullopt, "ShowAdsAndroid = true"},
    };
    for (const auto& c : cases) {
        // SetUp runs once per test, not per case, so each case clears the state itself. Without
        // the file removal, "missing file" would read the text of the case before it.
        Settings::resetForTests();
        RemoteConfig::resetForTests();
        fs::remove(dir / "remote.toml");
        if (c.text) write("remote.toml", c.text);
        RemoteConfig::setSources({dir / "remote.toml"});
        // The log history still holds lines of earlier cases; only those with a higher sequence
        // number belong to this one.
        const auto before = Log::lastSeq();
        fetchAndWait();
        EXPECT_FALSE(RemoteConfig::pending()) << c.name;
        const auto stored = Settings::all();
        const bool written = !stored.empty();
        EXPECT_EQ(written, c.check.has_value()) << c.name;
        if (c.check) EXPECT_EQ(Settings::getInt("RemoteConfigCheck"), *c.check) << c.name;
        int errors = 0;
        bool mentioned = false;
        for (const auto& line : Log::history()) {
            if (line.seq <= before || line.level != LogLevel::Error) continue;
            ++errors;
            if (c.logPart && line.text.find(c.logPart) != std::string::npos) mentioned = true;
        }
        // A failure must log exactly one error and a success none.
        EXPECT_EQ(errors, c.logPart ? 1 : 0) << c.name;
        if (c.logPart) EXPECT_TRUE(mentioned) << c.name;
    }
}

TEST_F(RemoteConfigTest, CompletesOnlyAfterItsDelayAndAFailedFetchKeepsTheStoredSwitch) {
    Settings::setInt("RemoteConfigCheck", 1);  // an earlier run's successful fetch
    RemoteConfig::setSources({dir / "absent.toml"});
    RemoteConfig::fetch();
    world.runFrame(RemoteConfig::kFetchSeconds * 0.5);
    RemoteConfig::poll();
    EXPECT_TRUE(RemoteConfig::pending());
    // Together with the half step before, this asks for 1.5 times the delay, which is past the
    // end.
    world.runFrame(RemoteConfig::kFetchSeconds);
    RemoteConfig::poll();
    EXPECT_FALSE(RemoteConfig::pending());
    EXPECT_EQ(Settings::getInt("RemoteConfigCheck"), 1);
    // The stored 1 survives the failure, yet the getter still answers false, so the two are
    // checked separately.
    EXPECT_FALSE(RemoteConfig::showAdsAndroid());
}

TEST_F(RemoteConfigTest, PlayersOverrideWinsOverTheGamesFile) {
    const fs::path mine = write("mine.toml", "ShowAdsAndroid = false\n");
    const fs::path shipped = write("shipped.toml", "ShowAdsAndroid = true\n");
    RemoteConfig::setSources({mine, shipped});
    fetchAndWait();
    EXPECT_EQ(RemoteConfig::showAdsAndroid(), false);
    // The default of -1 tells a stored 0 from a missing key.
    EXPECT_EQ(Settings::getInt("RemoteConfigCheck", -1), 0);

    RemoteConfig::resetForTests();
    // The settings are not reset here, so the 0 stored above must be overwritten with 1 by the
    // second source.
    RemoteConfig::setSources({dir / "none.toml", shipped});
    fetchAndWait();
    EXPECT_EQ(Settings::getInt("RemoteConfigCheck"), 1);
}

TEST_F(RemoteConfigTest, ShippedSourceTurnsHouseAdvertsOn) {
    // Reads the real data file, so switching adverts off there makes this test fail.
    RemoteConfig::setSources({fs::path(TS_DATA_DIR) / "config" / "remote_config.toml"});
    fetchAndWait();
    EXPECT_EQ(RemoteConfig::showAdsAndroid(), true);
}

}  // namespace
}  // namespace ts
