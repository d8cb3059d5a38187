/*
 * Searches `forms` in order on enable and on late updates, and poses this object from the first
 * active one; with none active it stays where it was.
 */
#include "vehicle/FollowActiveForm.h"

#include "platform/core/World.h"
#include "platform/maths/Maths.h"

namespace ts {

GameObject* FollowActiveForm::activeForm() const {
    for (const auto& f : forms)
        if (f && f->activeInHierarchy()) return f.get();
    return nullptr;
}

void FollowActiveForm::follow() {
    GameObject* form = activeForm();
    if (!form) return;
    const Transform& t = form->transform();
    transform().setPositionAndRotation(t.transformPoint(offset), t.rotation() * eulerToQuat(tilt));
}

}  // namespace ts
