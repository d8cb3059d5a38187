#pragma once
// The SDL audio device, pulling samples from a Mixer on SDL's audio thread.
#include <SDL.h>

#include "platform/audio/Mixer.h"

namespace ts {

class SdlAudio {
public:
    SdlAudio() = default;
    ~SdlAudio() { close(); }
    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;

    // Opens the default device and makes the mixer the game's sound back end. On failure says so
    // once and leaves sound off (plays are still recorded).
    bool open();
    void close();
    Mixer* mixer() { return mixer_.get(); }

private:
    static void callback(void* user, Uint8* stream, int len);
    SDL_AudioDeviceID device_ = 0;
    int channels_ = 2;
    std::unique_ptr<Mixer> mixer_;
};

}  // namespace ts
