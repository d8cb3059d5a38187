/*
 * Mixes the sources' voices, the ambience and the synthesised music into one interleaved float
 * buffer. The other calls edit the voices and settings under one mutex, and mix() holds it for a
 * whole buffer, so a change lands between buffers. Voices are summed into two mono buses, joined
 * with the player's stereo music, scaled by the volumes and passed through a limiter. A voice
 * keeps its source only as an address to compare; ambience uses a member's address, which no
 * source can share.
 */
#include "platform/audio/Mixer.h"

#include <algorithm>
#include <cmath>

namespace ts {

// releaseCoeff_ is worked out from sampleRate_, so sampleRate_ must stay declared before it in the
// class. With this coefficient the limiter's distance from full gain shrinks to about 37% after
// kReleaseSeconds.
Mixer::Mixer(int sampleRate, std::size_t maxVoices)
    : sampleRate_(sampleRate > 0 ? sampleRate : 44100),
      maxVoices_(std::max<std::size_t>(maxVoices, 1)),
      releaseCoeff_(1.0f - std::exp(-1.0f / (kReleaseSeconds * static_cast<float>(sampleRate_)))) {}

Mixer::~Mixer() {
    std::lock_guard lock(mutex_);
    player_.reset();  // it still talks to the synthesiser as it goes
    synth_.reset();
}

void Mixer::play(const AudioSource& source, const AudioClipRef& clip, float volume, bool loop) {
    // mix() wraps positions by the clip's length and reads its first sample, so an empty clip must
    // never become a voice.
    if (!clip || clip->samples.empty() || clip->sampleRate <= 0) return;
    std::lock_guard lock(mutex_);
    if (disabled_.count(&source)) return;
    // Too many at once: the oldest sound effect gives way, so the newest is always heard.
    if (voices_.size() >= maxVoices_) {
        // New voices go to the back, so the first match is the oldest. If only ambience is
        // playing, the front voice goes instead.
        auto oldest = std::find_if(voices_.begin(), voices_.end(),
                                   [&](const Voice& v) { return v.source != &ambienceKey_; });
        voices_.erase(oldest != voices_.end() ? oldest : voices_.begin());
    }
    Voice v;
    v.source = &source;
    v.clip = clip;
    // Clip samples to advance per output frame: a 22050 Hz clip on a 44100 Hz device moves 0.5 at
    // a time.
    v.step = v.baseStep = static_cast<double>(clip->sampleRate) / sampleRate_;
    // Both levels start equal, so a new sound does not glide up from silence.
    v.volume = v.targetVolume = std::isfinite(volume) ? std::max(volume, 0.0f) : 0.0f;
    v.loop = loop;
    v.music = source.bus == AudioBus::Music;
    voices_.push_back(std::move(v));
}

void Mixer::stop(const AudioSource& source) {
    std::lock_guard lock(mutex_);
    std::erase_if(voices_, [&](const Voice& v) { return v.source == &source; });
}

void Mixer::setSourceEnabled(const AudioSource& source, bool enabled) {
    std::lock_guard lock(mutex_);
    if (enabled) {
        disabled_.erase(&source);
        return;
    }
    // The address stays in the set until the source is enabled again, and play() drops requests
    // meanwhile.
    disabled_.insert(&source);
    std::erase_if(voices_, [&](const Voice& v) { return v.source == &source; });
}

void Mixer::setVoice(const AudioSource& source, float volume, float pitch) {
    std::lock_guard lock(mutex_);
    float vol = std::isfinite(volume) ? std::max(volume, 0.0f) : 0.0f;
    // The lower bound keeps the step above zero, so a voice keeps moving forward; a pitch that is
    // not finite plays at normal speed.
    double p = std::isfinite(pitch) ? std::clamp(static_cast<double>(pitch), 0.1, 4.0) : 1.0;
    for (Voice& v : voices_) {
        // One-shots of the same source keep the level and speed they started with.
        if (v.source != &source || !v.loop) continue;
        v.targetVolume = vol;
        // Scales the original step, not the current one, so repeated calls do not multiply up.
        v.step = v.baseStep * p;
    }
}

void Mixer::setMasterVolume(float volume) {
    std::lock_guard lock(mutex_);
    master_ = std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 0.0f;
}

float Mixer::masterVolume() const {
    std::lock_guard lock(mutex_);
    return master_;
}

float Mixer::limiterGain() const {
    std::lock_guard lock(mutex_);
    return limiter_;
}

void Mixer::stopAll() {
    std::lock_guard lock(mutex_);
    voices_.clear();
}

std::size_t Mixer::voiceCount() const {
    std::lock_guard lock(mutex_);
    return voices_.size();
}

void Mixer::attachSynth(std::unique_ptr<MidiSynth> synth) {
    std::lock_guard lock(mutex_);
    // The player uses the synthesiser by reference, so it has to go before the synthesiser is
    // replaced.
    player_.reset();
    synth_ = std::move(synth);
    if (!synth_) return;
    player_ = std::make_unique<MusicPlayer>(*synth_, sampleRate_);
    // Music asked for before there was a synthesiser, or while another was attached, starts on the
    // new one.
    if (wanted_) player_->play(wanted_, wantedFade_);
}

bool Mixer::hasSynth() const {
    std::lock_guard lock(mutex_);
    return synth_ != nullptr;
}

void Mixer::playMusic(MusicTrackRef track, float fadeSeconds) {
    std::lock_guard lock(mutex_);
    // The request is remembered even without a player, for attachSynth(); the copy must be taken
    // before `track` is moved below.
    wanted_ = track;
    wantedFade_ = fadeSeconds;
    if (player_) player_->play(std::move(track), fadeSeconds);
}

void Mixer::playAmbience(AudioClipRef clip, float volume) {
    std::lock_guard lock(mutex_);
    ambienceLocked(std::move(clip), volume);
}

// The caller must already hold mutex_.
void Mixer::ambienceLocked(AudioClipRef clip, float volume) {
    float step = 1.0f / (kAmbienceFadeSeconds * static_cast<float>(sampleRate_));
    // Ambience already playing fades out from its present level, and mix() removes it once it
    // reaches zero.
    for (Voice& v : voices_)
        if (v.source == &ambienceKey_) v.fadeStep = -step;
    // Comes after the fade-out above, so a null clip fades the ambience to silence.
    if (!clip || clip->samples.empty() || clip->sampleRate <= 0) return;
    Voice v;
    v.source = &ambienceKey_;
    v.clip = std::move(clip);
    v.step = v.baseStep = static_cast<double>(v.clip->sampleRate) / sampleRate_;
    v.volume = v.targetVolume = std::isfinite(volume) ? std::max(volume, 0.0f) : 0.0f;
    v.loop = true;
    // Starts silent and rises while the old ambience falls, which makes a cross-fade. This path
    // does not apply maxVoices_.
    v.fade = 0.0f;
    v.fadeStep = step;
    voices_.push_back(std::move(v));
}

void Mixer::mix(float* out, std::size_t frames, int channels) {
    if (!out || channels <= 0) return;
    std::lock_guard lock(mutex_);
    effects_.assign(frames, 0.0f);
    musicBus_.assign(frames, 0.0f);
    for (Voice& v : voices_) {
        const auto& s = v.clip->samples;
        const double length = static_cast<double>(s.size());
        std::vector<float>& bus = v.music ? musicBus_ : effects_;
        for (std::size_t f = 0; f < frames; ++f) {
            // Checked before sampling, so the index below is within the clip. In a loop of 100
            // samples, position 100.5 wraps to 0.5 and keeps its fraction.
            if (v.position >= length) {
                if (!v.loop) break;
                v.position = std::fmod(v.position, length);
            }
            auto i = static_cast<std::size_t>(v.position);
            double frac = v.position - static_cast<double>(i);
            float a = s[i];
            // Blends neighbouring samples: position 2.25 gives three quarters of sample 2 and one
            // quarter of sample 3. At the end a loop blends into its first sample and a one-shot
            // holds its last.
            float b = i + 1 < s.size() ? s[i + 1] : (v.loop ? s[0] : a);
            // Live level changes glide over a few milliseconds instead of clicking.
            v.volume += (v.targetVolume - v.volume) * 0.005f;
            if (v.fadeStep != 0.0f) v.fade = std::clamp(v.fade + v.fadeStep, 0.0f, 1.0f);
            bus[f] += (a + static_cast<float>(frac) * (b - a)) * v.volume * v.fade;
            v.position += v.step;
        }
    }
    // Finished voices are removed after the loop, since erasing inside it would invalidate the
    // iteration.
    std::erase_if(voices_, [](const Voice& v) {
        if (v.fadeStep < 0.0f && v.fade <= 0.0f) return true;
        return !v.loop && v.position >= static_cast<double>(v.clip->samples.size());
    });
    // Stereo pairs, left at 2f and right at 2f + 1, cleared first so that no player means silence.
    music_.assign(frames * 2, 0.0f);
    if (player_) player_->render(music_.data(), frames);

    // The mixer's own master level and the options' master volume multiply. The volumes are read
    // once here, so one buffer uses the same values throughout.
    const float master = master_ * Audio::volume(AudioChannel::Master);
    const float effects = Audio::volume(AudioChannel::Effects);
    const float music = Audio::volume(AudioChannel::Music);
    const auto ch = static_cast<std::size_t>(channels);
    for (std::size_t f = 0; f < frames; ++f) {
        float e = effects_[f] * effects + musicBus_[f] * music;
        float left = master * (e + music_[2 * f] * music);
        float right = master * (e + music_[2 * f + 1] * music);
        // An infinite sample would make the needed gain 0 and pull limiter_ down with it, muting
        // the sound that follows.
        if (!std::isfinite(left)) left = 0.0f;
        if (!std::isfinite(right)) right = 0.0f;
        // Instant attack, smooth release: the gain drops to fit the loudest sample at once and
        // comes back up over a quarter of a second.
        float peak = std::max(std::abs(left), std::abs(right));
        // A peak of twice kCeiling needs a gain of 0.5; anything at or below the ceiling needs
        // none.
        float needed = peak > kCeiling ? kCeiling / peak : 1.0f;
        if (needed < limiter_)
            limiter_ = needed;
        else
            limiter_ += (1.0f - limiter_) * releaseCoeff_;
        // The release step may lift limiter_ slightly above what this frame allows, so the smaller
        // gain wins.
        float gain = std::min(limiter_, needed);
        // Catches what rounding in the product may leave just over the ceiling.
        left = std::clamp(left * gain, -kCeiling, kCeiling);
        right = std::clamp(right * gain, -kCeiling, kCeiling);
        float* frame = out + f * ch;
        if (ch == 1) {
            frame[0] = 0.5f * (left + right);
            continue;
        }
        // With more than two channels, even ones repeat the left signal and odd ones the right.
        for (std::size_t c = 0; c < ch; ++c) frame[c] = c % 2 == 0 ? left : right;
    }
}

}  // namespace ts
