/*
 * Carries the mesh's local box into world space; without a mesh or owner the result is a zero-size
 * box at the origin.
 */
#include "platform/render/MeshRenderer.h"

#include "platform/core/GameObject.h"

namespace ts {

Bounds MeshRenderer::worldBounds() const {
    if (!mesh || !owner()) return {};
    return mesh->bounds.transformed(gameObject().transform().localToWorldMatrix());
}

}  // namespace ts
