#pragma once
// What the game does when the system changes its life: a level in play pauses (its pause panel
// up, game time frozen) when the app goes to the background, or when the window loses focus and
// the player wants that; the options are written so nothing waits unsaved while the app may be
// ended; low memory and the end of the app are logged.
#include "platform/application/Application.h"

namespace ts {

class World;

class AppLifecycle {
public:
    void handle(AppEvent event, World& world);
    // Shows the pause panel of the level in play through the HUD's own pause; false (doing
    // nothing) when no level runs: a menu, a panel already up, game time already frozen.
    static bool pauseLevelInPlay(World& world);
    // Runs driven by automation (a scenario, a player, a recording, a frame count) are not
    // paused by the focus moving to another window: only the player's own game is.
    void setAutomated(bool automated) { automated_ = automated; }

private:
    bool automated_ = false;
};

}  // namespace ts
