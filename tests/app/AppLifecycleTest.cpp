// The game's answer to the system's life events, sent as SDL events to a real (hidden) window
// playing level 1. Needs a display (the CI runs these under xvfb-run); without one they skip.
#include <SDL.h>
#include <gtest/gtest.h>

#include "app/AppLifecycle.h"
#include "app/DeviceAppPlatform.h"
#include "content/Scenes.h"
#include "hud/GamePlayUIController.h"
#include "platform/application/Application.h"
#include "platform/application/GameOptions.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/render/Screen.h"
#include "platform/settings/Settings.h"
#include "progress/SharedValues.h"

namespace ts {
namespace {

class AppLifecycleWindowedRun : public ::testing::Test {
protected:
    void SetUp() override {
        Settings::resetForTests();
        Settings::openInMemory();
        resetSharedValuesForTests();
        GameOptions::resetForTests();
        Application::clearQuitRequest();
        Settings::setInt("LevelNo", 1);
        // Other tests' windows on the same display may take the focus; only the test of it
        // lets a focus loss pause.
        GameOptions::current().pauseOnFocusLoss = false;
        DeviceOptions d;
        d.hidden = true;
        d.audio = false;
        d.vsync = false;
        if (!platform.init(d)) GTEST_SKIP() << "no display to open a window on";
        registerScenes(world);
        world.makeCurrent();
        world.loadScene("Game_Play");
        frames(5);
    }
    void TearDown() override {
        Settings::resetForTests();
        resetSharedValuesForTests();
        GameOptions::resetForTests();
        Application::clearQuitRequest();
        Input::reset();
        Screen::setSize(1920, 1080);
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            platform.beginFrame(world);
            world.runFrame(1.0 / 60.0);
            platform.endFrame(world);
        }
    }
    void send(Uint32 type) {
        SDL_Event e{};
        e.type = type;
        ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
    }
    void sendWindow(Uint8 what) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = what;
        e.window.windowID = SDL_GetWindowID(SDL_GL_GetCurrentWindow());  // the game's window
        ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
    }
    GamePlayUIController* hud() {
        GameObject* o = world.findWithTag("GameControllerUI");
        return o ? o->getComponent<GamePlayUIController>() : nullptr;
    }
    bool pausePanelShown() {
        GamePlayUIController* h = hud();
        return h && h->allPanels && h->allPanels->child(0) && h->allPanels->child(0)->activeSelf();
    }

    World world;
    // Declared after the world and so destroyed before it.
    DeviceAppPlatform platform{std::nullopt, ""};
};

TEST_F(AppLifecycleWindowedRun, GoingToTheBackgroundPausesTheLevelAndComingBackLeavesItPaused) {
    ASSERT_NE(hud(), nullptr);
    ASSERT_FALSE(pausePanelShown());
    // Game time must be running beforehand, or the zero expected after the pause would prove
    // nothing.
    ASSERT_GT(world.timeScale(), 0.0f);
    send(SDL_APP_WILLENTERBACKGROUND);
    send(SDL_APP_DIDENTERBACKGROUND);
    frames(3);
    EXPECT_TRUE(pausePanelShown());
    EXPECT_TRUE(hud()->isPaused);
    EXPECT_EQ(world.timeScale(), 0.0f);
    EXPECT_TRUE(platform.device().inBackground());

    // Coming back clears the background flag but must leave the panel up.
    send(SDL_APP_WILLENTERFOREGROUND);
    send(SDL_APP_DIDENTERFOREGROUND);
    frames(3);
    EXPECT_FALSE(platform.device().inBackground());
    EXPECT_TRUE(pausePanelShown()) << "the player resumes, not the system";
    // A second trip away while paused changes nothing.
    send(SDL_APP_WILLENTERBACKGROUND);
    frames(1);
    EXPECT_TRUE(hud()->isPaused);
}

TEST_F(AppLifecycleWindowedRun, FocusLossPausesOnlyWhenTheOptionSaysSo) {
    sendWindow(SDL_WINDOWEVENT_FOCUS_LOST);
    frames(2);
    EXPECT_FALSE(pausePanelShown());
    // The option is changed in the middle of the level and the same event sent again, so the
    // handler has to read it when the event arrives and not once at start.
    GameOptions::current().pauseOnFocusLoss = true;
    sendWindow(SDL_WINDOWEVENT_FOCUS_LOST);
    frames(2);
    EXPECT_TRUE(pausePanelShown());
}

TEST_F(AppLifecycleWindowedRun, LowMemoryIsLoggedAndTerminatingEndsTheRun) {
    send(SDL_APP_LOWMEMORY);
    frames(1);
    EXPECT_FALSE(Application::quitRequested());
    EXPECT_FALSE(pausePanelShown());
    send(SDL_APP_TERMINATING);
    // Called directly for its result: false tells the main loop to stop, and the quit request must
    // be set by the same call.
    EXPECT_FALSE(platform.beginFrame(world));
    EXPECT_TRUE(Application::quitRequested());
}

}  // namespace
}  // namespace ts
