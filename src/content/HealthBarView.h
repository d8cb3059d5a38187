#pragma once
// Draws an enemy's health bar in the water above it: a dark back plate and a red strip whose
// length follows the fill amount of the bar's image (the image is what the enemy scripts lower).
// Hidden once the bar is empty.
#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Ui.h"

namespace ts {

class HealthBarView : public Behaviour {
    TS_COMPONENT(HealthBarView)
public:
    Ref<Image> source;
    Ref<GameObject> back;
    Ref<GameObject> strip;
    float width = 1.2f;

    void onLateUpdate() override;

    // Adds the view's two plates under `bar`, the object that carries the image.
    static HealthBarView* attach(World& world, GameObject* bar, Image* image, float width = 1.2f);
};

}  // namespace ts
