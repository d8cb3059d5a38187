#pragma once
#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"

namespace ts {

// The first screen of the game: on a fresh save it shows the terms panel and waits for the
// player's answer; agree or decline stores "TermsShown" 1 and "userConsent" 1 or 0, hands the
// answer to the advertising configuration and goes on to the start menu. Once answered it applies
// the stored answer and goes straight on.
class ConsentScreen : public Behaviour {
    TS_COMPONENT(ConsentScreen)
public:
    Ref<GameObject> termsPanel;

    void onStart() override;

    void Agree();
    void Decline();
    // The privacy policy in the browser, to read before answering; answers nothing.
    void OpenPrivacy();
    void operations(Operations& ops) override {
        TS_OP(ops, Agree);
        TS_OP(ops, Decline);
        TS_OP(ops, OpenPrivacy);
    }

private:
    void answer(bool agreed);
    bool answered_ = false;
};

}  // namespace ts
