#pragma once
// The model gallery "Model_Gallery": every creature and vehicle of the game side by side on a
// patch of seabed under the levels' light, animated by its own controller, for looking at the
// models closely (start the game with --start-scene Model_Gallery).
//
// Objects scenarios reach: Gallery (ModelGallery: Show N frames exhibit N, Show -1 all of them),
// Exhibits/<name>, MainCamera.
#include <string>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"

namespace ts {

class World;

inline constexpr const char* kGallerySceneName = "Model_Gallery";

void buildGalleryScene(World& world);
void registerGalleryScene(World& world);

// Frames one exhibit from a three-quarter front view, or the whole row.
class ModelGallery : public Behaviour {
    TS_COMPONENT(ModelGallery)
public:
    struct Exhibit {
        Ref<GameObject> object;
        float size = 4.0f;             // how much of the view it fills
        float height = 1.0f;           // what the camera looks at, above the exhibit's origin
        Vec3 view{0.8f, 0.35f, 1.0f};  // the side it is seen from
    };
    std::vector<Exhibit> exhibits;
    Ref<GameObject> camera;

    void Show(int index);
    void operations(Operations& ops) override { TS_OP(ops, Show); }
    void onStart() override { Show(-1); }
};

}  // namespace ts
