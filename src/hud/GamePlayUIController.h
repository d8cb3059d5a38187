#pragma once
#include <string>

#include "platform/audio/Audio.h"
#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Ui.h"

namespace ts {

class GamePlayController;
class TimeController;

// The gameplay HUD: shows the control set of the player's current form (robot, car or shark),
// handles pause, resume, restart, next level, main menu, the vehicle light and timed instruction
// texts, and keeps the cash text and level picture current every frame. Sits on the object named
// "GamePlayUIController" tagged "GameControllerUI", whose sound source plays the click; switches
// the light of the object tagged "PlayerVan". Its class-wide values tell other scripts the
// player's form and whether the level and its timer run.
class GamePlayUIController : public Behaviour {
    TS_COMPONENT(GamePlayUIController)
private:
    int lvlNo = 0;
    int unLockedLvl = 0;
    int carNo = 0;  // not used
    int controlNo = 0;
    int l = 0;

public:
    Ref<GameObject> Shark;
    static inline bool isCarSelected = false;
    static inline int check = 0;  // the player's form: 1 robot, 2 car
    Ref<GameObject> SharkControls;
    Ref<GameObject> roboControls;
    Ref<GameObject> CarControls;
    Ref<GameObject> gameControls;
    Ref<GameObject> allPanels;
    Ref<GameObject> miniMapObjs;  // not used
    Ref<GameObject> lvlsImages;
    Ref<GamePlayController> gpc;  // not used
    Ref<TimeController> tc;       // not used
    Ref<Text> insText;
    Ref<Text> cashText;
    bool isPaused = false;
    bool isPressed = false;
    static inline bool isTime = false;
    static inline bool isStart = false;
    AudioClipRef btnPress;
    // Not used by this HUD.
    Ref<GameObject> Gun;
    Ref<GameObject> RoboAim;
    Ref<DragArea> touchField;
    Ref<DragArea> touchFieldRobo;

    void onCreate() override;
    void onStart() override;
    void onUpdate() override;

    void AllStaticZero();
    void Starter();
    void ShowControls();
    void ShowRoboControls();
    void HideControls();
    void OnButtonPause();
    void OnButtonResumeLevel();
    void OnButtonRestartLevel();
    void OnButtonNextLevel();
    void OnButtonMainMenu();
    void OnBtnLightPress();
    void OnBtnReset();
    void OnBtnOk() {}
    void OnRewind() {}
    void inter() {}
    void ShowInsText(const std::string& ins, float time);

    void operations(Operations& ops) override {
        TS_OP(ops, AllStaticZero);
        TS_OP(ops, Starter);
        TS_OP(ops, ShowControls);
        TS_OP(ops, ShowRoboControls);
        TS_OP(ops, HideControls);
        TS_OP(ops, OnButtonPause);
        TS_OP(ops, OnButtonResumeLevel);
        TS_OP(ops, OnButtonRestartLevel);
        TS_OP(ops, OnButtonNextLevel);
        TS_OP(ops, OnButtonMainMenu);
        TS_OP(ops, OnBtnLightPress);
        TS_OP(ops, OnBtnReset);
        TS_OP(ops, OnBtnOk);
        TS_OP(ops, OnRewind);
        TS_OP(ops, inter);
        // The two sequences, startable by name.
        ops.add(this, "ShowControl", &GamePlayUIController::startShowControl);
        ops.add(this, "ShowControl2", &GamePlayUIController::startShowControl2);
    }

    Sequence ShowControl();
    Sequence ShowControl2();

private:
    friend struct HudPanelSteps;
    void click();
    void startShowControl() { startSequence(ShowControl()); }
    void startShowControl2() { startSequence(ShowControl2()); }

    Sequence ClearInsText(float time);
};

}  // namespace ts
