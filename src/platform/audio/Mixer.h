#pragma once
// The sound mixer behind a real audio device: voices started by sources, summed at the master
// volume and clipped to -1..1. The device callback pulls samples from another thread, so every
// entry point locks.
#include <cstddef>
#include <mutex>
#include <unordered_set>
#include <vector>

#include "platform/audio/Audio.h"

namespace ts {

class Mixer : public AudioBackend {
public:
    explicit Mixer(int sampleRate = 44100, std::size_t maxVoices = 32);

    void play(const AudioSource& source, const AudioClipRef& clip, float volume, bool loop) override;
    void stop(const AudioSource& source) override;
    void setSourceEnabled(const AudioSource& source, bool enabled) override;
    void setMasterVolume(float volume) override;
    float masterVolume() const;
    void stopAll();

    // Fills `frames` frames of `channels` interleaved floats; mono voices go to every channel.
    void mix(float* out, std::size_t frames, int channels);
    std::size_t voiceCount() const;
    int sampleRate() const { return sampleRate_; }

private:
    struct Voice {
        const void* source = nullptr;
        AudioClipRef clip;
        double position = 0.0;  // in clip samples
        double step = 1.0;      // clip samples per output frame
        float volume = 1.0f;
        bool loop = false;
    };

    mutable std::mutex mutex_;
    int sampleRate_;
    std::size_t maxVoices_;
    float master_ = 1.0f;
    std::vector<Voice> voices_;
    std::unordered_set<const void*> disabled_;
    std::vector<float> scratch_;
};

}  // namespace ts
