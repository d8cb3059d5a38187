#include "vehicle/JoystickToActiveForm.h"

#include "hud/GamePlayUIController.h"

namespace ts {

void JoystickToActiveForm::onUpdate() {
    GameObject* driven = joystick1 ? joystick1->vertical.target.get() : nullptr;
    if (driven && driven->activeInHierarchy()) return;
    for (const auto& f : forms) {
        GameObject* form = f.get();
        if (!form || !form->activeInHierarchy()) continue;
        if (joystick1) {
            joystick1->setHorizontalTarget(form);
            joystick1->setVerticalTarget(form);
        }
        if (joystick2) joystick2->setVerticalTarget(form);
        // The car transformation leaves the HUD's record of the form alone; keep it true so a
        // resume shows the controls of the form in play.
        GamePlayUIController::check = form == forms.front().get() ? 1 : 2;
        return;
    }
}

}  // namespace ts
