/*
 * Maps system events to pausing, saving, logging or quitting. Going to the background and losing
 * focus share pauseLevelInPlay(), which finds the HUD object by its tag and pauses through
 * whichever of the two HUD components is in use.
 */
#include "app/AppLifecycle.h"

#include "hud/GamePlayUIController.h"
#include "hud/GamePlayUIController2.h"
#include "platform/application/GameOptions.h"
#include "platform/core/World.h"
#include "platform/log/Log.h"

namespace ts {
namespace {

// False when the component is absent, disabled or already paused, which lets the caller try the
// other HUD class.
template <typename Hud>
bool pauseWith(GameObject& o) {
    auto* hud = o.getComponent<Hud>();
    if (!hud || !hud->enabled() || hud->isPaused) return false;
    hud->OnButtonPause();
    return true;
}

}  // namespace

bool AppLifecycle::pauseLevelInPlay(World& world) {
    // Losing focus and then entering the background can call this twice; once the first has frozen
    // time, the second stops here.
    if (world.activeSceneName() != "Game_Play" || world.timeScale() == 0.0f) return false;
    GameObject* o = world.findWithTag("GameControllerUI");
    if (!o) return false;
    return pauseWith<GamePlayUIController>(*o) || pauseWith<GamePlayUIController2>(*o);
}

void AppLifecycle::handle(AppEvent event, World& world) {
    switch (event) {
        case AppEvent::WillEnterBackground:
            Log::info(std::string("app: ") + appEventName(event));
            pauseLevelInPlay(world);
            // Progress writes are already on disk when setInt returns; the options follow them.
            GameOptions::save();
            break;
        case AppEvent::FocusLost:
            // The pause is the last operand because it acts: automation and the player's option
            // are checked first, and the log line is written only if a level did pause.
            if (!automated_ && GameOptions::current().pauseOnFocusLoss && pauseLevelInPlay(world))
                Log::info("app: paused as the window lost focus");
            break;
        case AppEvent::LowMemory:
            Log::error("app: the system is short of memory");
            break;
        case AppEvent::Terminating:
            Log::info(std::string("app: ") + appEventName(event));
            GameOptions::save();
            Application::quit();
            break;
        case AppEvent::DidEnterBackground:
        case AppEvent::WillEnterForeground:
        case AppEvent::DidEnterForeground:
            // The level stays paused until the player resumes it.
            Log::info(std::string("app: ") + appEventName(event));
            break;
        case AppEvent::FocusGained:
            break;
    }
}

}  // namespace ts
