#include "platform/render/MeshRenderer.h"

#include "platform/core/GameObject.h"

namespace ts {

Bounds MeshRenderer::worldBounds() const {
    if (!mesh || !owner()) return {};
    return mesh->bounds.transformed(gameObject().transform().localToWorldMatrix());
}

const MeshRef& MeshRenderer::shownFrom(Vec3 eye) const {
    if (!farMesh || !mesh) return mesh;
    const Bounds b = worldBounds();
    const Vec3 nearest = glm::clamp(eye, b.min, b.max);
    return glm::length(nearest - eye) >= farFrom ? farMesh : mesh;
}

}  // namespace ts
