/*
 * Steers the follow camera by writing its target on update, according to the number in Switch.
 * SwitchCamera and OnCameraSwitch only change that number; onUpdate reads it later and picks the
 * object. The view points are looked up again from the followed object's parent before each
 * choice.
 */
#include "cameras/CameraSwitch.h"

#include "cameras/SmoothFollow.h"
#include "hud/GamePlayUIController.h"
#include "platform/core/World.h"

namespace ts {

void CameraSwitch::onCreate() {
    Switch = 0;
    if (SmoothFollow* f = follow()) target = f->target;
    refillViewPoints();
}

void CameraSwitch::onStart() {
    GameObject* parent = target ? target->parent() : nullptr;
    if (parent) StartingPoint = parent->child(0);
    startSequence(Introduction());
    showControls(false);
}

void CameraSwitch::onUpdate() {
    SmoothFollow* f = follow();
    if (!f) return;
    target = f->target;
    // By now the followed object may itself be a view point. View points are siblings, so its
    // parent still gives the same list.
    if (!refillViewPoints()) return;

    if (Switch == 0) {
        f->target = target;
    } else if (Switch == kStartingPointView) {
        if (StartingPoint) f->target = StartingPoint;
    } else if (Switch >= 1 && Switch <= static_cast<int>(cameraSwitchView.size())) {
        // An empty slot (too few siblings) leaves the camera on what it follows.
        if (GameObject* view = cameraSwitchView[Switch - 1].get()) f->target = view;
    }
}

// With three slots the number runs 0, 1, 2, 3, 0; the starting point, 4, is reached only by
// setting it directly.
void CameraSwitch::SwitchCamera() {
    // Past the last view point it comes back to the target, whatever number was set before.
    Switch = Switch >= static_cast<int>(cameraSwitchView.size()) ? 0 : Switch + 1;
}

// A number outside 0 to 4 matches no branch in onUpdate, so the follow target stays as it is.
void CameraSwitch::OnCameraSwitch(int n) {
    Switch = n;
}

SmoothFollow* CameraSwitch::follow() const {
    return gameObject().getComponent<SmoothFollow>();
}

bool CameraSwitch::refillViewPoints() {
    GameObject* parent = target ? target->parent() : nullptr;
    if (!parent) return false;
    cameraSwitchView.resize(kViewPointCount);
    for (int k = 0; k < kViewPointCount; ++k) cameraSwitchView[k] = parent->child(k);
    return true;
}

void CameraSwitch::showControls(bool show) {
    GameObject* hud = findByName("GamePlayUIController");
    GamePlayUIController* ui = hud ? hud->getComponent<GamePlayUIController>() : nullptr;
    if (!ui) return;
    if (show) {
        ui->ShowControls();
    } else {
        ui->HideControls();
    }
}

Sequence CameraSwitch::Introduction() {
    co_await waitSeconds(kIntroductionSeconds);
    // Overwrites any number chosen while the introduction was running.
    Switch = 0;
    showControls(true);
}

}  // namespace ts
