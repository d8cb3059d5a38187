#pragma once
// SDL's keys and controller events in the engine's terms.
#include <SDL.h>

#include "platform/input/GamePad.h"
#include "platform/input/Input.h"

namespace ts {

Key keyFromSdl(SDL_Keycode key);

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
