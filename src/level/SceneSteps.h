#pragma once
// Small steps the level and HUD scripts share. Each does nothing when its reference is unset or
// the index is out of range, so a scene missing a piece only loses that piece.
#include <cstddef>

#include "platform/audio/Audio.h"
#include "platform/core/GameObject.h"

namespace ts {

inline void setObjectActive(const Ref<GameObject>& object, bool on) {
    if (GameObject* o = object.get()) o->setActive(on);
}

inline void setChildActive(const Ref<GameObject>& parent, int index, bool on) {
    GameObject* p = parent.get();
    if (!p || index < 0) return;
    if (GameObject* c = p->child(static_cast<std::size_t>(index))) c->setActive(on);
}

inline void setAllChildrenActive(const Ref<GameObject>& parent, bool on) {
    GameObject* p = parent.get();
    if (!p) return;
    for (std::size_t i = 0; i < p->childCount(); ++i) p->child(i)->setActive(on);
}

inline void playOnce(AudioSource* source, const AudioClipRef& clip) {
    if (source) source->playOneShot(clip);
}

}  // namespace ts
