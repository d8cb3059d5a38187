#pragma once
// The SDL audio device, pulling samples from a Mixer on SDL's audio thread. The device is opened
// and the music synthesiser loaded on a thread of their own: looking for a device that is not
// there can take a tenth of a second, and the sound font longer, and neither may hold up a frame.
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

    // Starts opening the default device. Nothing sounds until poll() on the game's thread has
    // found it open and made the mixer the sound back end (plays are recorded meanwhile, and the
    // music and ambience asked for start when it arrives).
    void open();
    // Waits for the opening thread, then closes the device.
    void close();
    Mixer* mixer() { return mixer_.get(); }
    // On the game's thread, each frame: makes the mixer the back end once the device is open, and
    // says once why there is no sound or no music, when the opening thread has found out.
    void poll();
    // The device is open and is the game's sound back end.
    bool playing() const { return attached_; }
    // The opening thread has done (device and synthesiser), whatever the outcome.
    bool settled() const { return loaderDone_.load(std::memory_order_acquire); }

private:
    static void callback(void* user, Uint8* stream, int len);
    void openOnThread();  // the opening thread's work
    SDL_AudioDeviceID device_ = 0;
    int channels_ = 2;
    std::unique_ptr<Mixer> mixer_;
    std::thread opener_;
    // Written by the opener before it sets deviceDone_ (device_, channels_, deviceError_) or
    // loaderDone_ (loaderError_); read on the game's thread only after seeing the flag.
    std::atomic<bool> deviceDone_{false};
    std::atomic<bool> loaderDone_{false};
    std::string deviceError_;
    std::string loaderError_;
    bool attached_ = false;
    bool deviceReported_ = false;
    bool loaderReported_ = false;
};

}  // namespace ts
