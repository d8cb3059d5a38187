/*
 * Fades the object's light by game time and sets it to zero below the cut-off; without a light it
 * does nothing.
 */
#include "weapons/MuzzleFlash.h"

#include "platform/core/GameObject.h"
#include "platform/core/World.h"

namespace ts {

void MuzzleFlash::onStart() {
    lightComp = gameObject().getComponent<Light>();
}

void MuzzleFlash::onUpdate() {
    Light* light = lightComp.get();
    if (!light) return;
    if (light->intensity > 0.0f) light->intensity -= Speed * time::deltaTime();
    if (light->intensity < kCutOff) light->intensity = 0.0f;
}

}  // namespace ts
