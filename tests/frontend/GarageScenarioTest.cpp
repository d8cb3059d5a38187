/*
 * Plays five scripted garage runs, one test per script file, each starting directly in the
 * "Vehicle" scene and passing when runScenario returns 0. The environment comes before the world,
 * so that settings, adverts and remote configuration are fresh when the scene loads.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "app/HeadlessPlatform.h"
#include "app/Scenario.h"
#include "frontend/GarageFixture.h"

namespace ts {
namespace {

// The garage scenarios, each run in this process on the game's full scene registry.
class GarageScenarioTest : public ::testing::TestWithParam<const char*> {};

TEST_P(GarageScenarioTest, Passes) {
    test::GarageEnvironment env;
    Scenario scenario;
    std::string error;
    // ASSERT and not EXPECT: without a loaded script there is nothing worth running.
    ASSERT_TRUE(loadScenarioFile(std::string(TS_TEST_DATA_DIR) + "/scenarios/" + GetParam(), scenario, error))
        << error;
    World world;
    registerScenes(world);
    world.loadScene("Vehicle");
    std::ostringstream out, err;
    EXPECT_EQ(runScenario(world, scenario, out, err), 0) << err.str() << out.str();
}

INSTANTIATE_TEST_SUITE_P(Scenarios, GarageScenarioTest,
                         ::testing::Values("garage_first_start.scn", "garage_buy.scn", "garage_video.scn",
                                           "garage_select_plays.scn", "garage_advert_key.scn"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             // The extension is cut off because gtest allows no dot in a parameter
                             // name.
                             std::string name = info.param;
                             name = name.substr(0, name.find('.'));
                             return name;
                         });

}  // namespace
}  // namespace ts
