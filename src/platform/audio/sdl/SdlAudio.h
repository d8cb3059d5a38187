#pragma once
// The SDL audio device, pulling samples from a Mixer on SDL's audio thread. The music
// synthesiser loads on a thread of its own, so the first frames are not held up by its sound font.
#include <SDL.h>

#include <atomic>
#include <string>
#include <thread>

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
    // On the game's thread: says once why music could not start, when the loader has found out.
    void poll();

private:
    static void callback(void* user, Uint8* stream, int len);
    SDL_AudioDeviceID device_ = 0;
    int channels_ = 2;
    std::unique_ptr<Mixer> mixer_;
    std::thread synthLoader_;
    std::atomic<bool> loaderDone_{false};
    std::string loaderError_;  // written by the loader before loaderDone_
    bool reported_ = false;
};

}  // namespace ts
