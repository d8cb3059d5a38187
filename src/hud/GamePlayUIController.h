#pragma once
// Gameplay HUD controller (being written): the class-wide values other scripts share.
#include "platform/core/Behaviour.h"

namespace ts {

class GamePlayUIController : public Behaviour {
    TS_COMPONENT(GamePlayUIController)
public:
    static inline bool isCarSelected = false;
    static inline int check = 0;  // the player's form: 1 robot, 2 car
    static inline bool isTime = false;
    static inline bool isStart = false;

    void HideControls() {}
    void ShowControls() {}
};

}  // namespace ts
