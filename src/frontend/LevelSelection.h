#pragma once
#include <vector>

#include "platform/audio/Audio.h"
#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"

namespace ts {

// Level selection ("Level_Selection"): a scrolling list of mission buttons, each opening its
// panel of level buttons; levels up to "LevelOpen" are shown and usable and the rings of the open
// buttons blink once a second. A level button stores "LevelNo" and loads the briefing; the back
// button goes to the garage, and on Android the device back key to the main menu. Its object's
// sound source plays `bsound` for every button.
class LevelSelection : public Behaviour {
    TS_COMPONENT(LevelSelection)
public:
    Ref<GameObject> loading;
    Ref<GameObject> bg;
    Ref<GameObject> scroll;
    Ref<GameObject> buttons;
    std::vector<Ref<GameObject>> missionPanels;
    std::vector<Ref<GameObject>> missionBtnContent;
    std::vector<Ref<GameObject>> levelBtn;
    bool isBlink = false;
    bool isBlinkLvl = false;
    int levelOpen = 0;
    int missionOpen = 0;
    AudioClipRef bsound;
    static inline int btnMission = 0;
    static inline int lvlNoS = 0;

    void onCreate() override;
    void onStart() override;
    void onUpdate() override;

    void onBtnMission(int missionNo);
    void onBtnSelect();
    void OnBtnBackLevels();
    void OnBtnLevel(int lvlNo);
    void OnBtnBack();
    void operations(Operations& ops) override {
        TS_OP(ops, onBtnMission);
        TS_OP(ops, onBtnSelect);
        TS_OP(ops, OnBtnBackLevels);
        TS_OP(ops, OnBtnLevel);
        TS_OP(ops, OnBtnBack);
    }

    void OnLevelSelect();
    void OnLoading();

private:
    void click();
    Sequence MissionRings();
    Sequence LevelRings();
};

}  // namespace ts
