#pragma once
#include "platform/audio/Audio.h"
#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Ui.h"

namespace ts {

// The start menu ("Start_menu"): shows the garage currency, leads on to the garage, opens the
// three outside pages and asks before the game quits. The back key (Escape) opens the exit panel.
// Its object's sound source plays the click of every button.
class mm_handler : public Behaviour {
    TS_COMPONENT(mm_handler)
public:
    Ref<GameObject> load;
    Ref<GameObject> exit;
    Ref<Text> XPText;
    AudioClipRef btnPressed;

    void onStart() override;
    void onUpdate() override;

    void play();
    void moreGame();
    void privacy();
    void Rateus();
    void yes();
    void no();
    void operations(Operations& ops) override {
        TS_OP(ops, play);
        TS_OP(ops, moreGame);
        TS_OP(ops, privacy);
        TS_OP(ops, Rateus);
        TS_OP(ops, yes);
        TS_OP(ops, no);
    }

private:
    void click();
};

}  // namespace ts
