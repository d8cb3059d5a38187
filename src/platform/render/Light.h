#pragma once
// A light on a scene object. Directional lights shine along the object's forward axis; point
// lights fall off to nothing at `range`. Intensity 0 is dark; scripts fade it.
#include "platform/core/Component.h"
#include "platform/core/Types.h"

namespace ts {

enum class LightType { Directional, Point, Spot };

class Light : public Component {
    TS_COMPONENT(Light)
public:
    LightType type = LightType::Point;
    Vec3 color{1.0f};
    float intensity = 1.0f;
    float range = 10.0f;      // point and spot
    float spotAngle = 30.0f;  // spot: full cone angle, degrees

    bool shining() const { return isActiveAndEnabled() && intensity > 0.0f; }
};

}  // namespace ts
