#pragma once
// The HUD's map: a round panel centred on the player form the minimap tracks (or, while it
// tracks none that is in play, the first of `forms` that is), turned so the player's heading
// points up. Each frame it places one dot per enemy marker and hides the dots of markers that
// were switched off or whose enemy is gone.
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/minimap/Minimap.h"
#include "platform/ui/Ui.h"

namespace ts {

class MinimapView : public Behaviour {
    TS_COMPONENT(MinimapView)
public:
    struct Blip {
        Ref<MinimapMarker> marker;
        Ref<UiRect> dot;
    };

    float worldRadius = 90.0f;  // world units from the player to the map's rim
    float mapRadius = 140.0f;   // canvas units from the map's centre to its rim
    std::vector<Ref<GameObject>> forms;
    std::vector<Blip> blips;

    void onLateUpdate() override;

    // Where a world point falls on the map, in canvas units from its centre, clamped to the rim.
    Vec2 mapPoint(Vec3 centre, float headingDegrees, Vec3 world) const;
    GameObject* centreForm() const;
};

}  // namespace ts
