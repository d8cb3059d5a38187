#pragma once
#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"

namespace ts {

// Player projectile: lives 3 s of game time when it hits nothing; on its first solid contact it
// goes at the end of the frame and leaves one `spark` at each contact point. Deals no damage
// itself: enemies react to its "PlayerBullet" tag.
class DestroyBullet : public Behaviour {
    TS_COMPONENT(DestroyBullet)
public:
    static constexpr double kLifetime = 3.0;

    Ref<GameObject> spark;

    void onCreate() override;
    void onContactBegin(const Contact& contact) override;
};

}  // namespace ts
