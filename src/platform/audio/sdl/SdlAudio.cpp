#include "platform/audio/sdl/SdlAudio.h"

#include "platform/audio/sdl/FluidMidiSynth.h"
#include "platform/log/Log.h"

namespace ts {

bool SdlAudio::open() {
    if (device_) return true;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::error(std::string("sound: no audio device (") + SDL_GetError() + "); the game runs silent");
        return false;
    }
    SDL_AudioSpec want{}, have{};
    want.freq = 44100;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = 1024;
    want.callback = &SdlAudio::callback;
    want.userdata = this;
    mixer_ = std::make_unique<Mixer>(want.freq, 48);
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (!device_) {
        Log::error(std::string("sound: cannot open the audio device (") + SDL_GetError() +
                   "); the game runs silent");
        mixer_.reset();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    channels_ = have.channels;
    Audio::setBackend(mixer_.get());
    Music::setSink(mixer_.get());
    SDL_PauseAudioDevice(device_, 0);
    Mixer* mixer = mixer_.get();
    int rate = have.freq;
    synthLoader_ = std::thread([this, mixer, rate] {
        std::string error;
        if (auto synth = makeFluidMidiSynth(rate, error))
            mixer->attachSynth(std::move(synth));
        else
            loaderError_ = "music: " + error + "; the game plays without music";
        loaderDone_.store(true, std::memory_order_release);
    });
    return true;
}

void SdlAudio::poll() {
    if (reported_ || !loaderDone_.load(std::memory_order_acquire)) return;
    reported_ = true;
    if (!loaderError_.empty()) Log::error(loaderError_);
}

void SdlAudio::close() {
    if (!device_) return;
    if (synthLoader_.joinable()) synthLoader_.join();
    if (Audio::backend() == mixer_.get()) Audio::setBackend(nullptr);
    if (Music::sink() == mixer_.get()) Music::setSink(nullptr);
    SDL_CloseAudioDevice(device_);
    device_ = 0;
    mixer_.reset();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudio::callback(void* user, Uint8* stream, int len) {
    auto* self = static_cast<SdlAudio*>(user);
    auto frames = static_cast<std::size_t>(len) / (sizeof(float) * static_cast<std::size_t>(self->channels_));
    self->mixer_->mix(reinterpret_cast<float*>(stream), frames, self->channels_);
}

}  // namespace ts
