#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Object.h"
#include "platform/render/Mesh.h"

namespace ts {

// A shoal of small fish roaming round its object: each fish steers for the shoal's wandering
// goal, keeps near the others and clear of its neighbours, and turns away from the "Player" when
// it comes close; the whole shoal then swims off and drifts home again once the player has gone.
// The fish are one mesh on the object, rebuilt each frame in the window; they touch nothing.
class FishSchool : public Behaviour {
    TS_COMPONENT(FishSchool)
public:
    int count = 14;
    float roam = 9.0f;        // radius of the circle the shoal's goal travels round home
    float cruise = 2.4f;      // units per second
    float fleeSpeed = 7.0f;   // when the player is close
    float fearRadius = 8.0f;  // how close the player may come before they flee
    float leash = 30.0f;      // the farthest the shoal's home is pushed away
    float length = 0.5f;      // of one fish
    Vec4 colour{0.55f, 0.66f, 0.75f, 1.0f};
    unsigned seed = 1;
    // Seabed height at world (x, z); the fish keep above it.
    std::function<float(float, float)> seabed;

    FishSchool() = default;
    FishSchool(const FishSchool& other);

    void onStart() override;
    void onUpdate() override;

    struct Fish {
        Vec3 position{0.0f};  // world space
        Vec3 velocity{0.0f, 0.0f, 1.0f};
        float phase = 0.0f;
    };
    const std::vector<Fish>& fish() const { return fish_; }
    Vec3 centre() const;
    // Advances the shoal by dt with the player at `player` (none: nullptr).
    void step(float dt, const Vec3* player);

private:
    void rebuildMesh();

    Ref<GameObject> player_;
    float lookAgain_ = 0.0f;
    std::vector<Fish> fish_;
    Vec3 home_{0.0f}, offset_{0.0f};
    float roamPhase_ = 0.0f;
    std::shared_ptr<Mesh> mesh_;
    double time_ = 0.0;
};

}  // namespace ts
