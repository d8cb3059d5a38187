#pragma once
#include <array>
#include <string>
#include <vector>

#include "platform/audio/Audio.h"
#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Ui.h"

namespace ts {

class GamePlayUIController;

// Runs one level of "Game_Play": at level start switches on the level's object group, puts the
// vehicle on the level's start marker and looks up the main camera by the tag "MainCamera";
// every frame counts elapsed time and shows kills against the level's quota; decides the win,
// pays and unlocks, and shows the fail and crash panels. Lives on the object tagged
// "GameController". Also carries the camera-view button, which cycles the follow camera's views.
class GamePlayController : public Behaviour {
    TS_COMPONENT(GamePlayController)
public:
    static constexpr int kWinReward = 200;

    std::vector<Ref<GameObject>> positions;
    Ref<GameObject> PlayerRobot;
    Ref<GameObject> mc;

private:
    int totalEnemies = 0;

public:
    Ref<Text> remainiingEnemies;

private:
    int lvlNo = 0;
    int unLockedLvl = 0;

public:
    Ref<GameObject> allPanels;
    Ref<GameObject> levelObjects;
    Ref<GamePlayUIController> gpuiScript;
    AudioClipRef failSound;
    AudioClipRef winSound;
    Ref<AudioSource> mainCamAudio;
    Ref<Text> pointsText;
    Ref<Text> timeText;
    Ref<Text> failText;
    Ref<Image> starsEarned;               // not used
    static inline float distance = 0.0f;  // not used

private:
    int timesClick = 0;
    int ntime = 0;
    float myTime = 0.0f;
    int coin = 0;  // not used

public:
    // Not used.
    static inline int transformToRobo = 0;
    static inline int carobotsTransported = 0;
    static inline int noOfTimesTruckDestroyed = 0;
    static inline float percentHealth = 0.0f;
    static inline float percentStars = 0.0f;

    void onStart() override;
    void onUpdate() override;
    void onLateUpdate() override;

    void Starter();
    void playerPos();
    void CheckWin();
    void Win();
    void Failed(const std::string& msg);
    void CallFail();
    void Crashed();
    void OnCamera();

    void operations(Operations& ops) override {
        TS_OP(ops, Starter);
        TS_OP(ops, playerPos);
        TS_OP(ops, CheckWin);
        TS_OP(ops, Win);
        TS_OP(ops, Failed);
        TS_OP(ops, CallFail);
        TS_OP(ops, Crashed);
        TS_OP(ops, OnCamera);
    }

    // The quota of a level, 0 for a number outside the levels.
    static int quotaOf(int level);

private:
    void hideHudControls();

    Sequence DelayedFail();
};

}  // namespace ts
