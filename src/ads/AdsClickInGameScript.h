#pragma once
// On a promotion card: a tap opens the card's page (ClickAds) in the player's browser. No tags.
#include <string>

#include "platform/core/Behaviour.h"

namespace ts {

class AdsClickInGameScript : public Behaviour {
    TS_COMPONENT(AdsClickInGameScript)
public:
    std::string ClickAds;

    void OpenGameOnClick();
    void operations(Operations& ops) override { TS_OP(ops, OpenGameOnClick); }
};

}  // namespace ts
