#pragma once
// Draws an enemy's health bar in the water above it: a dark back plate and a red strip whose
// length follows the fill amount of the bar's image (the image is what the enemy scripts lower).
// Both plates are one mesh on the bar's object, coloured per vertex, so a bar costs one draw; the
// mesh is rebuilt only when the fill changes. Hidden once the bar is empty.
#include <limits>
#include <memory>

#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/render/Mesh.h"
#include "platform/ui/Ui.h"

namespace ts {

class MeshRenderer;

class HealthBarView : public Behaviour {
    TS_COMPONENT(HealthBarView)
public:
    Ref<Image> source;
    Ref<MeshRenderer> renderer;  // on the bar's object, drawing mesh()
    float width = 1.2f;
    Vec4 backColor{0.05f, 0.05f, 0.06f, 1.0f};
    Vec4 fillColor{1.0f, 0.0f, 0.0f, 1.0f};

    HealthBarView() = default;
    // A copy draws its own mesh, built at its first late update.
    HealthBarView(const HealthBarView& other);

    void onLateUpdate() override;
    MeshRef mesh() const { return mesh_; }
    // Puts the back plate and a strip `fill` (0..1) of the width long, its left end fixed, in the mesh.
    void rebuild(float fill);

    // Adds the view and the renderer of its plates to `bar`, the object that carries the image.
    static HealthBarView* attach(GameObject* bar, Image* image, float width = 1.2f);

private:
    std::shared_ptr<Mesh> mesh_ = std::make_shared<Mesh>();
    float drawnFill_ = std::numeric_limits<float>::quiet_NaN();  // what the mesh shows
};

}  // namespace ts
