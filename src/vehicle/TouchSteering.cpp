/*
 * Turns just the first active form; the early return keeps later ones still, even if several are
 * active at once.
 */
#include "vehicle/TouchSteering.h"

#include "platform/maths/Maths.h"
#include "platform/touch/TouchInput.h"

namespace ts {

void TouchSteering::onUpdate() {
    for (const auto& f : forms) {
        GameObject* form = f.get();
        if (!form || !form->activeInHierarchy()) continue;
        form->transform().rotate(kUp, TouchInput::getAxis("horizontalTouch") * kDegreesPerUnit);
        return;
    }
}

}  // namespace ts
