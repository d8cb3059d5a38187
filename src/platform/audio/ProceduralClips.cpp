#include "platform/audio/ProceduralClips.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <glm/gtc/constants.hpp>
#include <map>

namespace ts {

namespace {

constexpr float kTwoPi = glm::two_pi<float>();

// Small fixed-seed noise so every run sounds the same.
class Noise {
public:
    explicit Noise(std::uint32_t seed) : state_(seed) {}
    float next() {
        state_ = state_ * 1664525u + 1013904223u;
        return static_cast<float>(state_ >> 8) / static_cast<float>(1u << 23) - 1.0f;
    }

private:
    std::uint32_t state_;
};

std::size_t samplesFor(double seconds) {
    return static_cast<std::size_t>(seconds * ProceduralClips::kSampleRate);
}

float timeAt(std::size_t i) {
    return static_cast<float>(i) / ProceduralClips::kSampleRate;
}

void normalise(std::vector<float>& s, float peak) {
    float m = 0.0f;
    for (float v : s) m = std::max(m, std::abs(v));
    if (m > 0.0f)
        for (float& v : s) v *= peak / m;
}

std::vector<float> click(float freq, double seconds, std::uint32_t seed) {
    std::vector<float> s(samplesFor(seconds));
    Noise n(seed);
    for (std::size_t i = 0; i < s.size(); ++i) {
        float t = timeAt(i);
        float env = std::exp(-t * 60.0f);
        s[i] = env * (0.7f * std::sin(kTwoPi * freq * t) + 0.3f * n.next());
    }
    normalise(s, 0.6f);
    return s;
}

std::vector<float> shotWave() {
    std::vector<float> s(samplesFor(0.35));
    Noise n(7);
    float low = 0.0f;
    for (std::size_t i = 0; i < s.size(); ++i) {
        float t = timeAt(i);
        low += 0.25f * (n.next() - low);  // softened noise for the blast body
        float freq = 900.0f * std::exp(-t * 9.0f) + 80.0f;
        s[i] = std::exp(-t * 11.0f) * (0.6f * low + 0.4f * std::sin(kTwoPi * freq * t));
    }
    normalise(s, 0.8f);
    return s;
}

std::vector<float> crashWave() {
    std::vector<float> s(samplesFor(0.8));
    Noise n(11);
    float low = 0.0f;
    for (std::size_t i = 0; i < s.size(); ++i) {
        float t = timeAt(i);
        low += 0.08f * (n.next() - low);
        float rattle = (static_cast<int>(t * 40.0f) % 3 == 0) ? 1.0f : 0.55f;
        s[i] = std::exp(-t * 5.0f) *
               (low * 1.5f + 0.25f * n.next() * rattle + 0.3f * std::sin(kTwoPi * 55.0f * t));
    }
    normalise(s, 0.85f);
    return s;
}

// A short run of notes, each with a soft attack and release.
std::vector<float> melody(const std::vector<float>& notes, float noteSeconds) {
    std::size_t per = samplesFor(noteSeconds);
    std::vector<float> s(per * notes.size());
    for (std::size_t k = 0; k < notes.size(); ++k) {
        for (std::size_t i = 0; i < per; ++i) {
            float t = timeAt(i);
            float env = std::min(1.0f, t * 80.0f) * std::exp(-t * 3.0f) *
                        std::min(1.0f, static_cast<float>(per - i) / (0.01f * ProceduralClips::kSampleRate));
            float f = notes[k];
            s[k * per + i] =
                env * (0.6f * std::sin(kTwoPi * f * t) + 0.25f * std::sin(kTwoPi * 2.0f * f * t));
        }
    }
    normalise(s, 0.7f);
    return s;
}

std::vector<float> humWave() {
    // Whole cycles of every partial in one second, so the loop has no seam.
    std::vector<float> s(samplesFor(1.0));
    for (std::size_t i = 0; i < s.size(); ++i) {
        float t = timeAt(i);
        float wobble = 1.0f + 0.15f * std::sin(kTwoPi * 6.0f * t);
        s[i] = wobble * (0.5f * std::sin(kTwoPi * 55.0f * t) + 0.3f * std::sin(kTwoPi * 110.0f * t) +
                         0.15f * std::sin(kTwoPi * 165.0f * t));
    }
    normalise(s, 0.5f);
    return s;
}

}  // namespace

const std::vector<std::string>& ProceduralClips::names() {
    static const std::vector<std::string> kNames = {"button_click", "typing_click", "shot",      "crash",
                                                    "win",          "fail",         "engine_hum"};
    return kNames;
}

AudioClip ProceduralClips::make(std::string_view name) {
    AudioClip c;
    c.name = std::string(name);
    c.sampleRate = kSampleRate;
    if (name == "button_click")
        c.samples = click(1800.0f, 0.06, 3);
    else if (name == "typing_click")
        c.samples = click(3200.0f, 0.03, 5);
    else if (name == "shot")
        c.samples = shotWave();
    else if (name == "crash")
        c.samples = crashWave();
    else if (name == "win")
        c.samples = melody({523.25f, 659.25f, 783.99f, 1046.5f}, 0.16f);
    else if (name == "fail")
        c.samples = melody({392.0f, 349.23f, 311.13f, 261.63f}, 0.22f);
    else if (name == "engine_hum")
        c.samples = humWave();
    return c;
}

AudioClipRef ProceduralClips::get(std::string_view name) {
    static std::map<std::string, AudioClipRef, std::less<>> cache;
    if (auto it = cache.find(name); it != cache.end()) return it->second;
    if (std::find(names().begin(), names().end(), name) == names().end()) return nullptr;
    auto clip = std::make_shared<const AudioClip>(make(name));
    cache.emplace(std::string(name), clip);
    return clip;
}

}  // namespace ts
