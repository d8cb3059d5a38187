#pragma once
// Sounds made at start-up from a few oscillators and seeded noise, so the game needs no sound files.
// Names: "button_click", "typing_click", "shot", "crash", "win", "fail", "engine_hum", "hit",
// "kill", "bite", "transform", "pickup", "ambience" (loops, like the hum), "countdown_tick".
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/Audio.h"

namespace ts {

class ProceduralClips {
public:
    static constexpr int kSampleRate = 44100;

    // The same clip object on every call for a name, made on the first; null for an unknown name.
    // Any thread.
    static AudioClipRef get(std::string_view name);
    static const std::vector<std::string>& names();

    static AudioClipRef buttonClick() { return get("button_click"); }
    static AudioClipRef typingClick() { return get("typing_click"); }
    static AudioClipRef shot() { return get("shot"); }
    static AudioClipRef crash() { return get("crash"); }
    static AudioClipRef win() { return get("win"); }
    static AudioClipRef fail() { return get("fail"); }
    static AudioClipRef engineHum() { return get("engine_hum"); }  // loops seamlessly
    static AudioClipRef hit() { return get("hit"); }
    static AudioClipRef kill() { return get("kill"); }
    static AudioClipRef bite() { return get("bite"); }
    static AudioClipRef transform() { return get("transform"); }
    static AudioClipRef pickup() { return get("pickup"); }
    static AudioClipRef ambience() { return get("ambience"); }  // loops seamlessly
    static AudioClipRef countdownTick() { return get("countdown_tick"); }

    // Builds a clip afresh (what get() caches).
    static AudioClip make(std::string_view name);
};

}  // namespace ts
