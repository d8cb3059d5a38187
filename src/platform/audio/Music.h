#pragma once
// Music as note data, played through a General MIDI synthesiser. A track is a loop of parts (one
// instrument each); the sequencer turns it into note events for the synthesiser and cross-fades
// from one track to the next. The synthesiser is the device's; without one nothing is heard, but
// which track plays is still known, so tests can follow it.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "platform/audio/Audio.h"

namespace ts {

struct MusicNote {
    float beat = 0.0f;   // start, in beats from the start of the loop
    float beats = 1.0f;  // how long it sounds
    int key = 60;        // MIDI key (60 = middle C; on a drum part, the GM drum)
    int velocity = 90;   // 1..127
};

struct MusicPart {
    int program = 0;  // General MIDI program, 0..127
    bool drums = false;
    float volume = 1.0f;  // 0..1
    int pan = 64;         // 0 left .. 127 right
    std::vector<MusicNote> notes;
};

struct MusicTrack {
    static constexpr std::size_t kMaxParts = 8;
    std::string name;
    float bpm = 120.0f;
    float lengthBeats = 16.0f;
    bool loop = true;              // a sting plays once
    std::vector<MusicPart> parts;  // at most kMaxParts are played

    double secondsPerBeat() const { return bpm > 0.0f ? 60.0 / bpm : 0.5; }
};
using MusicTrackRef = std::shared_ptr<const MusicTrack>;

// What a General MIDI synthesiser offers the sequencer. Channels 0..15.
class MidiSynth {
public:
    virtual ~MidiSynth() = default;
    virtual void setProgram(int channel, int program, bool drums) = 0;
    virtual void noteOn(int channel, int key, int velocity) = 0;
    virtual void noteOff(int channel, int key) = 0;
    virtual void controlChange(int channel, int control, int value) = 0;
    virtual void allNotesOff(int channel) = 0;
    // Adds `frames` stereo frames (interleaved left, right) to `stereo`.
    virtual void render(float* stereo, std::size_t frames) = 0;
};

// Plays tracks on a synthesiser: two slots of eight channels, so the old track fades out while
// the new one fades in. Runs wherever the synthesiser renders (the mixing thread).
class MusicPlayer {
public:
    static constexpr float kDefaultFadeSeconds = 2.0f;

    MusicPlayer(MidiSynth& synth, int sampleRate);
    ~MusicPlayer();
    MusicPlayer(const MusicPlayer&) = delete;
    MusicPlayer& operator=(const MusicPlayer&) = delete;

    // A different track starts faded in over `fadeSeconds` as the current one fades out; the same
    // track again carries on. Null fades the music out.
    void play(MusicTrackRef track, float fadeSeconds = kDefaultFadeSeconds);
    void render(float* stereo, std::size_t frames);
    const MusicTrack* current() const;
    std::size_t soundingSlots() const;

private:
    struct Sounding {
        int channel;
        int key;
        std::uint64_t offAt;
    };
    struct Slot {
        MusicTrackRef track;
        int firstChannel = 0;
        std::uint64_t played = 0;  // samples since the track started
        float gain = 0.0f;
        float target = 0.0f;
        float step = 0.0f;  // gain change per sample
        int sentVolume[MusicTrack::kMaxParts] = {-1, -1, -1, -1, -1, -1, -1, -1};
        std::vector<Sounding> sounding;
        bool active() const { return track != nullptr; }
    };
    struct Event {
        std::size_t frame;
        int channel;
        int key;
        int velocity;  // 0: note off
    };

    void start(Slot& slot, MusicTrackRef track, float fadeSeconds);
    void silence(Slot& slot);
    void sendVolumes(Slot& slot);
    void collect(Slot& slot, std::size_t frames, std::vector<Event>& events);

    MidiSynth& synth_;
    int sampleRate_;
    Slot slots_[2];
    int currentSlot_ = 0;
    std::vector<Event> events_;
};

// Where the game's wishes go: the device's mixer when there is one.
class MusicSink {
public:
    virtual ~MusicSink() = default;
    virtual void playMusic(MusicTrackRef track, float fadeSeconds) = 0;
    virtual void playAmbience(AudioClipRef clip, float volume) = 0;
};

class Music {
public:
    static void setSink(MusicSink* sink);
    static MusicSink* sink();
    // Asks for a track (cross-faded); the same track again changes nothing.
    static void play(MusicTrackRef track, float fadeSeconds = MusicPlayer::kDefaultFadeSeconds);
    // A looping background sound under the music, by the name of its procedural clip ("" stops it).
    // The clip is made only once a device can play it (see SdlAudio): a game without sound, or one
    // whose device is still opening, never waits for it.
    static void setAmbience(std::string clipName, float volume = 1.0f);
    static std::string currentName();
    static std::string ambienceName();
    static MusicTrackRef currentTrack();
    // How many times a different track has been asked for since the start (or the last reset).
    static int changes();
    static void resetForTests();

private:
    struct State {
        std::mutex mutex;
        MusicSink* sink = nullptr;
        MusicTrackRef track;
        std::string ambience;
        float ambienceVolume = 1.0f;
        int changes = 0;
    };
    static State& state();
};

}  // namespace ts
