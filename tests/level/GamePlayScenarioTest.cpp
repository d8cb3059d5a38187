/*
 * Runs scripted play-throughs of the gameplay scene, one parameterised test per scenario file. A
 * test reads its file into a Scenario, fills a new world from the full scene registry, loads
 * "Game_Play" and hands both to runScenario, whose result 0 means a pass. Settings, shared values
 * and input belong to the process and not to the world, so they are reset on both sides of a test
 * to keep one scenario's progress out of the next.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <sstream>
#include <string>

#include "app/HeadlessPlatform.h"
#include "app/Scenario.h"
#include "content/Scenes.h"
#include "platform/application/Application.h"
#include "platform/audio/Audio.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/log/Log.h"
#include "platform/settings/Settings.h"
#include "progress/SharedValues.h"

namespace ts {
namespace {

// The gameplay scenarios, each run in this process on the game's full scene registry.
class GamePlayScenarioTest : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override {
        Application::resetForTests();
        Settings::resetForTests();
        resetSharedValuesForTests();
        Audio::clearPlays();
        Input::reset();
        Log::setConsoleEnabled(false);
    }
    // The console switch is process-wide too, so it has to be turned on again for the tests that
    // follow.
    void TearDown() override {
        Log::setConsoleEnabled(true);
        Settings::resetForTests();
        resetSharedValuesForTests();
        Input::reset();
    }
};

TEST_P(GamePlayScenarioTest, Passes) {
    Scenario scenario;
    std::string error;
    // An assertion, not an expectation: after a failed load there is no scenario worth running.
    ASSERT_TRUE(loadScenarioFile(std::string(TS_TEST_DATA_DIR) + "/scenarios/" + GetParam(), scenario, error))
        << error;
    World world;
    registerScenes(world);
    world.loadScene("Game_Play");
    std::ostringstream out, err;
    // What the runner writes is held in the two streams and printed only when the result is not 0.
    EXPECT_EQ(runScenario(world, scenario, out, err), 0) << err.str() << out.str();
}

INSTANTIATE_TEST_SUITE_P(Scenarios, GamePlayScenarioTest,
                         ::testing::Values("game_play_win.scn", "game_play_pause_and_fail.scn",
                                           "game_play_time_over.scn", "game_play_level_repair.scn",
                                           "game_play_critical_damage.scn", "game_play_drowning.scn",
                                           "game_play_next_level_loop.scn"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             // GoogleTest takes only letters, digits and underscores in these
                             // names, and each must be unique. "game_play_win.scn" is cut at its
                             // first dot to "game_play_win", so two files that differ only after
                             // that dot would clash.
                             std::string name = info.param;
                             name = name.substr(0, name.find('.'));
                             for (char& c : name)
                                 if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                             return name;
                         });

}  // namespace
}  // namespace ts
