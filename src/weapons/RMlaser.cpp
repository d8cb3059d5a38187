/*
 * Scrolls two texture offsets in opposite directions while a sequence, started in onStart and
 * running beside onUpdate, keeps changing the shared rate factor aniDir.
 */
#include "weapons/RMlaser.h"

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/maths/Random.h"

namespace ts {

void RMlaser::onStart() {
    startSequence(Animate());
    textX = gameObject().getComponent<MeshRenderer>();
}

void RMlaser::onUpdate() {
    MeshRenderer* beam = textX.get();
    if (!beam) return;
    offSet += time::deltaTime() * aniDir * scrollSpeed;
    beam->material.setMainTextureOffset(Vec2(offSet, 0.0f));
    // From game time rather than accumulated, so the noise drifts against the main texture.
    const auto noise = static_cast<float>(-(time::gameTime() * aniDir * scrollSpeed));
    beam->material.setTextureOffset(Material::kNoiseTex, Vec2(noise, 0.0f));
}

Sequence RMlaser::Animate() {
    Random& random = Random::global();
    for (;;) {
        // Blends in a tenth of a fresh random value. From 1.0 one step lands between 0.95 and
        // 1.05, and however many follow, the factor stays between 0.5 and 1.5.
        aniDir = aniDir * 0.9f + random.range(0.5f, 1.5f) * 0.1f;
        co_await nextFrame();
        co_await waitSeconds(2.0f * random.range(0.0f, 1.0f));
    }
}

}  // namespace ts
