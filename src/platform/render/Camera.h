#pragma once
// A perspective camera. Screen points are in pixels with the origin at the bottom-left corner.
#include "platform/core/Behaviour.h"
#include "platform/core/Types.h"

namespace ts {

struct Ray {
    Vec3 origin{0.0f};
    Vec3 direction{0.0f, 0.0f, 1.0f};  // unit length
    Vec3 at(float d) const { return origin + direction * d; }
};

class Camera : public Behaviour {
    TS_COMPONENT(Camera)
public:
    float fieldOfView = 60.0f;  // vertical, degrees
    float nearClip = 0.3f;
    float farClip = 1000.0f;
    Vec4 backgroundColor{0.02f, 0.18f, 0.28f, 1.0f};
    int depth = 0;  // cameras draw lowest depth first
    // Moves the drawn picture only (a shake), in view space; rays and the transform ignore it.
    Vec3 shake{0.0f};

    // Ray from the camera through a screen point, for a screen of the given size.
    Ray screenPointToRay(Vec2 pixel, int screenWidth, int screenHeight) const;
    // Same, for the current screen.
    Ray screenPointToRay(Vec2 pixel) const;
    Vec3 worldToScreenPoint(Vec3 world) const;  // x, y in pixels; z = distance along the view axis
    Mat4 viewMatrix() const;                    // left-handed view, +Z into the screen
    Mat4 projectionMatrix(float aspect) const;  // maps view depth near..far to -1..1
    Mat4 drawnViewMatrix() const;               // the view with the shake added

    static Camera* main();  // the first active camera on an object tagged "MainCamera"
};

}  // namespace ts
