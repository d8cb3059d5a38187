/*
 * Plays three scripted runs through the menus, one test per script file, and passes a run when
 * runScenario returns 0. The environment and the keyboard focus are reset before the world is
 * built, because that state is process-wide and outlives a World.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "app/HeadlessPlatform.h"
#include "app/Scenario.h"
#include "content/Scenes.h"
#include "frontend/GarageFixture.h"
#include "platform/application/Application.h"
#include "platform/ui/Ui.h"

namespace ts {
namespace {

// The front-end scenarios, each from the scene the game opens in, on the full scene registry.
class FrontendScenarioTest : public ::testing::TestWithParam<const char*> {};

TEST_P(FrontendScenarioTest, Passes) {
    test::GarageEnvironment env;
    UiFocus::reset();
    Scenario scenario;
    std::string error;
    ASSERT_TRUE(loadScenarioFile(std::string(TS_TEST_DATA_DIR) + "/scenarios/" + GetParam(), scenario, error))
        << error;
    World world;
    registerScenes(world);
    world.loadScene(defaultStartScene(world));
    std::ostringstream out, err;
    EXPECT_EQ(runScenario(world, scenario, out, err), 0) << err.str() << out.str();
    // The quit request is held by Application and not by the world, so it can still be read after
    // the run.
    if (std::string(GetParam()) == "frontend_exit.scn")
        EXPECT_TRUE(Application::quitRequested()) << "yes quits";
    UiFocus::reset();
}

INSTANTIATE_TEST_SUITE_P(Scenarios, FrontendScenarioTest,
                         ::testing::Values("frontend_first_run.scn", "frontend_exit.scn",
                                           "frontend_keyboard.scn"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             // A gtest parameter name may hold only letters, digits and
                             // underscores, so the extension is cut off: frontend_exit.scn becomes
                             // frontend_exit.
                             std::string name = info.param;
                             return name.substr(0, name.find('.'));
                         });

}  // namespace
}  // namespace ts
