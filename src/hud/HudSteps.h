#pragma once
// Steps the two gameplay HUDs take alike; each HUD keeps its own order of clicks, time scale and
// class-wide values around them.
#include "level/SceneSteps.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "progress/ProgressKeys.h"

namespace ts {

// The light is the first child of the object tagged "PlayerVan". Returns the new on/off state;
// without a van or light it stays as it was.
inline bool toggleVanLight(bool isOn) {
    GameObject* van = findWithTag("PlayerVan");
    GameObject* light = van ? van->child(0) : nullptr;
    if (!light) return isOn;
    light->setActive(!isOn);
    return !isOn;
}

// The stored part of the next-level button below the last level. A win has already raised
// "LevelOpen" and the HUD's copy sees it, so it rises once in total.
inline void storeNextLevel(int lvlNo, int unLockedLvl) {
    if (lvlNo == unLockedLvl) addToSetting(kLevelOpen, 1);
    addToSetting(kLevelNo, 1);
}

// The reset button: the HUD's own local rotation quaternion's raw x and y are taken as Euler
// degrees, as the reset has always done.
inline void resetRotationFromHud(GameObject* target, const Transform& hud) {
    if (!target) return;
    const Quat own = hud.localRotation();
    target->transform().setLocalRotation(Transform::euler(Vec3(own.x, own.y, 0.0f)));
}

// The pause panel's and the end panels' buttons, alike in both HUDs and in the order they have
// always been taken; each HUD's operation is one call. A friend of both HUD classes.
struct HudPanelSteps {
    static constexpr int kPausePanel = 0;  // first child of the panels object

    template <class Hud>
    static void pause(Hud& hud) {
        hud.click();
        time::setTimeScale(0.0f);
        hud.isPaused = true;
        hud.isTime = false;
        setChildActive(hud.allPanels, kPausePanel, true);
        hud.HideControls();
    }

    template <class Hud>
    static void resume(Hud& hud) {
        hud.click();
        time::setTimeScale(1.0f);
        hud.isPaused = false;
        hud.isTime = true;
        setChildActive(hud.allPanels, kPausePanel, false);
        hud.ShowControls();
    }

    template <class Hud>
    static void restart(Hud& hud) {
        // The briefing scene sets the time scale back to 1.
        loadScene("Objective_Scene");
        hud.AllStaticZero();
        hud.click();
    }

    // Past the last level the player goes back to level selection.
    template <class Hud>
    static void next(Hud& hud) {
        if (hud.lvlNo == kLevelCount) {
            time::setTimeScale(1.0f);
            loadScene("Level_Selection");
            return;
        }
        storeNextLevel(hud.lvlNo, hud.unLockedLvl);
        hud.click();
        setAllChildrenActive(hud.allPanels, false);
        time::setTimeScale(1.0f);
        hud.AllStaticZero();
        loadScene("Objective_Scene");
    }

    template <class Hud>
    static void leaveFor(Hud& hud, const char* scene) {
        hud.click();
        time::setTimeScale(1.0f);
        loadScene(scene);
    }
};

}  // namespace ts
