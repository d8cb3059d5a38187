/*
 * Tests shapes against six inward-facing planes, built by adding each of the matrix's first three
 * rows to its fourth and subtracting it.
 */
#include "platform/render/Frustum.h"

#include <cmath>

namespace ts {

Frustum::Frustum(const Mat4& m) {
    // glm indexes column first, so a row is gathered across columns.
    Vec4 row0(m[0][0], m[1][0], m[2][0], m[3][0]);
    Vec4 row1(m[0][1], m[1][1], m[2][1], m[3][1]);
    Vec4 row2(m[0][2], m[1][2], m[2][2], m[3][2]);
    Vec4 row3(m[0][3], m[1][3], m[2][3], m[3][3]);
    planes_ = {row3 + row0, row3 - row0, row3 + row1, row3 - row1, row3 + row2, row3 - row2};
    for (Vec4& p : planes_) {
        float len = glm::length(Vec3(p));
        if (len > 0.0f) p /= len;
    }
}

bool Frustum::intersects(const Bounds& box) const {
    Vec3 c = box.center(), e = box.extents();
    for (const Vec4& p : planes_) {
        Vec3 n(p);
        // The box's reach along the normal; it is rejected only when wholly behind one plane.
        float radius = e.x * std::abs(n.x) + e.y * std::abs(n.y) + e.z * std::abs(n.z);
        if (glm::dot(n, c) + p.w < -radius) return false;
    }
    return true;
}

bool Frustum::contains(Vec3 point) const {
    for (const Vec4& p : planes_)
        if (glm::dot(Vec3(p), point) + p.w < 0.0f) return false;
    return true;
}

}  // namespace ts
