#pragma once
#include "platform/core/Behaviour.h"
#include "platform/render/MeshRenderer.h"

namespace ts {

// Laser beam look: scrolls the beam's main texture one way and its "_NoiseTex" the other, at a
// rate that wanders a little every few moments. Touches no tags.
class RMlaser : public Behaviour {
    TS_COMPONENT(RMlaser)
public:
    float scrollSpeed = 0.5f;
    float aniDir = 1.0f;
    Ref<MeshRenderer> textX;
    float offSet = 0.0f;

    void onStart() override;
    void onUpdate() override;

private:
    Sequence Animate();
};

}  // namespace ts
