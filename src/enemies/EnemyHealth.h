#pragma once
// What a player shot does to an enemy, shared by every enemy kind: the bar is its health.
#include "platform/core/Contact.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Ui.h"

namespace ts {

inline constexpr float kPlayerShotDamage = 0.1f;

// The contacted body's object, or the collider's own object when it has no body.
inline GameObject* contactedObject(const Contact& c) {
    return c.bodyObject ? c.bodyObject : c.colliderObject;
}

inline bool isPlayerShot(const Contact& c) {
    const GameObject* other = contactedObject(c);
    return other && other->compareTag("PlayerBullet");
}

// Lowers the bar by one shot. Float steps of 0.1 leave a crumb above 0 from some starting fills
// (0.3 - 3 x 0.1 > 0); a crumb that small is an empty bar.
inline void takePlayerShot(Image& bar) {
    float left = bar.fillAmount() - kPlayerShotDamage;
    if (left < 1e-4f) left = 0.0f;
    bar.setFillAmount(left);
}

}  // namespace ts
