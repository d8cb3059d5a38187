#pragma once
#include "platform/audio/Audio.h"
#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Ui.h"

namespace ts {

// Counts the level's opening camera move down in the middle of the screen, "5" to "1" with a
// tick each second, then "GO!" as the controls appear, and fades away.
class IntroCountdown : public Behaviour {
    TS_COMPONENT(IntroCountdown)
public:
    static constexpr float kGoSeconds = 0.8f;

    double seconds = 5.0;
    Ref<Text> text;
    Ref<AudioSource> speaker;
    AudioClipRef tick, go;

    void onUpdate() override;

private:
    double elapsed_ = 0.0;
    int shown_ = -1;
};

}  // namespace ts
