#pragma once
#include "platform/audio/Audio.h"
#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Ui.h"

namespace ts {

// The main menu ("Main_Menu"): shows the level winnings every frame in plain digits, leads
// straight to level selection and asks before the game quits. Its object's sound source plays
// `btnPressed` for every button.
class mainmenu : public Behaviour {
    TS_COMPONENT(mainmenu)
public:
    Ref<Text> coinText;
    AudioClipRef btnPressed;
    Ref<GameObject> exitPanel;

    void onUpdate() override;

    void OnBtnPlay();
    void OnBtnExitApp();
    void OnBtnYes();
    void OnBtnNo();
    void OnBtnMoreApps();
    void OnBtnFeedBack();
    void operations(Operations& ops) override {
        TS_OP(ops, OnBtnPlay);
        TS_OP(ops, OnBtnExitApp);
        TS_OP(ops, OnBtnYes);
        TS_OP(ops, OnBtnNo);
        TS_OP(ops, OnBtnMoreApps);
        TS_OP(ops, OnBtnFeedBack);
    }

private:
    void click();
};

}  // namespace ts
