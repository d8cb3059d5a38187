#include "platform/audio/Music.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/ProceduralClips.h"

namespace ts {

namespace {

constexpr int kChannelVolume = 7;
constexpr int kPan = 10;

// Two nulls count as the same track. Separate objects match by name, but nameless ones match only
// as the same object.
bool sameTrack(const MusicTrackRef& a, const MusicTrackRef& b) {
    if (a == b) return true;
    return a && b && a->name == b->name && !a->name.empty();
}

}  // namespace

// The synthesiser must outlive the player, because the destructor still sends it note-offs. Mixer
// declares its synthesiser before its player, so the player is destroyed first.
MusicPlayer::MusicPlayer(MidiSynth& synth, int sampleRate)
    : synth_(synth), sampleRate_(sampleRate > 0 ? sampleRate : 44100) {
    slots_[0].firstChannel = 0;
    slots_[1].firstChannel = 8;
}

MusicPlayer::~MusicPlayer() {
    for (Slot& s : slots_) silence(s);
}

// Null as soon as a fade to nothing begins, even though the slot still sounds until its gain
// reaches zero.
const MusicTrack* MusicPlayer::current() const {
    const Slot& s = slots_[currentSlot_];
    return s.active() && s.target > 0.0f ? s.track.get() : nullptr;
}

std::size_t MusicPlayer::soundingSlots() const {
    return static_cast<std::size_t>(slots_[0].active()) + static_cast<std::size_t>(slots_[1].active());
}

void MusicPlayer::play(MusicTrackRef track, float fadeSeconds) {
    Slot& cur = slots_[currentSlot_];
    float fade = std::isfinite(fadeSeconds) ? std::max(fadeSeconds, 0.0f) : 0.0f;
    // Gain per sample: a 2 s fade at 44100 Hz gives 1/88200. With no fade, a step of 1 covers the
    // whole range in one sample.
    float step = fade > 0.0f ? 1.0f / (fade * static_cast<float>(sampleRate_)) : 1.0f;
    // The gain and position stay as they are, so a track that was fading to silence rises again
    // from its present level instead of restarting.
    if (cur.active() && sameTrack(cur.track, track)) {
        cur.target = 1.0f;
        cur.step = step;
        return;
    }
    if (cur.active()) {
        cur.target = 0.0f;
        cur.step = step;
    }
    if (!track) return;
    int next = 1 - currentSlot_;
    silence(slots_[next]);  // a track still fading out from an earlier change is cut short
    start(slots_[next], std::move(track), fade);
    currentSlot_ = next;
}

// Needs a non-null track and a slot already silenced, since the sounding list is cleared here
// without sending note-offs.
void MusicPlayer::start(Slot& slot, MusicTrackRef track, float fadeSeconds) {
    slot.track = std::move(track);
    slot.played = 0;
    slot.gain = fadeSeconds > 0.0f ? 0.0f : 1.0f;
    slot.target = 1.0f;
    slot.step = fadeSeconds > 0.0f ? 1.0f / (fadeSeconds * static_cast<float>(sampleRate_)) : 1.0f;
    // No controller value is -1, so sendVolumes below sends every part's volume, replacing what
    // the slot's last track left on those channels.
    std::fill(std::begin(slot.sentVolume), std::end(slot.sentVolume), -1);
    slot.sounding.clear();
    const auto& parts = slot.track->parts;
    for (std::size_t i = 0; i < parts.size() && i < MusicTrack::kMaxParts; ++i) {
        int ch = slot.firstChannel + static_cast<int>(i);
        synth_.setProgram(ch, std::clamp(parts[i].program, 0, 127), parts[i].drums);
        synth_.controlChange(ch, kPan, std::clamp(parts[i].pan, 0, 127));
    }
    sendVolumes(slot);
}

// Stops all eight channels of the slot, whatever number of parts the track has, then drops the
// track, which makes the slot inactive.
void MusicPlayer::silence(Slot& slot) {
    if (!slot.active()) return;
    for (int i = 0; i < static_cast<int>(MusicTrack::kMaxParts); ++i)
        synth_.allNotesOff(slot.firstChannel + i);
    slot.sounding.clear();
    slot.track.reset();
    slot.gain = slot.target = 0.0f;
}

void MusicPlayer::sendVolumes(Slot& slot) {
    const auto& parts = slot.track->parts;
    for (std::size_t i = 0; i < parts.size() && i < MusicTrack::kMaxParts; ++i) {
        float v = std::clamp(parts[i].volume, 0.0f, 1.0f) * std::clamp(slot.gain, 0.0f, 1.0f);
        int cc = static_cast<int>(std::lround(v * 127.0f));
        // Fades run through the channel volume in 128 steps, so many blocks change nothing and
        // send nothing. Part volume 0.5 at gain 0.5 gives 0.25 * 127 = 31.75, sent as 32.
        if (cc == slot.sentVolume[i]) continue;
        slot.sentVolume[i] = cc;
        synth_.controlChange(slot.firstChannel + static_cast<int>(i), kChannelVolume, cc);
    }
}

// Gathers the strikes and releases that fall in samples [played, played + frames). Times count
// from the track's start and don't wrap at the loop, so a note held past the loop's end still gets
// its release.
void MusicPlayer::collect(Slot& slot, std::size_t frames, std::vector<Event>& events) {
    const MusicTrack& t = *slot.track;
    const double spb = t.secondsPerBeat() * sampleRate_;
    // At least one sample long, so the division below is defined and the loop over passes moves
    // forward.
    const double length = std::max(1.0, static_cast<double>(t.lengthBeats) * spb);
    const double from = static_cast<double>(slot.played);
    const double to = from + static_cast<double>(frames);
    for (std::size_t i = 0; i < t.parts.size() && i < MusicTrack::kMaxParts; ++i) {
        int ch = slot.firstChannel + static_cast<int>(i);
        for (const MusicNote& n : t.parts[i].notes) {
            double at = static_cast<double>(n.beat) * spb;
            if (at < 0.0 || at >= length) continue;
            // The note's next start at or after `from`: this loop pass or a later one.
            double k = t.loop ? std::max(0.0, std::ceil((from - at) / length)) : 0.0;
            // With a length of 352800 samples, a note at beat 0 and a block from 352700 to 353212,
            // k is ceil(0.9997) = 1, so the note starts at 352800, frame 100. A short loop may
            // strike the same note several times in one block.
            for (double when = at + k * length; when < to; when += length) {
                if (when >= from) {
                    auto frame = static_cast<std::size_t>(when - from);
                    int key = std::clamp(n.key, 0, 127);
                    events.push_back({frame, ch, key, std::clamp(n.velocity, 1, 127)});
                    // A note lasts at least 0.05 beats, so a zero or negative length still leaves
                    // a gap between strike and release.
                    double off = when + std::max(static_cast<double>(n.beats), 0.05) * spb;
                    slot.sounding.push_back({ch, key, static_cast<std::uint64_t>(off)});
                }
                if (!t.loop) break;
            }
        }
    }
    // Runs after the strikes are gathered, so a note shorter than the block is released within it.
    // An offAt equal to the block's end waits for the next block, at frame 0.
    auto end = static_cast<std::uint64_t>(to);
    for (auto it = slot.sounding.begin(); it != slot.sounding.end();) {
        if (it->offAt < end) {
            std::size_t frame =
                it->offAt > slot.played ? static_cast<std::size_t>(it->offAt - slot.played) : 0;
            events.push_back({frame, it->channel, it->key, 0});
            it = slot.sounding.erase(it);
        } else {
            ++it;
        }
    }
}

void MusicPlayer::render(float* stereo, std::size_t frames) {
    if (!stereo || frames == 0) return;
    events_.clear();
    for (Slot& s : slots_) {
        if (!s.active()) continue;
        // The gain moves once per block, not per sample; the min and max stop it at the target
        // instead of overshooting.
        float change = s.step * static_cast<float>(frames);
        s.gain =
            s.gain < s.target ? std::min(s.target, s.gain + change) : std::max(s.target, s.gain - change);
        if (s.gain <= 0.0f && s.target <= 0.0f) {
            silence(s);
            continue;
        }
        sendVolumes(s);
        collect(s, frames, events_);
        // Must follow collect, which takes played as the first sample of this block.
        s.played += frames;
        // A sting that has played out ends with its last note.
        const MusicTrack& t = *s.track;
        if (!t.loop && s.sounding.empty() &&
            static_cast<double>(s.played) >
                static_cast<double>(t.lengthBeats) * t.secondsPerBeat() * sampleRate_)
            silence(s);
    }
    // A release before a new strike of the same key at the same frame.
    std::stable_sort(events_.begin(), events_.end(), [](const Event& a, const Event& b) {
        if (a.frame != b.frame) return a.frame < b.frame;
        // True sorts first here, so note-offs lead. Otherwise a key repeated without a gap would
        // have its new strike cut by the old note's release.
        return (a.velocity == 0) > (b.velocity == 0);
    });
    std::size_t done = 0;
    for (const Event& e : events_) {
        std::size_t at = std::min(e.frame, frames);
        if (at > done) {
            // Renders up to the event before sending it, which gives sample-accurate timing: an
            // event at frame 100 of 512 splits the block into 100 and 412 frames. The offset is
            // doubled because the samples are interleaved pairs.
            synth_.render(stereo + 2 * done, at - done);
            done = at;
        }
        if (e.velocity > 0)
            synth_.noteOn(e.channel, e.key, e.velocity);
        else
            synth_.noteOff(e.channel, e.key);
    }
    if (done < frames) synth_.render(stereo + 2 * done, frames - done);
}

Music::State& Music::state() {
    static State s;
    return s;
}

void Music::setSink(MusicSink* sink) {
    State& s = state();
    std::lock_guard lock(s.mutex);
    s.sink = sink;
    // A device that arrives late starts with what the game already asked for.
    if (sink) {
        if (s.track) sink->playMusic(s.track, 1.0f);
        if (!s.ambience.empty()) sink->playAmbience(ProceduralClips::get(s.ambience), s.ambienceVolume);
    }
}

MusicSink* Music::sink() {
    std::lock_guard lock(state().mutex);
    return state().sink;
}

void Music::play(MusicTrackRef track, float fadeSeconds) {
    State& s = state();
    std::lock_guard lock(s.mutex);
    if (sameTrack(s.track, track)) return;
    // Recorded even without a sink, so setSink can replay it later. A request for null also counts
    // as a change when a track was set.
    s.track = track;
    ++s.changes;
    if (s.sink) s.sink->playMusic(std::move(track), fadeSeconds);
}

void Music::setAmbience(std::string clipName, float volume) {
    State& s = state();
    std::lock_guard lock(s.mutex);
    if (s.ambience == clipName && s.ambienceVolume == volume) return;
    s.ambience = std::move(clipName);
    s.ambienceVolume = volume;
    if (s.sink) s.sink->playAmbience(s.ambience.empty() ? nullptr : ProceduralClips::get(s.ambience), volume);
}

// Returns a copy made under the lock, so it stays valid when another thread changes the track.
std::string Music::currentName() {
    std::lock_guard lock(state().mutex);
    return state().track ? state().track->name : std::string();
}

std::string Music::ambienceName() {
    std::lock_guard lock(state().mutex);
    return state().ambience;
}

MusicTrackRef Music::currentTrack() {
    std::lock_guard lock(state().mutex);
    return state().track;
}

int Music::changes() {
    std::lock_guard lock(state().mutex);
    return state().changes;
}

void Music::resetForTests() {
    State& s = state();
    std::lock_guard lock(s.mutex);
    s.track.reset();
    s.ambience.clear();
    s.ambienceVolume = 1.0f;
    s.changes = 0;
}

}  // namespace ts
