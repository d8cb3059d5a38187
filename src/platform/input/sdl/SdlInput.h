#pragma once
// SDL's keys and controller events in the engine's terms.
#include <SDL.h>

#include <string>

#include "platform/input/GamePad.h"
#include "platform/input/Input.h"

namespace ts {

// Keys are told apart by where they sit on the keyboard (SDL scancodes), named after the US layout:
// Key::W is the key above S whatever letter it prints, so W A S D stay a cross on AZERTY and
// QWERTZ keyboards.
Key keyFromScancode(SDL_Scancode key);
SDL_Scancode scancodeFromKey(Key key);
// What the player's own layout prints on that key ("Z" for Key::W on AZERTY), for menus.
std::string layoutKeyLabel(Key key);

// Keeps the opened game controllers and feeds GamePad from their events.
class SdlControllers {
public:
    SdlControllers() = default;
    ~SdlControllers();
    SdlControllers(const SdlControllers&) = delete;
    SdlControllers& operator=(const SdlControllers&) = delete;

    void openAll();
    // True when the event was a controller event (consumed).
    bool handle(const SDL_Event& e);

private:
    void open(int deviceIndex);
    static constexpr int kMax = 8;
    SDL_GameController* pads_[kMax] = {};
};

}  // namespace ts
