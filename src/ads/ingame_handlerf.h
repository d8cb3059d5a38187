#pragma once
// Menu buttons of the advertising: ads1 and ads2 each ask for an interstitial of the
// mode-selection unit (shown when one has loaded; a later press tries again), and crossPromo1..3
// open the store pages of the three cross-promoted games. No fields, no tags.
#include "platform/core/Behaviour.h"

namespace ts {

class ingame_handlerf : public Behaviour {
    TS_COMPONENT(ingame_handlerf)
public:
    void ads1();
    void ads2();
    void crossPromo1();
    void crossPromo2();
    void crossPromo3();

    void operations(Operations& ops) override {
        TS_OP(ops, ads1);
        TS_OP(ops, ads2);
        TS_OP(ops, crossPromo1);
        TS_OP(ops, crossPromo2);
        TS_OP(ops, crossPromo3);
    }

private:
    static void showInterstitial();
    static void openCrossPromo(int index);
};

}  // namespace ts
