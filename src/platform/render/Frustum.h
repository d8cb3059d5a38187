#pragma once
// View frustum planes from a view-projection matrix, for culling boxes before they are drawn.
#include <array>

#include "platform/core/Types.h"
#include "platform/render/Mesh.h"

namespace ts {

class Frustum {
public:
    // Planes of clip space -w <= x, y, z <= w, expressed in the space the matrix maps from.
    explicit Frustum(const Mat4& viewProjection);
    // False only when the box is certainly outside (conservative).
    bool intersects(const Bounds& box) const;
    bool contains(Vec3 point) const;

private:
    std::array<Vec4, 6> planes_{};
};

}  // namespace ts
