#include "platform/render/ProceduralTextures.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/constants.hpp>
#include <mutex>
#include <utility>

namespace ts {

namespace {

constexpr float kTwoPi = glm::two_pi<float>();

float hash(int x, int y, int period) {
    // The second modulo brings negative cells into range: with period 4, -1 becomes 3. The period
    // must be above zero.
    x = ((x % period) + period) % period;
    y = ((y % period) + period) % period;
    // Unsigned arithmetic: the mixing relies on wrap-around, which is undefined for int.
    std::uint32_t h = static_cast<std::uint32_t>(x) * 374761393u + static_cast<std::uint32_t>(y) * 668265263u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return static_cast<float>((h ^ (h >> 16)) & 0xFFFF) / 65535.0f;
}

// Value noise that wraps every `period` cells, so the texture tiles.
float valueNoise(float x, float y, int period) {
    int xi = static_cast<int>(std::floor(x)), yi = static_cast<int>(std::floor(y));
    float fx = x - static_cast<float>(xi), fy = y - static_cast<float>(yi);
    // Smoothstep weights have zero slope at cell borders, so the lattice leaves no visible
    // creases.
    fx = fx * fx * (3 - 2 * fx);
    fy = fy * fy * (3 - 2 * fy);
    float a = hash(xi, yi, period), b = hash(xi + 1, yi, period), c = hash(xi, yi + 1, period),
          d = hash(xi + 1, yi + 1, period);
    return a + (b - a) * fx + (c - a) * fy + (a - b - c + d) * fx * fy;
}

// Sums four octaves with periods 4, 8, 16 and 32. Scaling u by the same period makes u = 0 and u =
// 1 land on the same wrapped cell, which keeps the sum seamless.
float fractal(float u, float v) {
    float sum = 0.0f, amp = 0.5f;
    for (int o = 0; o < 4; ++o) {
        int period = 4 << o;
        sum += amp * valueNoise(u * static_cast<float>(period), v * static_cast<float>(period), period);
        amp *= 0.5f;
    }
    // The amplitudes 0.5, 0.25, 0.125 and 0.0625 add up to 0.9375, so this brings the result back
    // to 0..1.
    return sum / 0.9375f;
}

std::uint8_t byte(float v) {
    return static_cast<std::uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
}

}  // namespace

// A name listed here without a branch in make comes out opaque white, which is how "white" itself
// works.
const std::vector<std::string>& ProceduralTextures::names() {
    static const std::vector<std::string> kNames = {"white", "noise",  "caustics", "laser",   "stripes",
                                                    "rings", "circle", "glow",     "vignette"};
    return kNames;
}

TextureImage ProceduralTextures::make(std::string_view name, int size) {
    TextureImage img;
    if (std::find(names().begin(), names().end(), name) == names().end() || size <= 0) return img;
    img.width = img.height = size;
    img.rgba.resize(static_cast<std::size_t>(size) * static_cast<std::size_t>(size) * 4);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            float u = (static_cast<float>(x) + 0.5f) / static_cast<float>(size);
            float v = (static_cast<float>(y) + 0.5f) / static_cast<float>(size);
            float r = 1, g = 1, b = 1, a = 1;
            if (name == "noise") {
                r = g = b = fractal(u, v);
            } else if (name == "caustics") {
                // Bright crossing ridges of two warped noise fields, as light through waves.
                float n1 = fractal(u, v), n2 = fractal(v + 0.37f, u + 0.61f);
                // Equal fields give 1, and the power narrows the ridge: a difference of 0.1 gives
                // 0.8^6, about 0.26.
                float ridge = std::pow(1.0f - std::abs(n1 - n2) * 2.0f, 6.0f);
                r = g = b = std::clamp(ridge, 0.0f, 1.0f);
            } else if (name == "laser") {
                // A hot core across v, pulses along u.
                float core = std::exp(-std::pow((v - 0.5f) * 6.0f, 2.0f));
                // Four whole cycles across u let the pulse, between 0.2 and 1, join up at the
                // sides.
                float pulse = 0.6f + 0.4f * std::sin(u * kTwoPi * 4.0f);
                r = core * pulse;
                g = core * pulse * 0.6f + 0.2f * core;
                b = 0.3f * core;
                a = core;
            } else if (name == "stripes") {
                r = g = b = std::sin(u * kTwoPi * 8.0f) > 0.0f ? 1.0f : 0.35f;
            } else if (name == "rings" || name == "circle") {
                float d = std::sqrt((u - 0.5f) * (u - 0.5f) + (v - 0.5f) * (v - 0.5f)) * 2.0f;
                // One pixel spans 2 / size in d, so the edge fades over three quarters of a pixel
                // at any size.
                float edge = 1.5f / static_cast<float>(size);
                float disc = std::clamp((1.0f - d) / edge, 0.0f, 1.0f);
                // The ring is the disc minus its inside, leaving d from about 0.8 to 1; colour
                // stays white and only alpha shapes it.
                a = name == "circle" ? disc : disc * std::clamp((d - 0.8f) / edge, 0.0f, 1.0f);
            } else if (name == "glow") {
                // A soft light: bright middle, fading to nothing at the rim.
                float d = std::sqrt((u - 0.5f) * (u - 0.5f) + (v - 0.5f) * (v - 0.5f)) * 2.0f;
                float f = std::clamp(1.0f - d, 0.0f, 1.0f);
                a = f * f * (3.0f - 2.0f * f);
            } else if (name == "vignette") {
                // Clear in the middle, dense at the edges of the screen.
                float d = std::sqrt((u - 0.5f) * (u - 0.5f) + (v - 0.5f) * (v - 0.5f)) * 1.414f;
                // d is about 1 in the corners and 0.707 at mid-edge, where alpha comes to roughly
                // 0.22.
                float f = std::clamp((d - 0.45f) / 0.55f, 0.0f, 1.0f);
                a = f * f;
            }
            std::size_t i =
                (static_cast<std::size_t>(y) * static_cast<std::size_t>(size) + static_cast<std::size_t>(x)) *
                4;
            img.rgba[i] = byte(r);
            img.rgba[i + 1] = byte(g);
            img.rgba[i + 2] = byte(b);
            img.rgba[i + 3] = byte(a);
        }
    }
    return img;
}

ProceduralTextures::Middle ProceduralTextures::middle(std::string_view name) {
    // Worked out once per picture from its texels, on whichever thread asks first.
    static std::mutex lock;
    static std::vector<std::pair<std::string, Middle>> known;
    const std::lock_guard<std::mutex> guard(lock);
    for (const auto& [n, m] : known)
        if (n == name) return m;
    Middle m;
    const TextureImage img = make(name, kPictureSize);
    if (!img.empty()) {
        const auto texel = [&](int x, int y) {
            return img.rgba.data() + (static_cast<std::size_t>(y) * static_cast<std::size_t>(img.width) +
                                      static_cast<std::size_t>(x)) *
                                         4;
        };
        const auto distance = [&](int x, int y) {
            const float dx = (static_cast<float>(x) + 0.5f) / static_cast<float>(img.width) - 0.5f;
            const float dy = (static_cast<float>(y) + 0.5f) / static_cast<float>(img.height) - 0.5f;
            return std::sqrt(dx * dx + dy * dy);
        };
        float farthest = 0.0f;  // the farthest texel centre not fully transparent
        for (int y = 0; y < img.height; ++y)
            for (int x = 0; x < img.width; ++x)
                if (texel(x, y)[3] != 0) farthest = std::max(farthest, distance(x, y));
        // A picture showing out to its corner texels shows all over.
        const float corner = std::sqrt(2.0f) * (0.5f - 0.5f / static_cast<float>(img.width));
        m.shown = farthest >= corner - 1e-6f ? kCorner : farthest;
        const int c = img.width / 2;
        const std::uint8_t* centre = texel(c, c);
        const bool clear = centre[3] == 0;
        const bool white = centre[0] == 255 && centre[1] == 255 && centre[2] == 255 && centre[3] == 255;
        if (clear || white) {
            float nearest = 1.0f;  // the nearest texel centre unlike the middle
            for (int y = 0; y < img.height; ++y) {
                for (int x = 0; x < img.width; ++x) {
                    const std::uint8_t* t = texel(x, y);
                    const bool same =
                        clear ? t[3] == 0 : t[0] == 255 && t[1] == 255 && t[2] == 255 && t[3] == 255;
                    if (!same) nearest = std::min(nearest, distance(x, y));
                }
            }
            // One alike all over is no round picture (and is drawn whole).
            m.radius = nearest < 1.0f ? std::min(nearest, 0.5f) : 0.0f;
            m.clear = clear;
        }
    }
    known.emplace_back(std::string(name), m);
    return m;
}

}  // namespace ts
