#pragma once
// Player damage (being written): the player's health shared by every vehicle form.
#include "platform/core/Behaviour.h"

namespace ts {

class HurdleDetection : public Behaviour {
    TS_COMPONENT(HurdleDetection)
public:
    static inline int health = 100;
};

}  // namespace ts
