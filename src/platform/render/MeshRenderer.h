#pragma once
// Draws a shared mesh with this object's own material. Only active, enabled, visible renderers draw.
#include "platform/core/Component.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"

namespace ts {

class MeshRenderer : public Component {
    TS_COMPONENT(MeshRenderer)
public:
    MeshRef mesh;
    // A simpler version of the mesh (the same place and size) drawn instead when the nearest point
    // of the bounds is at least `farFrom` from the camera; none draws `mesh` at every distance.
    MeshRef farMesh;
    float farFrom = 0.0f;
    Material material;       // per renderer: changing it changes this object only
    bool castsLight = true;  // receives the scene's lights; false draws it at ambient only
    bool visible = true;

    MeshRenderer() = default;
    MeshRenderer(MeshRef m, Material mat) : mesh(std::move(m)), material(std::move(mat)) {}

    bool drawable() const { return mesh && visible && isActiveAndEnabled(); }
    // World-space box around the mesh.
    Bounds worldBounds() const;
    // The mesh to draw seen from `eye`: the far one when the bounds' nearest point is past farFrom.
    const MeshRef& shownFrom(Vec3 eye) const;
    // The same, with the bounds' nearest point `nearest` away (as the renderer has worked it out).
    const MeshRef& shownAt(float nearest) const;
};

}  // namespace ts
