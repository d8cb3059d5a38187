#include "platform/audio/ProceduralClips.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <glm/gtc/constants.hpp>
#include <map>
#include <memory>
#include <mutex>

namespace ts {

namespace {

constexpr float kTwoPi = glm::two_pi<float>();

// Small fixed-seed noise so every run sounds the same.
class Noise {
public:
    explicit Noise(std::uint32_t seed) : state_(seed) {}
    // The state wraps modulo 2^32. The top 24 bits are used, as the low bits of such a generator
    // repeat quickly, and they fit a float exactly. Dividing by 2^23 and subtracting 1 gives the
    // range -1 up to, but not including, 1.
    float next() {
        state_ = state_ * 1664525u + 1013904223u;
        return static_cast<float>(state_ >> 8) / static_cast<float>(1u << 23) - 1.0f;
    }

private:
    std::uint32_t state_;
};

// Drops any fraction of a sample; 0.5 s gives 22050.
std::size_t samplesFor(double seconds) {
    return static_cast<std::size_t>(seconds * ProceduralClips::kSampleRate);
}

float timeAt(std::size_t i) {
    return static_cast<float>(i) / ProceduralClips::kSampleRate;
}

// Scales up as well as down: a buffer peaking at 2.0 with a target of 0.6 is multiplied by 0.3. An
// all-zero buffer is left alone, which avoids dividing by zero.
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
        // Down to about 5% after 50 ms (e^-3).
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
        // Starts at 980 Hz and settles towards 80 Hz. It multiplies the whole elapsed time, so the
        // phase slows faster than freq itself falls: at t = 1/9 s freq is still about 411 Hz,
        // while the sine advances at 80 Hz.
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
        // Changes in 25 ms steps: one at full level, then two at 0.55, repeating every 75 ms.
        float rattle = (static_cast<int>(t * 40.0f) % 3 == 0) ? 1.0f : 0.55f;
        s[i] = std::exp(-t * 5.0f) *
               (low * 1.5f + 0.25f * n.next() * rattle + 0.3f * std::sin(kTwoPi * 55.0f * t));
    }
    normalise(s, 0.85f);
    return s;
}

// A short run of notes, each with a soft attack and release.
std::vector<float> melody(const std::vector<float>& notes, float noteSeconds) {
    // All notes get the same whole number of samples, so the buffer divides evenly and each note's
    // time restarts at zero.
    std::size_t per = samplesFor(noteSeconds);
    std::vector<float> s(per * notes.size());
    for (std::size_t k = 0; k < notes.size(); ++k) {
        for (std::size_t i = 0; i < per; ++i) {
            float t = timeAt(i);
            // The attack takes 1/80 s = 12.5 ms. The last factor ramps down over the final 10 ms,
            // from 441 samples before the end to 1/441 at the last one, so the next note doesn't
            // start with a click.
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
        // The wobble must also make whole cycles, here 6, or the level would jump at the loop
        // point. A partial of 55.5 Hz would end half a cycle off in the same way.
        float wobble = 1.0f + 0.15f * std::sin(kTwoPi * 6.0f * t);
        s[i] = wobble * (0.5f * std::sin(kTwoPi * 55.0f * t) + 0.3f * std::sin(kTwoPi * 110.0f * t) +
                         0.15f * std::sin(kTwoPi * 165.0f * t));
    }
    normalise(s, 0.5f);
    return s;
}

// Under water the highs are the first to go.
void lowPass(std::vector<float>& s, float cutoffHz) {
    // One-pole filter: the output moves by the share a towards each input. A 5000 Hz cutoff gives
    // a of about 0.51, and 2500 Hz about 0.30. It lowers peaks, so callers normalise after it.
    float a = 1.0f - std::exp(-kTwoPi * cutoffHz / ProceduralClips::kSampleRate);
    float y = 0.0f;
    for (float& v : s) {
        y += a * (v - y);
        v = y;
    }
}

// Short rising sine chirps, like bubbles leaving a wreck.
void addBubbles(std::vector<float>& s, int count, double from, double to, float level, std::uint32_t seed) {
    Noise n(seed);
    for (int b = 0; b < count; ++b) {
        // Noise is mapped from -1..1 to 0..1. Each bubble draws three numbers in a fixed order
        // (start, pitch, length), so an extra draw would change all that follow.
        double start = from + (to - from) * (0.5 + 0.5 * n.next());
        float f0 = 500.0f + 500.0f * (0.5f + 0.5f * n.next());
        float len = 0.03f + 0.03f * (0.5f + 0.5f * n.next());
        std::size_t i0 = samplesFor(start);
        for (std::size_t i = 0; i < samplesFor(len) && i0 + i < s.size(); ++i) {
            float t = timeAt(i);
            // Half a sine over the bubble's length, so it begins and ends near zero without a
            // click.
            float env = std::sin(glm::pi<float>() * t / len);
            // The integral of a frequency rising as f0 * (1 + 6t): a 600 Hz bubble reaches 780 Hz
            // after 50 ms.
            float phase = kTwoPi * (f0 * t + 0.5f * f0 * 6.0f * t * t);
            s[i0 + i] += level * env * std::sin(phase);
        }
    }
}

std::vector<float> hitWave() {
    // A struck plate: inharmonic partials that die away, over a short tick.
    std::vector<float> s(samplesFor(0.4));
    Noise n(13);
    const float partials[] = {1.0f, 2.76f, 5.40f, 8.93f};
    const float levels[] = {0.6f, 0.35f, 0.2f, 0.1f};
    for (std::size_t i = 0; i < s.size(); ++i) {
        float t = timeAt(i);
        float v = 0.0f;
        for (int k = 0; k < 4; ++k)
            v += levels[k] * std::exp(-t * (9.0f + 6.0f * static_cast<float>(k))) *
                 std::sin(kTwoPi * 1150.0f * partials[k] * t);
        v += 0.5f * std::exp(-t * 250.0f) * n.next();
        s[i] = v;
    }
    lowPass(s, 5000.0f);
    normalise(s, 0.7f);
    return s;
}

std::vector<float> killWave() {
    // A boom that darkens as it fades, a falling sub tone under it and bubbles after it.
    std::vector<float> s(samplesFor(1.6));
    Noise n(17);
    float low = 0.0f;
    float phase = 0.0f;
    for (std::size_t i = 0; i < s.size(); ++i) {
        float t = timeAt(i);
        // The filter share falls from 0.27 towards 0.02, which takes the highs out of the noise
        // over time.
        float cut = 0.02f + 0.25f * std::exp(-t * 6.0f);
        low += cut * (n.next() - low);
        // Phase is summed sample by sample so the tone really follows the formula, from 85 Hz down
        // towards 35 Hz.
        phase += kTwoPi * (35.0f + 50.0f * std::exp(-t * 5.0f)) / ProceduralClips::kSampleRate;
        s[i] = std::exp(-t * 3.5f) * (1.4f * low + 0.8f * std::sin(phase)) * std::min(1.0f, t * 400.0f);
    }
    // Added after the loop so the bubbles escape the boom's decay. The last can end at about 1.36
    // s, inside the 1.6 s clip.
    addBubbles(s, 14, 0.25, 1.3, 0.12f, 19);
    lowPass(s, 3500.0f);
    normalise(s, 0.9f);
    return s;
}

std::vector<float> biteWave() {
    // Three crunches: gated bursts of dark noise with a knock in each.
    std::vector<float> s(samplesFor(0.45));
    Noise n(23);
    float low = 0.0f;
    for (std::size_t i = 0; i < s.size(); ++i) {
        float t = timeAt(i);
        float local = std::fmod(t, 0.13f);
        // Bursts start at 0, 0.13 and 0.26 s. The gate closes at 0.39 s, where fmod would
        // otherwise begin a fourth.
        float env = std::exp(-local * 30.0f) * (t < 0.39f ? 1.0f : 0.0f);
        low += 0.3f * (n.next() - low);
        // Switches level 900 times a second, which roughens the noise with a 450 Hz square
        // pattern.
        float grit = (static_cast<int>(t * 900.0f) % 2 == 0) ? 1.0f : 0.4f;
        s[i] =
            env * (0.9f * low * grit + 0.4f * std::sin(kTwoPi * 140.0f * local) * std::exp(-local * 60.0f));
    }
    lowPass(s, 4000.0f);
    normalise(s, 0.8f);
    return s;
}

std::vector<float> transformWave() {
    // Servos whining up and down with clunks as the parts lock in place.
    std::vector<float> s(samplesFor(1.1));
    Noise n(29);
    float phase = 0.0f;
    float low = 0.0f;
    for (std::size_t i = 0; i < s.size(); ++i) {
        float t = timeAt(i);
        // Rises from 260 Hz to 780 Hz at 0.45 s and is back at 0.9 s; the min holds it at 260 Hz
        // after that.
        float f = 260.0f + 520.0f * std::sin(glm::pi<float>() * std::min(t / 0.9f, 1.0f));
        phase += kTwoPi * f / ProceduralClips::kSampleRate;
        // Turns the running phase into a sawtooth between -1 and 1: at 0.75 cycles it is 2 * (0.75
        // - 1) = -0.5.
        float saw = 2.0f * (phase / kTwoPi - std::floor(phase / kTwoPi + 0.5f));
        // Fades out at 1.0 s; the max keeps the factor from turning negative in the last 0.1 s.
        float whine = 0.25f * saw * std::min(1.0f, t * 20.0f) * std::max(0.0f, 1.0f - t / 1.0f);
        float clunk = 0.0f;
        for (float at : {0.18f, 0.55f, 0.92f}) {
            float d = t - at;
            // The starts are 0.37 s apart and each window lasts 0.15 s, so clunks don't overlap.
            // Noise is drawn only inside a window, so moving or resizing one changes the noise in
            // those after it.
            if (d >= 0.0f && d < 0.15f) {
                low += 0.2f * (n.next() - low);
                clunk += std::exp(-d * 40.0f) * (0.9f * std::sin(kTwoPi * 90.0f * d) + 1.2f * low);
            }
        }
        s[i] = whine + clunk;
    }
    lowPass(s, 3000.0f);
    normalise(s, 0.75f);
    return s;
}

std::vector<float> pickupWave() {
    std::vector<float> s(samplesFor(0.3));
    for (std::size_t i = 0; i < s.size(); ++i) {
        float t = timeAt(i);
        float f = t < 0.09f ? 880.0f : 1318.5f;
        // The envelope restarts for the second note, so that note rises from zero although its
        // oscillator runs on the clip's time.
        float local = t < 0.09f ? t : t - 0.09f;
        s[i] = std::exp(-local * 14.0f) * std::min(1.0f, local * 300.0f) *
               (0.6f * std::sin(kTwoPi * f * t) + 0.2f * std::sin(kTwoPi * 2.0f * f * t));
    }
    lowPass(s, 6000.0f);
    normalise(s, 0.6f);
    return s;
}

std::vector<float> ambienceWave() {
    // Eight seconds that loop: a low rumble, one whale-like call and a few bubbles. The tail is
    // cross-faded into the head so the loop has no seam.
    constexpr double kSeconds = 8.0, kOverlap = 0.5;
    std::vector<float> s(samplesFor(kSeconds + kOverlap));
    Noise n(31);
    float low = 0.0f, lower = 0.0f;
    float phase = 0.0f;
    for (std::size_t i = 0; i < s.size(); ++i) {
        float t = timeAt(i);
        low += 0.004f * (n.next() - low);
        // Smoothing the noise twice leaves very little of it, hence the factor of 18 where it is
        // mixed in.
        lower += 0.01f * (low - lower);
        float call = 0.0f;
        if (t > 2.0f && t < 5.5f) {
            float u = (t - 2.0f) / 3.5f;
            float f = 170.0f + 140.0f * std::sin(glm::pi<float>() * u) + 6.0f * std::sin(kTwoPi * 5.0f * t);
            phase += kTwoPi * f / ProceduralClips::kSampleRate;
            // The squared sine is zero at both ends of the call, so it enters and leaves without a
            // step.
            call = 0.12f * std::pow(std::sin(glm::pi<float>() * u), 2.0f) *
                   (std::sin(phase) + 0.3f * std::sin(2.0f * phase));
        }
        s[i] = 18.0f * lower + call;
    }
    addBubbles(s, 10, 0.2, kSeconds - 0.3, 0.05f, 37);
    // Filtered before the cross-fade: the filter starts from zero, so running it afterwards would
    // disturb the head and bring the seam back.
    lowPass(s, 2500.0f);
    const std::size_t body = samplesFor(kSeconds), overlap = samplesFor(kOverlap);
    for (std::size_t i = 0; i < overlap; ++i) {
        float w = static_cast<float>(i) / static_cast<float>(overlap);
        // At i = 0 the result is s[body], the sample that naturally follows the loop's last one,
        // s[body - 1]. The weight then shifts to the head's own samples, half and half at i =
        // 11025.
        s[i] = s[i] * w + s[body + i] * (1.0f - w);
    }
    // The tail has to be read before this cut, and normalising afterwards measures only the
    // samples that are kept.
    s.resize(body);
    normalise(s, 0.5f);
    return s;
}

}  // namespace

// get accepts only names in this list, so a new clip needs an entry here as well as a branch in
// make.
const std::vector<std::string>& ProceduralClips::names() {
    static const std::vector<std::string> kNames = {
        "button_click", "typing_click", "shot", "crash",     "win",    "fail",     "engine_hum",
        "hit",          "kill",         "bite", "transform", "pickup", "ambience", "countdown_tick"};
    return kNames;
}

// Doesn't check the name: an unknown one gets a clip with its name and rate set but no samples
// generated.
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
    else if (name == "hit")
        c.samples = hitWave();
    else if (name == "kill")
        c.samples = killWave();
    else if (name == "bite")
        c.samples = biteWave();
    else if (name == "transform")
        c.samples = transformWave();
    else if (name == "pickup")
        c.samples = pickupWave();
    else if (name == "ambience")
        c.samples = ambienceWave();
    else if (name == "countdown_tick")
        c.samples = click(1250.0f, 0.08, 41);
    return c;
}

AudioClipRef ProceduralClips::get(std::string_view name) {
    // The sound's thread makes the ambience while the game asks for other clips: each clip is made
    // once, under its own lock, and whoever asks for one being made waits for just that one.
    struct Entry {
        std::once_flag made;
        AudioClipRef clip;
    };
    static std::mutex mutex;
    static std::map<std::string, std::shared_ptr<Entry>, std::less<>> cache;
    std::shared_ptr<Entry> entry;
    {
        std::lock_guard lock(mutex);
        if (auto it = cache.find(name); it != cache.end()) {
            entry = it->second;
        } else {
            if (std::find(names().begin(), names().end(), name) == names().end()) return nullptr;
            entry = cache.emplace(std::string(name), std::make_shared<Entry>()).first->second;
        }
    }
    std::call_once(entry->made, [&] { entry->clip = std::make_shared<const AudioClip>(make(name)); });
    return entry->clip;
}

}  // namespace ts
