#pragma once
// Steps the two gameplay HUDs take alike; each HUD keeps its own order of clicks, time scale and
// class-wide values around them.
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

}  // namespace ts
