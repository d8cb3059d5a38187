#pragma once
#include <vector>

#include "platform/audio/Audio.h"
#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"
#include "platform/ui/Ui.h"

namespace ts {

class GamePlayUIController;
void resetSharedValuesForTests();

// The level's time limit: from level start counts the remaining seconds down while the HUD lets
// it, shows "left/limit", and when time runs out shows the time-over panel, plays the fail sound,
// hides the HUD controls and freezes game time, once per level. Finds the main camera's sound by
// the tag "MainCamera" and the HUD by the tag "GameControllerUI".
class TimeController : public Behaviour {
    TS_COMPONENT(TimeController)
public:
    Ref<Text> timeText;
    AudioClipRef failSound;
    std::vector<int> timeToCompleteLevels = {580, 180, 160, 370, 350, 330, 480, 470, 460, 510};

private:
    int lvlNo = 0;

public:
    static inline float timeToCompleteLevel = 0.0f;
    static inline bool isTimeOver = false;
    static inline bool isGamePaused = false;
    Ref<GameObject> allPanels;
    Ref<Camera> cam;  // not used

private:
    RaycastHit hit;  // not used
    Ray ray;         // not used

public:
    static inline int counter = 1;  // not used

private:
    static inline bool digCount = false;  // not used

public:
    // Not used.
    static inline bool digCount2 = false;
    static inline bool levelCompl = false;

private:
    Ref<GamePlayUIController> gpuicScript;
    bool checkIt = false;  // not used
    Ref<AudioSource> mainCamAudio;

public:
    void onStart() override;
    void onUpdate() override;

    void Starter();

    void operations(Operations& ops) override { TS_OP(ops, Starter); }

private:
    friend void resetSharedValuesForTests();

    // The limit of the current level, false when the level has no entry in the table.
    bool levelLimit(int& seconds) const;
};

}  // namespace ts
