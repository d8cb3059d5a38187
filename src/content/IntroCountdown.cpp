/*
 * Adds up frame time, turns what is left into a whole number, and changes the text and plays a
 * sound only when that number changes; opacity and size are recomputed every update.
 */
#include "content/IntroCountdown.h"

#include <cmath>
#include <string>

#include "platform/core/World.h"

namespace ts {

void IntroCountdown::onUpdate() {
    Text* t = text.get();
    if (!t) return;
    elapsed_ += time::deltaTime();
    const double left = seconds - elapsed_;
    // Rounding up holds each number for a full second: with 5 seconds to count, 0.3 elapsed leaves
    // 4.7 and still shows 5.
    int number = left > 0.0 ? static_cast<int>(std::ceil(left)) : 0;
    if (number != shown_) {
        shown_ = number;
        t->text = number > 0 ? std::to_string(number) : "GO!";
        if (AudioSource* s = speaker.get()) s->playOneShot(number > 0 ? tick : go, 0.6f);
    }
    // Each number swells in and fades; "GO!" fades out and the countdown is done.
    const float phase = number > 0 ? static_cast<float>(std::ceil(left) - left) : 0.0f;
    if (number > 0) {
        t->color.a = 1.0f - 0.6f * phase;
        t->fontSize = 150.0f + 40.0f * (1.0f - phase);
    } else {
        const float fade = static_cast<float>(-left) / kGoSeconds;
        t->color.a = std::max(0.0f, 1.0f - fade);
        t->fontSize = 170.0f + 60.0f * fade;
        if (fade >= 1.0f) gameObject().setActive(false);
    }
}

}  // namespace ts
