#pragma once
// Sound: procedural clips and sources that play them. A device back end mixes what the sources
// start; without one (headless) every play is only recorded, so tests can count them.
// Three volumes (master, music, effects) scale what the back end mixes; an options screen sets them.
#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Behaviour.h"

namespace ts {

struct AudioClip {
    std::string name;
    int sampleRate = 44100;
    std::vector<float> samples;  // mono, -1..1
    double seconds() const { return sampleRate > 0 ? static_cast<double>(samples.size()) / sampleRate : 0.0; }
};
using AudioClipRef = std::shared_ptr<const AudioClip>;

class AudioSource;

// Which volume a sound answers to besides the master volume.
enum class AudioBus { Effects, Music };
enum class AudioChannel { Master, Music, Effects };

// What the mixer of a real device implements.
class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    virtual void play(const AudioSource& source, const AudioClipRef& clip, float volume, bool loop) = 0;
    virtual void stop(const AudioSource& source) = 0;
    virtual void setSourceEnabled(const AudioSource&, bool) {}
    virtual void setMasterVolume(float) {}
    // A looping sound's level and playback speed (1 = as recorded) while it plays.
    virtual void setVoice(const AudioSource&, float /*volume*/, float /*pitch*/) {}
};

struct AudioPlay {
    std::string clip;
    std::string source;  // object path of the source
    unsigned long long frame = 0;
};

class Audio {
public:
    static void setBackend(AudioBackend* backend) { state().backend = backend; }
    static AudioBackend* backend() { return state().backend; }
    static const std::vector<AudioPlay>& plays() { return state().plays; }
    static int countPlays(std::string_view clip);
    static void clearPlays() { state().plays.clear(); }
    static void record(const AudioSource& source, const AudioClip& clip);

    // 0..1 (anything else is clamped; not-a-number is 0). Safe to read from the mixing thread.
    static void setVolume(AudioChannel channel, float volume) {
        float v = std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 0.0f;
        state().volumes[static_cast<int>(channel)].store(v, std::memory_order_relaxed);
    }
    static float volume(AudioChannel channel) {
        return state().volumes[static_cast<int>(channel)].load(std::memory_order_relaxed);
    }

private:
    struct State {
        AudioBackend* backend = nullptr;
        std::vector<AudioPlay> plays;
        std::atomic<float> volumes[3] = {1.0f, 0.8f, 1.0f};
    };
    static State& state() {
        static State s;
        return s;
    }
};

class AudioSource : public Behaviour {
    TS_COMPONENT(AudioSource)
public:
    AudioClipRef clip;
    float volume = 1.0f;
    bool loop = false;
    bool playOnEnable = false;
    AudioBus bus = AudioBus::Effects;

    // Several one-shots overlap on one source; a disabled source plays nothing.
    void playOneShot(const AudioClipRef& c, float volumeScale = 1.0f);
    void play();
    void stop();
    // Live level (times `volume`) and speed of what this source plays; for engine and other loops.
    void setLive(float volumeScale, float pitch);

    void onEnable() override;
    void onDisable() override;
};

}  // namespace ts
