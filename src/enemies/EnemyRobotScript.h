#pragma once
// Enemy robot (being written): the level's shared kill counter.
#include "platform/core/Behaviour.h"

namespace ts {

class EnemyRobotScript : public Behaviour {
    TS_COMPONENT(EnemyRobotScript)
public:
    static inline int enemyDead = 0;  // kills in the current level, by every enemy kind
};

}  // namespace ts
