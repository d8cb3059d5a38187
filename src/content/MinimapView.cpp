/*
 * Refreshes the blips in the late update: picks the form to centre on, then turns each live
 * marker's position into map units relative to that form's position and heading. With no form to
 * centre on, the dots stay as they were.
 */
#include "content/MinimapView.h"

#include <cmath>

#include "platform/maths/Maths.h"

namespace ts {

GameObject* MinimapView::centreForm() const {
    GameObject* tracked = Minimap::trackedPlayer();
    if (tracked && tracked->activeInHierarchy()) return tracked;
    for (const auto& f : forms)
        if (f && f->activeInHierarchy()) return f.get();
    // With no form in play the tracked one still serves as the centre, even inactive; null if
    // nothing is tracked.
    return tracked;
}

Vec2 MinimapView::mapPoint(Vec3 centre, float headingDegrees, Vec3 world) const {
    const float dx = world.x - centre.x;
    const float dz = world.z - centre.z;
    // Turn the world so the heading (yaw about +Y, +Z toward +X) points up the map.
    const float a = glm::radians(headingDegrees);
    const float right = dx * std::cos(a) - dz * std::sin(a);
    const float ahead = dx * std::sin(a) + dz * std::cos(a);
    Vec2 p = Vec2(right, ahead) * (mapRadius / worldRadius);
    const float len = std::sqrt(p.x * p.x + p.y * p.y);
    // Scaling both axes keeps the direction: at the defaults a marker 180 units ahead maps to 280
    // and is pulled back to 140, on the rim.
    if (len > mapRadius) p *= mapRadius / len;
    return p;
}

void MinimapView::onLateUpdate() {
    GameObject* player = centreForm();
    if (!player) return;
    const Vec3 centre = player->transform().position();
    const float heading = player->transform().eulerAngles().y;
    for (const Blip& b : blips) {
        UiRect* dot = b.dot.get();
        if (!dot) continue;
        MinimapMarker* marker = b.marker.get();
        const bool shown = marker && marker->markerActive && marker->gameObject().activeInHierarchy();
        if (dot->gameObject().activeSelf() != shown) dot->gameObject().setActive(shown);
        if (shown) dot->anchoredPosition = mapPoint(centre, heading, marker->transform().position());
    }
}

}  // namespace ts
