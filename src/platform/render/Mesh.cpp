#include "platform/render/Mesh.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/constants.hpp>

namespace ts {

namespace {

// One ring of a swept outline. A radius of 0 or less marks a pole, where the ring shrinks to a
// point.
struct ProfilePoint {
    float radius;
    float y;
    Vec2 normal;  // (outward, up)
    float v;      // texture row
};

// Makes every triangle front-facing toward its vertices' normals.
void orient(Mesh& m, std::size_t firstIndex) {
    // Starting at firstIndex leaves triangles added by earlier calls alone.
    for (std::size_t i = firstIndex; i + 2 < m.indices.size(); i += 3) {
        const Vertex& a = m.vertices[m.indices[i]];
        const Vertex& b = m.vertices[m.indices[i + 1]];
        const Vertex& c = m.vertices[m.indices[i + 2]];
        Vec3 face = glm::cross(b.position - a.position, c.position - a.position);
        // A negative dot product means the winding faces against the summed normals, and swapping
        // two corners reverses it. A triangle without area gives 0 and is left as it is.
        if (glm::dot(face, a.normal + b.normal + c.normal) < 0.0f)
            std::swap(m.indices[i + 1], m.indices[i + 2]);
    }
}

std::uint32_t addVertex(Mesh& m, Vec3 p, Vec3 n, Vec2 uv) {
    m.vertices.push_back({p, n, uv, Vec4(1.0f)});
    return static_cast<std::uint32_t>(m.vertices.size() - 1);
}

// Sample (c, r) of a cols x rows height field of `size` centred on the origin (a flat one without
// `height`); central differences give smooth normals across cells.
std::uint32_t addHeightSample(Mesh& m, int c, int r, int cols, int rows, Vec2 size,
                              const std::function<float(float, float)>& height) {
    const float dx = size.x / static_cast<float>(cols), dz = size.y / static_cast<float>(rows);
    auto at = [&](float x, float z) { return height ? height(x, z) : 0.0f; };
    const float x = -size.x * 0.5f + static_cast<float>(c) * dx;
    const float z = -size.y * 0.5f + static_cast<float>(r) * dz;
    const Vec3 n = glm::normalize(Vec3(-(at(x + dx, z) - at(x - dx, z)) / (2.0f * dx), 1.0f,
                                       -(at(x, z + dz) - at(x, z - dz)) / (2.0f * dz)));
    return addVertex(m, Vec3(x, at(x, z), z), n,
                     Vec2(static_cast<float>(c) / static_cast<float>(cols),
                          static_cast<float>(r) / static_cast<float>(rows)));
}

// Sweeps a profile (top to bottom) around the Y axis.
void revolve(Mesh& m, const std::vector<ProfilePoint>& profile, int segments) {
    // Fewer than three segments would enclose no volume.
    segments = std::max(segments, 3);
    std::size_t firstIndex = m.indices.size();
    auto base = static_cast<std::uint32_t>(m.vertices.size());
    // One column more than segments: the last repeats the first one's place with u = 1 instead of
    // 0, so the texture does not run backwards across the closing strip.
    auto cols = static_cast<std::uint32_t>(segments + 1);
    for (const auto& p : profile) {
        for (int s = 0; s <= segments; ++s) {
            float u = static_cast<float>(s) / static_cast<float>(segments);
            float a = u * glm::two_pi<float>();
            float sa = std::sin(a), ca = std::cos(a);
            Vec3 n = glm::normalize(Vec3(p.normal.x * sa, p.normal.y, p.normal.x * ca));
            addVertex(m, Vec3(p.radius * sa, p.y, p.radius * ca), n, Vec2(u, p.v));
        }
    }
    for (std::size_t r = 0; r + 1 < profile.size(); ++r) {
        // On a pole ring a and b coincide, as c and d do on a bottom one, so the triangle using
        // both would have no area and is left out. With 8 segments and 2 rings a sphere has 27
        // vertices and 16 triangles.
        bool topPoint = profile[r].radius <= 0.0f;
        bool bottomPoint = profile[r + 1].radius <= 0.0f;
        for (std::uint32_t s = 0; s < static_cast<std::uint32_t>(segments); ++s) {
            std::uint32_t a = base + static_cast<std::uint32_t>(r) * cols + s;
            std::uint32_t b = a + 1;
            std::uint32_t c = a + cols;
            std::uint32_t d = c + 1;
            if (!topPoint) m.indices.insert(m.indices.end(), {a, b, d});
            if (!bottomPoint) m.indices.insert(m.indices.end(), {a, d, c});
        }
    }
    orient(m, firstIndex);
}

// A cap has its own rim vertices, because its normals point straight up or down and sharing the
// side's would smear the shading over the edge. Unlike revolve(), it does not raise a low segment
// count; callers do that.
void disc(Mesh& m, float radius, float y, bool up, int segments) {
    std::size_t firstIndex = m.indices.size();
    Vec3 n(0.0f, up ? 1.0f : -1.0f, 0.0f);
    std::uint32_t centre = addVertex(m, Vec3(0.0f, y, 0.0f), n, Vec2(0.5f));
    for (int s = 0; s <= segments; ++s) {
        float a = static_cast<float>(s) / static_cast<float>(segments) * glm::two_pi<float>();
        addVertex(m, Vec3(radius * std::sin(a), y, radius * std::cos(a)), n,
                  Vec2(0.5f + 0.5f * std::sin(a), 0.5f + 0.5f * std::cos(a)));
    }
    for (int s = 0; s < segments; ++s) {
        auto i = centre + 1 + static_cast<std::uint32_t>(s);
        m.indices.insert(m.indices.end(), {centre, i, i + 1});
    }
    orient(m, firstIndex);
}

}  // namespace

Bounds Bounds::transformed(const Mat4& m) const {
    // Starts inside out so that the first corner sets both ends.
    Bounds out{Vec3(INFINITY), Vec3(-INFINITY)};
    for (int i = 0; i < 8; ++i) {
        // The bits of i choose the corner: 5 is binary 101 and takes max.x, min.y, max.z. All
        // eight are needed because a rotation can make any of them the extreme; a unit cube turned
        // 45 degrees about Y becomes about 1.41 wide.
        Vec3 c((i & 1) ? max.x : min.x, (i & 2) ? max.y : min.y, (i & 4) ? max.z : min.z);
        Vec3 p = Vec3(m * Vec4(c, 1.0f));
        out.min = glm::min(out.min, p);
        out.max = glm::max(out.max, p);
    }
    return out;
}

// Call again after moving, adding or removing vertices. A mesh with none gets default bounds.
void Mesh::recalculateBounds() {
    if (vertices.empty()) {
        bounds = {};
        return;
    }
    // Seeded from a real vertex, since starting at zero would stretch the box of an off-centre
    // mesh to the origin.
    bounds.min = bounds.max = vertices.front().position;
    for (const auto& v : vertices) {
        bounds.min = glm::min(bounds.min, v.position);
        bounds.max = glm::max(bounds.max, v.position);
    }
}

void Mesh::setColor(Vec4 c) {
    for (auto& v : vertices) v.color = c;
}

// Each face has four vertices of its own, 24 in all, which keeps the normals flat and the edges
// hard.
Mesh Mesh::box(Vec3 size) {
    Mesh m;
    m.name = "box";
    Vec3 h = size * 0.5f;
    const Vec3 normals[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    for (const Vec3& n : normals) {
        // u must not be parallel to n, or the cross product would vanish; the top and bottom faces
        // therefore take X instead of Y.
        Vec3 u = std::abs(n.y) > 0.5f ? Vec3(1, 0, 0) : Vec3(0, 1, 0);
        Vec3 v = glm::cross(n, u);
        auto base = static_cast<std::uint32_t>(m.vertices.size());
        const Vec2 corners[4] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
        for (const Vec2& c : corners) {
            // The bracket is a corner of a cube from -1 to 1, scaled by the half size. For size
            // (2, 4, 6) and n = +X, the corner (-1, -1) becomes (1, -2, -3).
            Vec3 p = (n + u * c.x + v * c.y) * h;
            addVertex(m, p, n, (c + 1.0f) * 0.5f);
        }
        m.indices.insert(m.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    }
    orient(m, 0);
    m.recalculateBounds();
    return m;
}

Mesh Mesh::roundedBox(Vec3 size, float radius) {
    Mesh m;
    m.name = "rounded_box";
    Vec3 h = size * 0.5f;
    // At most half the shortest side, or the inner box would turn inside out: size (4, 2, 6) with
    // radius 5 gives r = 1 and an inner half size of (1, 0, 2).
    float r = std::clamp(radius, 0.0f, 0.5f * std::min({size.x, size.y, size.z}));
    // Each face a 3 x 3 grid whose outer rows are the bevel: every grid point is pushed onto the
    // rounded surface around the inner box, its normal pointing away from that inner box.
    const Vec3 normals[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    Vec3 inner = glm::max(h - Vec3(r), Vec3(0.0f));
    for (const Vec3& n : normals) {
        Vec3 u = std::abs(n.y) > 0.5f ? Vec3(1, 0, 0) : Vec3(0, 1, 0);
        Vec3 v = glm::cross(n, u);
        auto base = static_cast<std::uint32_t>(m.vertices.size());
        for (int j = 0; j < 4; ++j) {
            for (int i = 0; i < 4; ++i) {
                auto along = [&](Vec3 axis, int k) {
                    float extent = glm::dot(glm::abs(axis), h), in = glm::dot(glm::abs(axis), inner);
                    // The four grid lines for side 2 and radius 0.25 fall at -1, -0.75, 0.75 and
                    // 1.
                    float t = k == 0 ? -extent : k == 3 ? extent : (k == 1 ? -in : in);
                    return axis * t;
                };
                Vec3 p = n * glm::dot(glm::abs(n), h) + along(u, i) + along(v, j);
                Vec3 core = glm::clamp(p, -inner, inner);
                Vec3 d = p - core;
                // With radius 0 the point lies on the inner box and d has no direction, so the
                // face normal is used and the box comes out sharp. Otherwise faces that meet
                // compute the same positions and normals along their common edge, which hides the
                // seam. In the example above the corner (1, 1, 1) moves in to about 0.89 on each
                // axis.
                Vec3 normal = glm::length(d) > 1e-6f ? glm::normalize(d) : n;
                Vec3 pos = core + normal * r;
                addVertex(m, pos, normal, Vec2(static_cast<float>(i) / 3.0f, static_cast<float>(j) / 3.0f));
            }
        }
        for (std::uint32_t j = 0; j < 3; ++j)
            for (std::uint32_t i = 0; i < 3; ++i) {
                std::uint32_t a = base + j * 4 + i;
                m.indices.insert(m.indices.end(), {a, a + 1, a + 5, a, a + 5, a + 4});
            }
    }
    orient(m, 0);
    m.recalculateBounds();
    return m;
}

Mesh Mesh::sphere(float radius, int segments, int rings) {
    Mesh m;
    m.name = "sphere";
    // A single ring step would leave just the two poles and no triangles.
    rings = std::max(rings, 2);
    std::vector<ProfilePoint> profile;
    for (int r = 0; r <= rings; ++r) {
        float t = static_cast<float>(r) / static_cast<float>(rings);
        float phi = t * glm::pi<float>();
        float s = std::sin(phi), c = std::cos(phi);
        // Rounding can leave sin(pi) slightly off zero, so pole radii are set to exactly 0 for the
        // test in revolve().
        profile.push_back({r == 0 || r == rings ? 0.0f : radius * s, radius * c, Vec2(s, c), 1.0f - t});
    }
    revolve(m, profile, segments);
    m.recalculateBounds();
    return m;
}

Mesh Mesh::capsule(float radius, float height, int segments, int rings) {
    Mesh m;
    m.name = "capsule";
    rings = std::max(rings, 2);
    // Half the straight part, as height includes both caps. A height below twice the radius gives
    // a sphere of that radius.
    float half = std::max(height * 0.5f - radius, 0.0f);
    std::vector<ProfilePoint> profile;
    float total = 2.0f * half + glm::pi<float>() * radius;
    // The texture row follows distance along the outline, so caps and side are stretched alike.
    // Radius 0.5 and height 2 give a total of about 2.57, with the equators at about 0.69 and
    // 0.31.
    auto vAt = [&](float along) { return total > 0.0f ? 1.0f - along / total : 0.0f; };
    for (int r = 0; r <= rings; ++r) {  // top cap, pole to equator
        float phi = static_cast<float>(r) / static_cast<float>(rings) * glm::half_pi<float>();
        float s = std::sin(phi), c = std::cos(phi);
        profile.push_back({r == 0 ? 0.0f : radius * s, half + radius * c, Vec2(s, c), vAt(phi * radius)});
    }
    // The equator is repeated lower down; the strip between the two equator rings is the straight
    // side.
    for (int r = 0; r <= rings; ++r) {  // bottom cap, equator to pole
        float phi =
            glm::half_pi<float>() + static_cast<float>(r) / static_cast<float>(rings) * glm::half_pi<float>();
        float s = std::sin(phi), c = std::cos(phi);
        profile.push_back({r == rings ? 0.0f : radius * s, -half + radius * c, Vec2(s, c),
                           vAt(2.0f * half + phi * radius)});
    }
    revolve(m, profile, segments);
    m.recalculateBounds();
    return m;
}

Mesh Mesh::cylinder(float radius, float height, int segments) {
    Mesh m;
    m.name = "cylinder";
    float h = height * 0.5f;
    revolve(m, {{radius, h, Vec2(1, 0), 1.0f}, {radius, -h, Vec2(1, 0), 0.0f}}, segments);
    // The same minimum as in revolve(), so the cap's rim meets the side's.
    disc(m, radius, h, true, std::max(segments, 3));
    disc(m, radius, -h, false, std::max(segments, 3));
    m.recalculateBounds();
    return m;
}

Mesh Mesh::cone(float radius, float height, int segments) {
    Mesh m;
    m.name = "cone";
    // Perpendicular to the slope, which runs by (radius, -height). Radius 3 and height 4 give
    // (0.8, 0.6). The base sits at y = 0, not centred as in the other solids.
    Vec2 n = glm::normalize(Vec2(height, radius));
    revolve(m, {{0.0f, height, n, 1.0f}, {radius, 0.0f, n, 0.0f}}, segments);
    disc(m, radius, 0.0f, false, std::max(segments, 3));
    m.recalculateBounds();
    return m;
}

Mesh Mesh::plane(Vec2 size, int subdivisions) {
    Mesh m = heightField(std::max(subdivisions, 1), std::max(subdivisions, 1), size,
                         [](float, float) { return 0.0f; });
    m.name = "plane";
    return m;
}

Mesh Mesh::heightField(int cols, int rows, Vec2 size, const std::function<float(float, float)>& height) {
    Mesh m;
    m.name = "heightField";
    cols = std::max(cols, 1);
    rows = std::max(rows, 1);
    for (int r = 0; r <= rows; ++r)
        for (int c = 0; c <= cols; ++c) addHeightSample(m, c, r, cols, rows, size, height);
    auto stride = static_cast<std::uint32_t>(cols + 1);
    for (std::uint32_t r = 0; r < static_cast<std::uint32_t>(rows); ++r) {
        for (std::uint32_t c = 0; c < static_cast<std::uint32_t>(cols); ++c) {
            std::uint32_t a = r * stride + c, b = a + 1, d = a + stride, e = d + 1;
            m.indices.insert(m.indices.end(), {a, d, e, a, e, b});
        }
    }
    orient(m, 0);
    m.recalculateBounds();
    return m;
}

Mesh Mesh::coarseHeightField(int cols, int rows, Vec2 size, const std::function<float(float, float)>& height,
                             int step) {
    cols = std::max(cols, 1);
    rows = std::max(rows, 1);
    step = std::max(step, 1);
    Mesh m;
    m.name = "heightField";
    // Sample (c, r) of the full grid, made the way heightField makes it, when a triangle first needs it.
    const auto stride = static_cast<std::size_t>(cols + 1);
    std::vector<std::uint32_t> made(stride * static_cast<std::size_t>(rows + 1), ~0u);
    auto vertex = [&](int c, int r) {
        std::uint32_t& v = made[static_cast<std::size_t>(r) * stride + static_cast<std::size_t>(c)];
        if (v == ~0u) v = addHeightSample(m, c, r, cols, rows, size, height);
        return v;
    };
    std::vector<std::uint32_t> ring;
    for (int r0 = 0; r0 < rows; r0 += step) {
        for (int c0 = 0; c0 < cols; c0 += step) {
            const int c1 = std::min(c0 + step, cols), r1 = std::min(r0 + step, rows);
            // Which sides lie on the rim and keep every sample.
            const bool bottom = r0 == 0, right = c1 == cols, top = r1 == rows, left = c0 == 0;
            // Around the cell from (c0, r0): along the bottom, up the right, back along the top, down
            // the left, with the fan's centre at a corner whose two sides are plain.
            ring.clear();
            int apex = -1;
            auto corner = [&](int c, int r, bool plain) {
                if (plain && apex < 0) apex = static_cast<int>(ring.size());
                ring.push_back(vertex(c, r));
            };
            corner(c0, r0, !left && !bottom);
            if (bottom)
                for (int c = c0 + 1; c < c1; ++c) ring.push_back(vertex(c, r0));
            corner(c1, r0, !bottom && !right);
            if (right)
                for (int r = r0 + 1; r < r1; ++r) ring.push_back(vertex(c1, r));
            corner(c1, r1, !right && !top);
            if (top)
                for (int c = c1 - 1; c > c0; --c) ring.push_back(vertex(c, r1));
            corner(c0, r1, !top && !left);
            if (left)
                for (int r = r1 - 1; r > r0; --r) ring.push_back(vertex(c0, r));
            if (ring.size() > 4 && apex < 0) {
                // Rims on opposite sides (a grid one cell across): every sample of the cell.
                for (int r = r0; r < r1; ++r)
                    for (int c = c0; c < c1; ++c) {
                        const std::uint32_t a = vertex(c, r), b = vertex(c + 1, r), d = vertex(c, r + 1),
                                            e = vertex(c + 1, r + 1);
                        m.indices.insert(m.indices.end(), {a, d, e, a, e, b});
                    }
                continue;
            }
            if (ring.size() == 4) {
                // A plain cell, split as heightField splits its cells.
                m.indices.insert(m.indices.end(), {ring[0], ring[3], ring[2], ring[0], ring[2], ring[1]});
                continue;
            }
            const std::size_t n = ring.size(), a = static_cast<std::size_t>(apex);
            for (std::size_t i = 1; i + 1 < n; ++i)
                m.indices.insert(m.indices.end(), {ring[a], ring[(a + i) % n], ring[(a + i + 1) % n]});
        }
    }
    orient(m, 0);
    m.recalculateBounds();
    return m;
}

Mesh Mesh::merge(const std::vector<MeshPart>& parts) {
    Mesh m;
    m.name = "composite";
    for (const auto& part : parts) {
        if (!part.mesh) continue;
        auto base = static_cast<std::uint32_t>(m.vertices.size());
        // The inverse transpose keeps normals perpendicular to their surface under uneven scale:
        // stretching X by 2 halves a normal's x before it is normalised again. The part's 3 x 3
        // transform must be invertible.
        glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(part.transform)));
        for (Vertex v : part.mesh->vertices) {
            v.position = Vec3(part.transform * Vec4(v.position, 1.0f));
            Vec3 n = normalMatrix * v.normal;
            float len = glm::length(n);
            v.normal = len > 0.0f ? n / len : Vec3(0, 1, 0);
            v.color *= part.color;
            m.vertices.push_back(v);
        }
        // A negative determinant is a mirror image, which reverses the winding. The last two
        // corners are swapped to undo that, as orient() is not run here and the parts keep their
        // own winding otherwise.
        bool mirrored = glm::determinant(glm::mat3(part.transform)) < 0.0f;
        const auto& idx = part.mesh->indices;
        for (std::size_t i = 0; i + 2 < idx.size(); i += 3) {
            m.indices.push_back(base + idx[i]);
            m.indices.push_back(base + idx[mirrored ? i + 2 : i + 1]);
            m.indices.push_back(base + idx[mirrored ? i + 1 : i + 2]);
        }
    }
    m.recalculateBounds();
    return m;
}

}  // namespace ts
