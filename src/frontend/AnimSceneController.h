#pragma once
#include <string>

#include "platform/audio/Audio.h"
#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Ui.h"

namespace ts {

// The mission briefing ("Objective_Scene"): reads the level number, waits a moment, then types
// that level's mission text letter by letter with a click for each; OK clears the panel, shows
// the loading screen and loads "Game_Play". A full-screen fade panel turns opaque and clears
// again around these moments. Its object's sound source plays the clicks.
class AnimSceneController : public Behaviour {
    TS_COMPONENT(AnimSceneController)
public:
    Ref<GameObject> missionPanel;
    Ref<GameObject> fadePanel;
    Ref<GameObject> loadingPanel;
    Ref<Text> missionText;
    std::string mission1;
    AudioClipRef clip;
    AudioClipRef btnPress;
    bool isMissionTyping = false;
    bool isFade = false;
    int lvlNo = 0;
    int l = 0;

    // The mission text of a level (1 to 10): a title line and an objective line; empty otherwise.
    static std::string missionTextFor(int level);

    void onCreate() override;
    void onStart() override;
    void onUpdate() override;

    void OnButtonOK();
    void OnFade();
    void operations(Operations& ops) override {
        TS_OP(ops, OnButtonOK);
        TS_OP(ops, OnFade);
    }

    void Starter();
    void StartMissionMessage(double showtime, const std::string& str);
    void missionOne(const std::string& st);

private:
    Sequence Opening();
    Sequence Fade();
    Sequence Typing(double t, std::string str);
};

}  // namespace ts
