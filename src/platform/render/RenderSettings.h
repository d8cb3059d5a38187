#pragma once
// Scene-wide look: ambient light, distance fog and the underwater sky gradient. Scenes set it
// when they build; the renderer reads it each frame.
#include "platform/core/Types.h"

namespace ts {

enum class FogMode { Off, Linear, Exponential };

struct RenderSettings {
    Vec3 ambient{0.25f, 0.32f, 0.38f};
    FogMode fogMode = FogMode::Linear;
    Vec3 fogColor{0.05f, 0.25f, 0.35f};
    float fogStart = 15.0f;
    float fogEnd = 120.0f;
    float fogDensity = 0.02f;  // exponential
    // The water surface seen from below: gradient from deep (looking down) to surface (looking up).
    bool waterGradient = true;
    Vec3 deepColor{0.01f, 0.08f, 0.14f};
    Vec3 surfaceColor{0.25f, 0.6f, 0.7f};
    bool caustics = true;
    float causticsScale = 0.08f;  // caustic pattern repeats per world unit
    float causticsStrength = 0.25f;
    // Gloss and an edge light of the water's colour on lit surfaces (times each material's own).
    float specular = 0.0f;
    float rim = 0.0f;

    static RenderSettings& current() {
        static RenderSettings s;
        return s;
    }
    static void reset() { current() = RenderSettings{}; }
};

}  // namespace ts
