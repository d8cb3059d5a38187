/*
 * Opens the unlocked buttons from the stored level each frame, and blinks their rings with two
 * sequences that the frame loop restarts as they end. Choosing a mission swaps the list for its
 * panel; choosing a level stores the number and loads the briefing, which reads it back. Mission
 * and level numbers count from 1 but the lists from 0, and `entry` turns an index out of range
 * into null, which its callers pass over.
 */
#include "frontend/LevelSelection.h"

#include "level/SceneSteps.h"
#include "platform/application/Application.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/settings/Settings.h"
#include "platform/ui/Ui.h"
#include "progress/ProgressKeys.h"

namespace ts {

namespace {

GameObject* entry(const std::vector<Ref<GameObject>>& list, int index) {
    if (index < 0 || index >= static_cast<int>(list.size())) return nullptr;
    return list[static_cast<std::size_t>(index)].get();
}

void setInteractable(GameObject* o) {
    if (!o) return;
    if (auto* b = o->getComponent<Button>()) b->interactable = true;
}

// The ring is the image on the button's first child.
void setRing(GameObject* o, bool on) {
    if (!o || o->childCount() == 0) return;
    if (auto* img = o->child(0)->getComponent<Image>()) img->setEnabled(on);
}

}  // namespace

void LevelSelection::onCreate() {
    // Keeps the stored level within 1 to 10: an unset key reads 0 and becomes 1, while 14 becomes
    // 10.
    if (Settings::getInt(kLevelOpen, 0) <= 0) Settings::setInt(kLevelOpen, 1);
    if (Settings::getInt(kLevelOpen, 0) > 10) Settings::setInt(kLevelOpen, 10);
    levelOpen = Settings::getInt(kLevelOpen, 0);
}

void LevelSelection::onStart() {
    isBlink = false;
}

void LevelSelection::onUpdate() {
    // Read again each frame, so a newly opened level shows without reloading the scene.
    levelOpen = Settings::getInt(kLevelOpen, 0);
    if (Input::getKeyUp(Key::Escape) && Application::isAndroid()) loadScene("Main_Menu");
    for (int i = 0; i < missionOpen; ++i) setInteractable(entry(missionBtnContent, i));
    // These loops only switch buttons on; those past the count keep the state they already had.
    for (int i = 0; i < levelOpen; ++i) {
        GameObject* b = entry(levelBtn, i);
        if (!b) continue;
        b->setActive(true);
        setInteractable(b);
    }
    if (!isBlink) {
        // Raised before the start and lowered by the sequence as it ends, so one blink of about a
        // second runs at a time.
        isBlink = true;
        startSequence(MissionRings());
    }
    if (!isBlinkLvl) {
        isBlinkLvl = true;
        startSequence(LevelRings());
    }
}

void LevelSelection::click() {
    playOnce(gameObject().getComponent<AudioSource>(), bsound);
}

void LevelSelection::onBtnMission(int missionNo) {
    btnMission = missionNo;
    if (GameObject* m = entry(missionBtnContent, missionNo - 1))
        if (auto* img = m->getComponent<Image>()) img->crossFadeAlpha(0.1f, 0.5f, false);
    click();
    // Closing every panel first leaves just the chosen one open after `onBtnSelect`.
    for (auto& p : missionPanels)
        if (GameObject* o = p.get()) o->setActive(false);
    onBtnSelect();
}

void LevelSelection::onBtnSelect() {
    GameObject* panel = entry(missionPanels, btnMission - 1);
    // With no panel for the mission, the list and its buttons stay on screen.
    if (!panel) return;
    panel->setActive(true);
    if (GameObject* s = scroll.get()) s->setActive(false);
    if (GameObject* b = buttons.get()) b->setActive(false);
    // The last child has its own active flag, which showing the panel does not set.
    if (panel->childCount() > 0) panel->child(panel->childCount() - 1)->setActive(true);
}

void LevelSelection::OnBtnBackLevels() {
    click();
    for (auto& p : missionPanels)
        if (GameObject* o = p.get()) o->setActive(false);
    if (GameObject* s = scroll.get()) s->setActive(true);
    if (GameObject* b = buttons.get()) b->setActive(true);
}

void LevelSelection::OnBtnLevel(int lvlNo) {
    click();
    lvlNoS = lvlNo;
    OnLevelSelect();
}

void LevelSelection::OnLevelSelect() {
    OnLoading();
    // Has to be stored before the load, because the briefing reads this key as it starts.
    Settings::setInt(kLevelNo, lvlNoS);
    loadScene("Objective_Scene");
}

void LevelSelection::OnLoading() {
    if (GameObject* l = loading.get()) l->setActive(true);
    if (GameObject* b = bg.get()) b->setActive(false);
}

void LevelSelection::OnBtnBack() {
    click();
    loadScene("Vehicle");
}

Sequence LevelSelection::MissionRings() {
    for (int i = 0; i < missionOpen; ++i) setRing(entry(missionBtnContent, i), false);
    co_await waitSeconds(0.5);
    for (int i = 0; i < missionOpen; ++i) setRing(entry(missionBtnContent, i), true);
    co_await waitSeconds(0.5);
    isBlink = false;
}

Sequence LevelSelection::LevelRings() {
    for (int i = 0; i < levelOpen; ++i) setRing(entry(levelBtn, i), false);
    co_await waitSeconds(0.5);
    // `levelOpen` may have grown during the wait; a level opened meanwhile joins in this half.
    for (int i = 0; i < levelOpen; ++i) setRing(entry(levelBtn, i), true);
    co_await waitSeconds(0.5);
    isBlinkLvl = false;
}

}  // namespace ts
