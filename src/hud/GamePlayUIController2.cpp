/*
 * Runs the weapon-select HUD from stored settings: it switches on the chosen gun, lets a drag turn
 * it, and shows or hides the control groups together with the car's sound. Start resets the shared
 * values before Starter shows the controls, because ShowControls branches on isCarSelected. Level
 * numbers and cash are read again from Settings each frame. The pause, resume, restart and next
 * buttons go through HudPanelSteps, which calls back into HideControls, ShowControls,
 * AllStaticZero and click.
 */
#include "hud/GamePlayUIController2.h"

#include <cstddef>

#include "enemies/EnemyRobotScript.h"
#include "hud/HudSteps.h"
#include "level/SceneSteps.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/maths/Maths.h"
#include "platform/settings/Settings.h"
#include "progress/ProgressKeys.h"
#include "vehicle/HurdleDetection.h"

namespace ts {

namespace {

// Gives null for an index outside the list, so a stored gun number of 7 with four guns selects
// nothing.
GameObject* entry(const std::vector<Ref<GameObject>>& list, int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= list.size()) return nullptr;
    return list[static_cast<std::size_t>(index)].get();
}

void setEntryActive(const std::vector<Ref<GameObject>>& list, int index, bool on) {
    if (GameObject* o = entry(list, index)) o->setActive(on);
}

}  // namespace

void GamePlayUIController2::onCreate() {
    lvlNo = Settings::getInt(kLevelNo, 0);
    Gun = entry(GunList, Settings::getInt(kGunSelected, 0));
    GunListStatic = GunList;
    for (int i = 0; i < kGunCount; ++i) {
        const bool chosen = i == Settings::getInt(kGunSelected, 0);
        setEntryActive(GunList, i, chosen);
        setEntryActive(RoboGunList, i, chosen);
    }
}

void GamePlayUIController2::onStart() {
    AllStaticZero();
    Starter();
    isCarSelected = true;
    EnemyRobotScript::enemyDead = 0;
    HurdleDetection::health = 100;
}

void GamePlayUIController2::onUpdate() {
    // The next-level button compares these two copies. After a win on level 3 raises the unlocked
    // level from 3 to 4, the fresh copy shows 3 against 4 and the button does not unlock again.
    lvlNo = Settings::getInt(kLevelNo, 0);
    unLockedLvl = Settings::getInt(kLevelOpen, 0);
    // While paused, isPaused keeps a second back key from running the pause steps again; resume
    // clears it.
    if (!isPaused && Input::getKeyUp(Key::Escape)) OnButtonPause();
    if (Text* t = cashText.get()) t->text = std::to_string(Settings::getInt(kTotalCash, 0));
    if (isCarSelected) {
        GameObject* gun = Gun.get();
        DragArea* field = touchField.get();
        if (gun && field) {
            // Per frame, not per second: the aim follows the finger, not the clock.
            const Vec2 drag = field->dragAmount();
            gun->transform().rotate(kUp, drag.x * kAimDegreesPerDrag);
            gun->transform().rotate(kLeft, drag.y * kAimDegreesPerDrag);
        }
    }
}

void GamePlayUIController2::AllStaticZero() {
    isCarSelected = true;
    HurdleDetection::health = 100;
    l = 0;
}

void GamePlayUIController2::Starter() {
    lvlNo = Settings::getInt(kLevelNo, 0);
    unLockedLvl = Settings::getInt(kLevelOpen, 0);
    controlNo = Settings::getInt(kControls, 0);
    // Hiding comes first because it also disables the car's sound, which ShowControls enables
    // again; the other way round the car would stay silent.
    HideControls();
    ShowControls();
    isTime = true;
    isStart = true;
}

// Reads the stored choice again and applies it to both lists, so a gun picked after creation takes
// effect. A stored number outside 0 to 3 turns all four off and leaves Gun as it was.
void GamePlayUIController2::GunSelect() {
    for (int i = 0; i < kGunCount; ++i) {
        if (i == Settings::getInt(kGunSelected, 0)) {
            setEntryActive(GunList, i, true);
            setEntryActive(RoboGunList, i, true);
            Gun = entry(GunList, i);
        } else {
            setEntryActive(GunList, i, false);
            setEntryActive(RoboGunList, i, false);
        }
    }
}

void GamePlayUIController2::ShowControls() {
    setCarSoundEnabled(true);
    if (isCarSelected) {
        startSequence(ShowControl());
    } else {
        ShowRoboControls();
    }
}

void GamePlayUIController2::ShowRoboControls() {
    setObjectActive(CarControls, false);
    setObjectActive(gameControls, true);
    setObjectActive(roboControls, true);
}

void GamePlayUIController2::HideControls() {
    setObjectActive(CarControls, false);
    setObjectActive(gameControls, false);
    setObjectActive(roboControls, false);
    setCarSoundEnabled(false);
}

void GamePlayUIController2::OnButtonPause() {
    HudPanelSteps::pause(*this);
}

void GamePlayUIController2::OnButtonResumeLevel() {
    HudPanelSteps::resume(*this);
}

void GamePlayUIController2::OnButtonRestartLevel() {
    HudPanelSteps::restart(*this);
}

void GamePlayUIController2::OnButtonNextLevel() {
    HudPanelSteps::next(*this);
}

void GamePlayUIController2::OnButtonMainMenu() {
    HudPanelSteps::leaveFor(*this, "Main_Menu");
}

void GamePlayUIController2::OnBtnLightPress() {
    isPressed = toggleVanLight(isPressed);
}

void GamePlayUIController2::OnBtnReset() {
    resetRotationFromHud(policeCar.get(), transform());
}

void GamePlayUIController2::ShowInsText(const std::string& ins, float time) {
    Text* t = insText.get();
    if (!t) return;
    t->gameObject().setActive(true);
    t->text = ins;
    startSequence(ClearInsText(time));
}

void GamePlayUIController2::SetRotate(GameObject* toRotate, GameObject* camera) {
    if (!toRotate || !camera) return;
    // The share of the turn grows with frame time: 0.02 seconds gives 0.2, and from 0.1 seconds on
    // the clamp holds it at 1, the camera's full rotation.
    const float t = clamp01(time::deltaTime() * 10.0f);
    transform().setRotation(
        lerpRotation(toRotate->transform().rotation(), camera->transform().rotation(), t));
}

void GamePlayUIController2::click() {
    playOnce(gameObject().getComponent<AudioSource>(), btnPress);
}

void GamePlayUIController2::setCarSoundEnabled(bool on) {
    GameObject* car = policeCar.get();
    if (AudioSource* a = car ? car->getComponent<AudioSource>() : nullptr) a->setEnabled(on);
}

// Brings the car layout up in two steps: the shared controls after 0.3 seconds, the car's own
// after 0.6.
Sequence GamePlayUIController2::ShowControl() {
    co_await waitSeconds(0.3);
    setObjectActive(gameControls, true);
    co_await waitSeconds(0.3);
    setObjectActive(CarControls, true);
    setObjectActive(roboControls, false);
}

Sequence GamePlayUIController2::ClearInsText(float time) {
    co_await waitSeconds(time);
    if (Text* t = insText.get()) {
        t->text = "";
        t->gameObject().setActive(false);
    }
}

}  // namespace ts
