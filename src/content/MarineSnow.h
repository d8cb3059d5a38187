#pragma once
#include <memory>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/render/Mesh.h"

namespace ts {

class Camera;

// Specks of marine snow drifting slowly down through a box of water that travels with the main
// camera: a speck that leaves the box on one side comes back on the other, so the camera is never
// without them. All of them are one mesh the object draws (rebuilt each frame in the window, where
// they face the camera); they touch nothing. Runs late, after the camera has moved.
class MarineSnow : public Behaviour {
    TS_COMPONENT(MarineSnow)
public:
    int count = 320;
    float extent = 18.0f;  // side of the box round the camera
    float size = 0.06f;    // of one speck
    Vec3 drift{0.06f, -0.14f, 0.04f};
    unsigned seed = 1;

    MarineSnow() = default;
    MarineSnow(const MarineSnow& other);

    void onStart() override;
    void onLateUpdate() override;

    // Where each speck is now, in world space.
    const std::vector<Vec3>& specks() const { return specks_; }
    // Places the specks round `centre` at the given time; the late update calls it with the camera.
    void place(Vec3 centre, double time);

private:
    void rebuildMesh(const Camera& camera);

    std::vector<Vec3> base_;
    std::vector<float> phase_;
    std::vector<Vec3> specks_;
    std::shared_ptr<Mesh> mesh_;
    double time_ = 0.0;
};

}  // namespace ts
