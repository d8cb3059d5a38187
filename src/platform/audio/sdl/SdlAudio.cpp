#include "platform/audio/sdl/SdlAudio.h"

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
    mixer_ = std::make_unique<Mixer>(want.freq);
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
    SDL_PauseAudioDevice(device_, 0);
    return true;
}

void SdlAudio::close() {
    if (!device_) return;
    if (Audio::backend() == mixer_.get()) Audio::setBackend(nullptr);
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
