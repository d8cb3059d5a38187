#include "platform/audio/Mixer.h"

#include <algorithm>
#include <cmath>

namespace ts {

Mixer::Mixer(int sampleRate, std::size_t maxVoices)
    : sampleRate_(sampleRate > 0 ? sampleRate : 44100), maxVoices_(std::max<std::size_t>(maxVoices, 1)) {}

void Mixer::play(const AudioSource& source, const AudioClipRef& clip, float volume, bool loop) {
    if (!clip || clip->samples.empty() || clip->sampleRate <= 0) return;
    std::lock_guard lock(mutex_);
    if (disabled_.count(&source)) return;
    // Too many at once: the oldest gives way, so the newest sound is always heard.
    if (voices_.size() >= maxVoices_) voices_.erase(voices_.begin());
    Voice v;
    v.source = &source;
    v.clip = clip;
    v.step = static_cast<double>(clip->sampleRate) / sampleRate_;
    v.volume = std::isfinite(volume) ? std::max(volume, 0.0f) : 0.0f;
    v.loop = loop;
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
    disabled_.insert(&source);
    std::erase_if(voices_, [&](const Voice& v) { return v.source == &source; });
}

void Mixer::setMasterVolume(float volume) {
    std::lock_guard lock(mutex_);
    master_ = std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 0.0f;
}

float Mixer::masterVolume() const {
    std::lock_guard lock(mutex_);
    return master_;
}

void Mixer::stopAll() {
    std::lock_guard lock(mutex_);
    voices_.clear();
}

std::size_t Mixer::voiceCount() const {
    std::lock_guard lock(mutex_);
    return voices_.size();
}

void Mixer::mix(float* out, std::size_t frames, int channels) {
    if (!out || channels <= 0) return;
    std::lock_guard lock(mutex_);
    scratch_.assign(frames, 0.0f);
    for (Voice& v : voices_) {
        const auto& s = v.clip->samples;
        const double length = static_cast<double>(s.size());
        for (std::size_t f = 0; f < frames; ++f) {
            if (v.position >= length) {
                if (!v.loop) break;
                v.position = std::fmod(v.position, length);
            }
            auto i = static_cast<std::size_t>(v.position);
            double frac = v.position - static_cast<double>(i);
            float a = s[i];
            float b = i + 1 < s.size() ? s[i + 1] : (v.loop ? s[0] : a);
            scratch_[f] += (a + static_cast<float>(frac) * (b - a)) * v.volume;
            v.position += v.step;
        }
    }
    std::erase_if(voices_, [](const Voice& v) {
        return !v.loop && v.position >= static_cast<double>(v.clip->samples.size());
    });
    for (std::size_t f = 0; f < frames; ++f) {
        float sample = std::clamp(scratch_[f] * master_, -1.0f, 1.0f);
        for (int c = 0; c < channels; ++c)
            out[f * static_cast<std::size_t>(channels) + static_cast<std::size_t>(c)] = sample;
    }
}

}  // namespace ts
