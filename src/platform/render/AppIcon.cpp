/*
 * Computes the icon as a function of position: sample() gives the colour at one point of a unit
 * square, and drawAppIcon() averages a 4 x 4 grid of such points for each pixel. Shapes are
 * painted back to front inside sample(), so the order of its blocks decides what covers what.
 * Colours carry straight alpha, not premultiplied, both between the helpers and in the finished
 * image.
 */
#include "platform/render/AppIcon.h"

#include <algorithm>
#include <cmath>

namespace ts {
namespace {

struct Rgba {
    float r, g, b, a;
};

// Source-over blending. The weighted colours are divided by the joint alpha to stay straight; when
// both inputs are fully clear that would be 0 / 0, hence the early return.
Rgba over(Rgba dst, Rgba src) {
    float a = src.a + dst.a * (1.0f - src.a);
    if (a <= 0.0f) return {0, 0, 0, 0};
    auto mix = [&](float d, float s) { return (s * src.a + d * dst.a * (1.0f - src.a)) / a; };
    return {mix(dst.r, src.r), mix(dst.g, src.g), mix(dst.b, src.b), a};
}

float lerp(float a, float b, float t) {
    return a + (b - a) * t;
}

// Signed distance to a rounded square of half-size h and corner radius r, centred at 0.
float roundedSquare(float x, float y, float h, float r) {
    // Negative inside, 0 on the edge. With h 0.47 and r 0.11, the point (0.47, 0) gives qx 0.11
    // and qy -0.36, so 0.11 - 0.11 = 0, while the corner (0.47, 0.47) gives about 0.046 and is cut
    // off.
    float qx = std::abs(x) - h + r, qy = std::abs(y) - h + r;
    float outside = std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f));
    return outside + std::min(std::max(qx, qy), 0.0f) - r;
}

// One sample at (x, y) in 0..1, y down.
Rgba sample(float x, float y) {
    Rgba c{0, 0, 0, 0};
    float cx = x - 0.5f, cy = y - 0.5f;
    if (roundedSquare(cx, cy, 0.47f, 0.11f) > 0.0f) return c;
    // Deep water: lighter near the surface.
    c = {lerp(0.10f, 0.02f, y), lerp(0.47f, 0.12f, y), lerp(0.62f, 0.26f, y), 1.0f};
    // A band of light across the top, wavy.
    float wave = 0.30f + 0.035f * std::sin(x * 9.0f);
    // A bell curve: 1 on the wave line and about 0.37 at 0.05 away, so the light's alpha falls
    // from 0.35 to about 0.13.
    float band = std::exp(-std::pow((y - wave) / 0.05f, 2.0f));
    c = over(c, {0.55f, 0.85f, 0.95f, 0.35f * band});
    // The wheel: dark tyre with treads, golden rim, spokes and hub.
    float wx = x - 0.46f, wy = y - 0.60f;
    float d = std::hypot(wx, wy);
    float angle = std::atan2(wy, wx);
    if (d < 0.30f) {
        // Sixteen notches around the outer ring; where the cosine exceeds 0.3 nothing is painted
        // and the water shows through.
        float tread = d > 0.27f && std::cos(angle * 16.0f) > 0.3f ? 0.0f : 1.0f;
        if (d < 0.27f || tread > 0.5f) c = {0.08f, 0.09f, 0.11f, 1.0f};
    }
    if (d < 0.21f) c = {0.96f, 0.70f, 0.16f, 1.0f};
    if (d < 0.17f) {
        c = {0.16f, 0.20f, 0.26f, 1.0f};
        // This sine is zero every 72 degrees, which gives five spokes. They start at 0.05, inside
        // the hub's 0.06, so no gap opens between them.
        float spoke = std::abs(std::sin(angle * 2.5f));
        if (spoke < 0.22f && d > 0.05f) c = {0.96f, 0.70f, 0.16f, 1.0f};
    }
    if (d < 0.06f) c = {0.99f, 0.85f, 0.40f, 1.0f};
    // Bubbles rising at the upper right.
    const float bubbles[3][3] = {{0.80f, 0.40f, 0.055f}, {0.86f, 0.25f, 0.04f}, {0.78f, 0.14f, 0.03f}};
    for (const auto& b : bubbles) {
        float bd = std::hypot(x - b[0], y - b[1]);
        if (bd < b[2] && bd > b[2] * 0.62f) c = over(c, {0.85f, 0.95f, 1.0f, 0.9f});
        // The highlight is centred up and to the left, as y grows downward.
        if (std::hypot(x - b[0] + b[2] * 0.35f, y - b[1] + b[2] * 0.35f) < b[2] * 0.22f)
            c = over(c, {1, 1, 1, 0.9f});
    }
    return c;
}

}  // namespace

TextureImage drawAppIcon(int size) {
    TextureImage img;
    size = std::clamp(size, 1, 1024);
    img.width = img.height = size;
    img.rgba.resize(static_cast<std::size_t>(size) * static_cast<std::size_t>(size) * 4);
    constexpr int kSub = 4;  // samples per pixel side, for smooth edges
    for (int py = 0; py < size; ++py) {
        for (int px = 0; px < size; ++px) {
            float r = 0, g = 0, b = 0, a = 0;
            for (int sy = 0; sy < kSub; ++sy) {
                for (int sx = 0; sx < kSub; ++sx) {
                    Rgba s = sample((static_cast<float>(px) + (static_cast<float>(sx) + 0.5f) / kSub) / size,
                                    (static_cast<float>(py) + (static_cast<float>(sy) + 0.5f) / kSub) / size);
                    // Colours are weighted by alpha so that clear samples do not darken the tile's
                    // edge. With 8 of 16 samples opaque, colour is divided by 8 and alpha is 8 /
                    // 16, stored as 128.
                    r += s.r * s.a;
                    g += s.g * s.a;
                    b += s.b * s.a;
                    a += s.a;
                }
            }
            std::size_t i = (static_cast<std::size_t>(py) * static_cast<std::size_t>(size) +
                             static_cast<std::size_t>(px)) *
                            4;
            auto byte = [](float v) {
                return static_cast<std::uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
            };
            img.rgba[i + 0] = byte(a > 0 ? r / a : 0);
            img.rgba[i + 1] = byte(a > 0 ? g / a : 0);
            img.rgba[i + 2] = byte(a > 0 ? b / a : 0);
            img.rgba[i + 3] = byte(a / (kSub * kSub));
        }
    }
    return img;
}

}  // namespace ts
