#pragma once
// The HUD's map: markers on scene objects and the player form it follows.
#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"

namespace ts {

class MinimapMarker : public Behaviour {
    TS_COMPONENT(MinimapMarker)
public:
    Vec4 color{1.0f, 0.2f, 0.2f, 1.0f};
    float size = 14.0f;
    // Off: the map stops showing this object (dead enemies).
    bool markerActive = true;
};

class Minimap {
public:
    // The player form the map is centred on and turns with.
    static void trackPlayer(GameObject* form) { tracked() = form; }
    static GameObject* trackedPlayer() { return tracked().get(); }

private:
    static Ref<GameObject>& tracked() {
        static Ref<GameObject> r;
        return r;
    }
};

}  // namespace ts
