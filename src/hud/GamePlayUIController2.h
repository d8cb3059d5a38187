#pragma once
#include <string>
#include <vector>

#include "platform/audio/Audio.h"
#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Ui.h"

namespace ts {

class GamePlayController;
class TimeController;

// The weapon-select gameplay HUD: a car-only control layout whose gun is aimed by dragging on a
// touch area, a choice of four guns (with their robot counterparts), pause on the device's back
// key, and otherwise the buttons of the gameplay HUD; main menu goes to "Main_Menu". Switches the
// light of the object tagged "PlayerVan". Its class-wide values are its own: nothing else reads
// them.
class GamePlayUIController2 : public Behaviour {
    TS_COMPONENT(GamePlayUIController2)
public:
    static constexpr int kGunCount = 4;
    static constexpr float kAimDegreesPerDrag = 0.1f;

private:
    int lvlNo = 0;
    int unLockedLvl = 0;
    int carNo = 0;  // not used
    int controlNo = 0;
    int l = 0;

public:
    Ref<GameObject> policeCar;
    static inline bool isCarSelected = false;
    Ref<GameObject> CarControls;
    Ref<GameObject> roboControls;
    Ref<GameObject> gameControls;
    Ref<GameObject> allPanels;
    Ref<GameObject> miniMapObjs;  // not used
    Ref<GameObject> lvlsImages;   // not used by this HUD
    Ref<GamePlayController> gpc;  // not used
    Ref<TimeController> tc;       // not used
    Ref<Text> insText;
    Ref<Text> cashText;
    bool isPaused = false;
    bool isPressed = false;
    static inline bool isTime = false;
    static inline bool isStart = false;
    AudioClipRef btnPress;
    Ref<GameObject> Gun;
    std::vector<Ref<GameObject>> GunList;
    static inline std::vector<Ref<GameObject>> GunListStatic;
    std::vector<Ref<GameObject>> RoboGunList;
    Ref<GameObject> Robot;    // not used
    Ref<GameObject> RoboAim;  // not used
    Ref<DragArea> touchField;
    Ref<DragArea> touchFieldRobo;  // not used

private:
    bool isRotating = false;  // not used

public:
    void onCreate() override;
    void onStart() override;
    void onUpdate() override;

    void AllStaticZero();
    void Starter();
    void GunSelect();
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
    void ShowInsText(const std::string& ins, float time);
    void SetRotate(GameObject* toRotate, GameObject* camera);

    void operations(Operations& ops) override {
        TS_OP(ops, AllStaticZero);
        TS_OP(ops, Starter);
        TS_OP(ops, GunSelect);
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
        ops.add(this, "ShowControl", &GamePlayUIController2::startShowControl);
    }

    Sequence ShowControl();

private:
    friend struct HudPanelSteps;
    void click();
    void setCarSoundEnabled(bool on);
    void startShowControl() { startSequence(ShowControl()); }

    Sequence ClearInsText(float time);
};

}  // namespace ts
