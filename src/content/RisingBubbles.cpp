#include "content/RisingBubbles.h"

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/World.h"

namespace ts {

RisingBubbles::RisingBubbles(const RisingBubbles& other)
    : Behaviour(other), height(other.height), speed(other.speed), spread(other.spread), seed(other.seed) {}

void RisingBubbles::onStart() {
    random_.seed(seed);
    bubbles_.resize(gameObject().childCount());
    for (std::size_t i = 0; i < bubbles_.size(); ++i) {
        float y = 0.0f;
        respawn(bubbles_[i], y);
        // Spread out over the column at first, so it never starts as one burst.
        y = height * static_cast<float>(i) / static_cast<float>(bubbles_.size());
        gameObject().child(i)->transform().setLocalPosition(Vec3(bubbles_[i].base.x, y, bubbles_[i].base.y));
    }
}

void RisingBubbles::respawn(Bubble& b, float& y) {
    b.base = random_.insideUnitCircle() * spread;
    b.pace = speed * random_.range(0.7f, 1.3f);
    b.phase = random_.range(0.0f, 6.28f);
    y = 0.0f;
}

void RisingBubbles::onUpdate() {
    const float dt = time::deltaTime();
    time_ += dt;
    const std::size_t n = std::min(bubbles_.size(), gameObject().childCount());
    for (std::size_t i = 0; i < n; ++i) {
        Bubble& b = bubbles_[i];
        Transform& t = gameObject().child(i)->transform();
        float y = t.localPosition().y + b.pace * dt;
        if (y > height) respawn(b, y);
        const float wobble = 0.12f * std::sin(static_cast<float>(time_) * 4.0f + b.phase);
        t.setLocalPosition(Vec3(b.base.x + wobble, y, b.base.y + wobble * 0.6f));
    }
}

}  // namespace ts
