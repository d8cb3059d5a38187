#include "platform/audio/sdl/SdlAudio.h"

#include "platform/audio/ProceduralClips.h"
#include "platform/audio/sdl/FluidMidiSynth.h"
#include "platform/log/Log.h"

namespace ts {

namespace {
constexpr int kRate = 44100;  // SDL converts to whatever the device runs at
}  // namespace

void SdlAudio::open() {
    if (mixer_) return;
    mixer_ = std::make_unique<Mixer>(kRate, 48);
    opener_ = std::thread([this] { openOnThread(); });
}

// Nothing here writes the log (it belongs to the game's thread): what went wrong is kept for poll().
void SdlAudio::openOnThread() {
    // SDL keeps this thread's error text in storage of its own; a thread SDL did not start frees
    // it itself when done.
    struct ThreadStorage {
        ~ThreadStorage() { SDL_TLSCleanup(); }
    } storage;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        deviceError_ = std::string("sound: no audio device (") + SDL_GetError() + "); the game runs silent";
        deviceDone_.store(true, std::memory_order_release);
        loaderDone_.store(true, std::memory_order_release);
        return;
    }
    SDL_AudioSpec want{}, have{};
    want.freq = kRate;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = 1024;
    want.callback = &SdlAudio::callback;
    want.userdata = this;
    const SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (!device) {
        deviceError_ =
            std::string("sound: cannot open the audio device (") + SDL_GetError() + "); the game runs silent";
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        deviceDone_.store(true, std::memory_order_release);
        loaderDone_.store(true, std::memory_order_release);
        return;
    }
    channels_ = have.channels;
    device_ = device;
    SDL_PauseAudioDevice(device_, 0);
    // The ambience the game wants is made here, now that it will be heard, so the game's thread
    // (which hands it to the mixer) does not make it.
    if (std::string ambience = Music::ambienceName(); !ambience.empty()) ProceduralClips::get(ambience);
    deviceDone_.store(true, std::memory_order_release);
    std::string error;
    if (auto synth = makeFluidMidiSynth(mixer_->sampleRate(), error))
        mixer_->attachSynth(std::move(synth));
    else
        loaderError_ = "music: " + error + "; the game plays without music";
    loaderDone_.store(true, std::memory_order_release);
}

void SdlAudio::poll() {
    if (!deviceReported_ && deviceDone_.load(std::memory_order_acquire)) {
        deviceReported_ = true;
        if (device_) {
            Audio::setBackend(mixer_.get());
            Music::setSink(mixer_.get());
            attached_ = true;
        } else {
            Log::error(deviceError_);
        }
    }
    if (!loaderReported_ && loaderDone_.load(std::memory_order_acquire)) {
        loaderReported_ = true;
        if (!loaderError_.empty()) Log::error(loaderError_);
    }
}

void SdlAudio::close() {
    if (opener_.joinable()) opener_.join();
    // A game that ends before it has heard still says why it had no sound.
    if (!deviceReported_ && deviceDone_.load(std::memory_order_acquire) && !device_) poll();
    if (Audio::backend() == mixer_.get()) Audio::setBackend(nullptr);
    if (Music::sink() == mixer_.get()) Music::setSink(nullptr);
    attached_ = false;
    if (device_) {
        SDL_CloseAudioDevice(device_);
        device_ = 0;
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    mixer_.reset();
}

void SdlAudio::callback(void* user, Uint8* stream, int len) {
    auto* self = static_cast<SdlAudio*>(user);
    auto frames = static_cast<std::size_t>(len) / (sizeof(float) * static_cast<std::size_t>(self->channels_));
    self->mixer_->mix(reinterpret_cast<float*>(stream), frames, self->channels_);
}

}  // namespace ts
