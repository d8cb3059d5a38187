#pragma once
#include <memory>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/render/Mesh.h"

namespace ts {

// Soft beams of light slanting down from the surface: each one ribbon, bright down the middle and
// fading to nothing at its edges, at the top and into the sand, turned about its own axis to face
// the main camera so it always shows its full width. All the beams are one mesh on the object,
// rebuilt after the camera has moved (only where something draws: a headless run leaves it).
class LightShafts : public Behaviour {
    TS_COMPONENT(LightShafts)
public:
    struct Beam {
        Vec3 base{0.0f};  // on the seabed, in the object's space
        Vec3 axis{0.0f, 1.0f, 0.0f};
        float width = 3.0f;
        float strength = 1.0f;
    };
    std::vector<Beam> beams;
    float height = 36.0f;

    LightShafts() = default;
    LightShafts(const LightShafts& other);

    void onStart() override;
    void onLateUpdate() override;

    // Builds the ribbons facing a camera at `eye` (object space).
    void rebuild(Vec3 eye);
    MeshRef mesh() const { return mesh_; }

private:
    std::shared_ptr<Mesh> mesh_ = std::make_shared<Mesh>();
    Vec3 lastEye_{1e30f};
};

}  // namespace ts
