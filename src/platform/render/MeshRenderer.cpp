#include "platform/render/MeshRenderer.h"

#include "platform/core/GameObject.h"

namespace ts {

Bounds MeshRenderer::worldBounds() const {
    if (!mesh || !owner()) return {};
    return mesh->bounds.transformed(gameObject().transform().localToWorldMatrix());
}

const MeshRef& MeshRenderer::shownAt(float nearest) const {
    return farMesh && mesh && nearest >= farFrom ? farMesh : mesh;
}

const MeshRef& MeshRenderer::shownFrom(Vec3 eye) const {
    if (!farMesh || !mesh) return mesh;
    const Bounds b = worldBounds();
    return shownAt(glm::length(glm::clamp(eye, b.min, b.max) - eye));
}

}  // namespace ts
