#pragma once
// The sound mixer behind a real audio device: voices started by sources, the music from a General
// MIDI synthesiser and a looping ambience, each bus at its own volume, then a limiter on the
// master bus so the sum never goes above -1 dBFS however many sounds play at once. The device
// callback pulls samples from another thread, so every entry point locks.
#include <cstddef>
#include <memory>
#include <mutex>
#include <unordered_set>
#include <vector>

#include "platform/audio/Audio.h"
#include "platform/audio/Music.h"

namespace ts {

class Mixer : public AudioBackend, public MusicSink {
public:
    static constexpr float kCeiling = 0.891f;  // -1 dBFS
    static constexpr float kReleaseSeconds = 0.25f;
    static constexpr float kAmbienceFadeSeconds = 1.5f;

    explicit Mixer(int sampleRate = 44100, std::size_t maxVoices = 32);
    ~Mixer() override;

    void play(const AudioSource& source, const AudioClipRef& clip, float volume, bool loop) override;
    void stop(const AudioSource& source) override;
    void setSourceEnabled(const AudioSource& source, bool enabled) override;
    void setMasterVolume(float volume) override;
    void setVoice(const AudioSource& source, float volume, float pitch) override;
    float masterVolume() const;
    void stopAll();

    // Music: the synthesiser arrives when it has loaded (it may never); tracks asked for before
    // then start on it.
    void attachSynth(std::unique_ptr<MidiSynth> synth);
    bool hasSynth() const;
    void playMusic(MusicTrackRef track, float fadeSeconds) override;
    void playAmbience(AudioClipRef clip, float volume) override;

    // Fills `frames` frames of `channels` interleaved floats; mono voices go to every channel.
    void mix(float* out, std::size_t frames, int channels);
    std::size_t voiceCount() const;
    int sampleRate() const { return sampleRate_; }
    float limiterGain() const;

private:
    struct Voice {
        const void* source = nullptr;
        AudioClipRef clip;
        double position = 0.0;  // in clip samples
        double step = 1.0;      // clip samples per output frame
        double baseStep = 1.0;
        float volume = 1.0f;
        float targetVolume = 1.0f;
        float fade = 1.0f;      // ambience cross-fades
        float fadeStep = 0.0f;  // per frame; negative fades out and then ends the voice
        bool loop = false;
        bool music = false;
    };

    void ambienceLocked(AudioClipRef clip, float volume);

    mutable std::mutex mutex_;
    int sampleRate_;
    std::size_t maxVoices_;
    float master_ = 1.0f;
    float limiter_ = 1.0f;
    float releaseCoeff_;
    std::vector<Voice> voices_;
    std::unordered_set<const void*> disabled_;
    std::vector<float> effects_;
    std::vector<float> musicBus_;
    std::vector<float> music_;
    std::unique_ptr<MidiSynth> synth_;
    std::unique_ptr<MusicPlayer> player_;
    MusicTrackRef wanted_;
    float wantedFade_ = MusicPlayer::kDefaultFadeSeconds;
    char ambienceKey_ = 0;  // the ambience voice's source
};

}  // namespace ts
