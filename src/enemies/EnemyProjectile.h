#pragma once
#include "platform/core/Behaviour.h"

namespace ts {

// On an enemy robot's shot: the shot flies on the velocity its robot gave its rigid body, and
// goes at the end of the frame of its first solid contact, or after `lifetime` seconds of game
// time when it hits nothing. Deals no damage itself: the player's damage rule counts the contact.
// No tags.
class EnemyProjectile : public Behaviour {
    TS_COMPONENT(EnemyProjectile)
public:
    float lifetime = 3.0f;

    void onCreate() override;
    void onContactBegin(const Contact& contact) override;
};

}  // namespace ts
