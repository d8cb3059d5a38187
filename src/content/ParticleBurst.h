#pragma once
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"

namespace ts {

// How one kind of piece of a burst moves and fades.
struct BurstKind {
    float speedMin = 1.0f, speedMax = 3.0f;  // units per second at the start
    Vec3 bias{0.0f};                         // added to every start velocity
    float life = 0.5f;                       // seconds, varied by a quarter either way
    float drag = 3.0f;                       // water slows pieces: velocity falls by e per 1/drag s
    Vec3 accel{0.0f};                        // buoyancy up, weight down
    float sizeStart = 1.0f, sizeEnd = 1.0f;  // times the piece's own scale
    float alphaStart = 1.0f, alphaEnd = 0.0f;
    float wobble = 0.0f;      // side-to-side sway of rising bubbles, units
    float spin = 0.0f;        // tumbling, degrees per second
    bool faceCamera = false;  // flat sprites turn their face to the main camera
    bool stretch = false;     // sparks stretch along their flight
};

// A short burst flung from a point: sparks, debris, bubbles, a flash sprite and a flash of light.
// Each child is one piece of the kind `kindOf` names; at start each gets its own direction and
// pace, then flies, slows in the water and fades. The object goes when the last piece has faded.
class ParticleBurst : public Behaviour {
    TS_COMPONENT(ParticleBurst)
public:
    std::vector<BurstKind> kinds;
    std::vector<int> kindOf;    // per child, in child order
    float lightSeconds = 0.2f;  // the object's light fades out over this

    void onStart() override;
    void onUpdate() override;

private:
    struct Piece {
        Ref<GameObject> obj;
        int kind = 0;
        Vec3 velocity{0.0f};
        Vec3 axis{0.0f, 1.0f, 0.0f};
        Vec3 scale{1.0f};
        Vec3 origin{0.0f};
        Vec3 drift{0.0f};
        Vec4 colour{1.0f};
        Vec3 emission{0.0f};
        float age = 0.0f;
        float life = 1.0f;
        float phase = 0.0f;
    };
    void place(Piece& p, const BurstKind& k, float t);

    std::vector<Piece> pieces_;
    float age_ = 0.0f;
    float lightStart_ = -1.0f;
};

}  // namespace ts
