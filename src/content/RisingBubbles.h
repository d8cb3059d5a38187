#pragma once
#include <memory>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/maths/Random.h"
#include "platform/render/Mesh.h"

namespace ts {

// Moves its children up as bubbles: each rises at its own pace with a small wobble and starts
// again at the bottom, a little to one side, once it is `height` above its object. All of them are
// drawn as one mesh on the object (rebuilt only where something draws: a headless run leaves it).
class RisingBubbles : public Behaviour {
    TS_COMPONENT(RisingBubbles)
public:
    float height = 12.0f;
    float speed = 1.6f;   // units per second, varied per bubble
    float spread = 0.6f;  // radius of the base they start from
    unsigned seed = 1;
    std::vector<float> radii;  // of each bubble, in the object's units (missing ones: 0.1)

    RisingBubbles() = default;
    RisingBubbles(const RisingBubbles& other);

    void onStart() override;
    void onUpdate() override;
    MeshRef mesh() const { return mesh_; }
    // Puts a ball in the mesh where each bubble is now.
    void rebuild();

private:
    struct Bubble {
        Vec2 base{0.0f};
        float pace = 1.0f;
        float phase = 0.0f;
    };
    void respawn(Bubble& b, float& y);

    Random random_{1};
    std::vector<Bubble> bubbles_;
    double time_ = 0.0;
    std::shared_ptr<Mesh> mesh_ = std::make_shared<Mesh>();
};

}  // namespace ts
