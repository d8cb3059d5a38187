#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <map>

#include "platform/render/Frustum.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"

namespace ts {
namespace {

struct ShapeCase {
    const char* name;
    Mesh mesh;
    Vec3 expectedMin, expectedMax;
};

// Box takes full sizes, so 2, 4, 6 gives half extents 1, 2, 3. The capsule's 3.0 is its whole
// height with caps, hence 1.5 each way. The cone stands on y = 0 instead of being centred.
std::vector<ShapeCase> shapes() {
    return {
        {"box", Mesh::box(Vec3(2, 4, 6)), {-1, -2, -3}, {1, 2, 3}},
        {"sphere", Mesh::sphere(0.5f), {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
        {"capsule", Mesh::capsule(0.5f, 3.0f), {-0.5f, -1.5f, -0.5f}, {0.5f, 1.5f, 0.5f}},
        {"cylinder", Mesh::cylinder(1.0f, 2.0f), {-1, -1, -1}, {1, 1, 1}},
        {"cone", Mesh::cone(1.0f, 2.0f), {-1, 0, -1}, {1, 2, 1}},
    };
}

// Closed convex shapes: every face must wind clockwise seen from outside, or the renderer's
// back-face culling shows them inside-out.
TEST(MeshTest, ClosedShapesFaceOutwardAndFitTheirBounds) {
    for (auto& s : shapes()) {
        SCOPED_TRACE(s.name);
        const Mesh& m = s.mesh;
        ASSERT_GT(m.triangleCount(), 0u);
        ASSERT_EQ(m.indices.size() % 3, 0u);
        // Serves as a point inside the shape; for the cone it is (0, 1, 0).
        Vec3 centre = (s.expectedMin + s.expectedMax) * 0.5f;
        for (std::size_t i = 0; i < m.indices.size(); i += 3) {
            ASSERT_LT(m.indices[i + 2], m.vertices.size());
            Vec3 a = m.vertices[m.indices[i]].position, b = m.vertices[m.indices[i + 1]].position,
                 c = m.vertices[m.indices[i + 2]].position;
            Vec3 face = glm::cross(b - a, c - a);
            // A triangle collapsed to a line or point has no facing to test.
            if (glm::length(face) < 1e-7f) continue;
            EXPECT_GT(glm::dot(face, (a + b + c) / 3.0f - centre), 0.0f) << "triangle " << i / 3;
        }
        for (int k = 0; k < 3; ++k) {
            EXPECT_NEAR(m.bounds.min[k], s.expectedMin[k], 1e-4f);
            EXPECT_NEAR(m.bounds.max[k], s.expectedMax[k], 1e-4f);
        }
        for (const auto& v : m.vertices) EXPECT_NEAR(glm::length(v.normal), 1.0f, 1e-3f);
    }
}

TEST(MeshTest, HeightFieldFollowsItsFunctionAndFacesUp) {
    // 4 by 2 cells need 5 by 3 vertices and two triangles per cell. The 8 wide field spans x from
    // -4 to 4, so heights run from -2 to 2.
    Mesh m = Mesh::heightField(4, 2, Vec2(8, 4), [](float x, float) { return 0.5f * x; });
    EXPECT_EQ(m.vertices.size(), 5u * 3u);
    EXPECT_EQ(m.triangleCount(), 4u * 2u * 2u);
    EXPECT_NEAR(m.bounds.min.y, -2.0f, 1e-5f);
    EXPECT_NEAR(m.bounds.max.y, 2.0f, 1e-5f);
    for (std::size_t i = 0; i < m.indices.size(); i += 3) {
        Vec3 a = m.vertices[m.indices[i]].position, b = m.vertices[m.indices[i + 1]].position,
             c = m.vertices[m.indices[i + 2]].position;
        // For example, edges along +Z and then +X give a cross product along +Y.
        EXPECT_GT(glm::cross(b - a, c - a).y, 0.0f);
    }
    // The slope tilts the normals away from +X.
    EXPECT_LT(m.vertices[6].normal.x, -0.3f);
}

// The simpler grid for a distance: every sample of the full grid along its rim, unchanged (so a full
// neighbour meets it without a crack), fewer inside, and the same ground covered once, facing up.
TEST(MeshTest, CoarseHeightFieldKeepsTheRimOfTheFullGridAndCoversItOnce) {
    struct Case {
        int cols, rows, step;
        Vec2 size;
    };
    const auto bumps = [](float x, float z) {
        return 2.0f * std::sin(0.7f * x) * std::cos(0.45f * z) + 0.1f * x;
    };
    for (const Case& c :
         {Case{20, 20, 2, Vec2(80.0f)}, Case{7, 5, 2, Vec2(28.0f, 20.0f)}, Case{9, 9, 3, Vec2(36.0f)},
          Case{1, 6, 2, Vec2(4.0f, 24.0f)}, Case{2, 2, 4, Vec2(8.0f)}}) {
        SCOPED_TRACE(::testing::Message() << c.cols << "x" << c.rows << " step " << c.step);
        const Mesh full = Mesh::heightField(c.cols, c.rows, c.size, bumps);
        const Mesh coarse = Mesh::coarseHeightField(c.cols, c.rows, c.size, bumps, c.step);
        auto onRim = [&](Vec3 p) {
            return std::fabs(std::fabs(p.x) - c.size.x * 0.5f) < 1e-4f ||
                   std::fabs(std::fabs(p.z) - c.size.y * 0.5f) < 1e-4f;
        };
        // Every rim sample of the full grid is a vertex of the coarse one, bit for bit.
        std::size_t rim = 0;
        for (const Vertex& v : full.vertices) {
            if (!onRim(v.position)) continue;
            ++rim;
            const bool found =
                std::any_of(coarse.vertices.begin(), coarse.vertices.end(), [&](const Vertex& w) {
                    return w.position == v.position && w.normal == v.normal && w.uv == v.uv;
                });
            EXPECT_TRUE(found) << "rim sample " << v.position.x << ", " << v.position.z;
        }
        EXPECT_EQ(rim, static_cast<std::size_t>(2 * (c.cols + c.rows)));
        // Each coarse vertex is a sample of the full grid.
        for (const Vertex& w : coarse.vertices)
            EXPECT_TRUE(std::any_of(full.vertices.begin(), full.vertices.end(),
                                    [&](const Vertex& v) { return v.position == w.position; }));
        // The ground is covered once: the triangles' areas across X, Z add up to the grid's, each
        // facing up, and each rim edge of the full grid is an edge of exactly one coarse triangle.
        float area = 0.0f;
        std::map<std::pair<std::uint32_t, std::uint32_t>, int> edges;
        for (std::size_t i = 0; i + 2 < coarse.indices.size(); i += 3) {
            const std::uint32_t t[3] = {coarse.indices[i], coarse.indices[i + 1], coarse.indices[i + 2]};
            const Vec3 a = coarse.vertices[t[0]].position, b = coarse.vertices[t[1]].position,
                       d = coarse.vertices[t[2]].position;
            const float up = glm::cross(b - a, d - a).y;
            EXPECT_GT(up, 1e-3f) << "a flat or downward triangle at " << a.x << ", " << a.z;
            area += 0.5f * up;
            for (int k = 0; k < 3; ++k) ++edges[std::minmax(t[k], t[(k + 1) % 3])];
        }
        EXPECT_NEAR(area, c.size.x * c.size.y, 1e-3f * c.size.x * c.size.y);
        std::size_t outer = 0;
        for (const auto& [e, n] : edges) {
            const Vec3 a = coarse.vertices[e.first].position, b = coarse.vertices[e.second].position;
            const bool alongRim = onRim(a) && onRim(b) &&
                                  (std::fabs(a.x - b.x) < 1e-4f || std::fabs(a.z - b.z) < 1e-4f) &&
                                  glm::distance(Vec2(a.x, a.z), Vec2(b.x, b.z)) <
                                      1.01f * std::max(c.size.x / c.cols, c.size.y / c.rows);
            if (n == 1) {
                EXPECT_TRUE(alongRim)
                    << "an open edge inside, at " << a.x << ", " << a.z << " to " << b.x << ", " << b.z;
                ++outer;
            } else {
                EXPECT_EQ(n, 2);
            }
        }
        EXPECT_EQ(outer, rim);
        if (c.cols >= 2 * c.step && c.rows >= 2 * c.step)
            EXPECT_LT(coarse.triangleCount(), full.triangleCount() * 3 / 4);
    }
}

TEST(MeshTest, MergeBakesTransformsAndTintsAndKeepsMirroredPartsOutward) {
    auto cube = share(Mesh::box(Vec3(1.0f)));
    Mat4 moved = glm::translate(Mat4(1.0f), Vec3(10, 0, 0));
    // The scale acts before the move. Negating one axis reverses the winding, so the merge has to
    // turn these triangles back.
    Mat4 mirrored = glm::scale(glm::translate(Mat4(1.0f), Vec3(-10, 0, 0)), Vec3(-1, 1, 1));
    // The null third part must be skipped, which the vertex count of two cubes confirms.
    Mesh m = Mesh::merge({{cube, moved, Vec4(1, 0, 0, 1)}, {cube, mirrored, Vec4(0, 0, 1, 1)}, {nullptr}});
    ASSERT_EQ(m.vertices.size(), 2 * cube->vertices.size());
    EXPECT_NEAR(m.bounds.min.x, -10.5f, 1e-5f);
    EXPECT_NEAR(m.bounds.max.x, 10.5f, 1e-5f);
    // Parts are appended in list order, so the first vertex carries the first tint and the last
    // vertex the second.
    EXPECT_EQ(m.vertices.front().color, Vec4(1, 0, 0, 1));
    EXPECT_EQ(m.vertices.back().color, Vec4(0, 0, 1, 1));
    for (std::size_t i = 0; i < m.indices.size(); i += 3) {
        Vec3 a = m.vertices[m.indices[i]].position, b = m.vertices[m.indices[i + 1]].position,
             c = m.vertices[m.indices[i + 2]].position;
        // The cubes lie at x = 10 and -10 with half width 0.5, so the sign of x tells which one a
        // triangle belongs to.
        Vec3 centre(a.x > 0 ? 10.0f : -10.0f, 0, 0);
        EXPECT_GT(glm::dot(glm::cross(b - a, c - a), (a + b + c) / 3.0f - centre), 0.0f);
        // Normals agree with the winding after the bake.
        EXPECT_GT(glm::dot(glm::cross(b - a, c - a), m.vertices[m.indices[i]].normal), 0.0f);
    }
}

TEST(MaterialTest, OffsetsAreKeptPerTextureName) {
    Material mat;
    mat.setTexture("_MainTex", "laser");
    mat.setTextureOffset("_MainTex", Vec2(0.25f, 0));
    // No texture is set under this name: the offset must be kept anyway, while the texture reads
    // back empty.
    mat.setTextureOffset("_NoiseTex", Vec2(-3, 0));
    EXPECT_EQ(mat.mainTextureOffset(), Vec2(0.25f, 0));
    EXPECT_EQ(mat.textureOffset("_NoiseTex"), Vec2(-3, 0));
    EXPECT_EQ(mat.texture("_MainTex"), "laser");
    EXPECT_EQ(mat.texture("_NoiseTex"), "");
    EXPECT_EQ(mat.textureOffset("_Other"), Vec2(0));
}

TEST(FrustumTest, CullsBoxesBehindBesideAndBeyond) {
    // Left-handed projection like the camera's: +Z in front.
    float f = 1.0f / std::tan(glm::radians(30.0f));
    // Starts from all zeros so that w equals z alone. With near 1 and far 100, depth over w is -1
    // at z = 1 and 1 at z = 100.
    Mat4 proj(0.0f);
    proj[0][0] = f;
    proj[1][1] = f;
    proj[2][2] = (100.0f + 1.0f) / 99.0f;
    proj[2][3] = 1.0f;
    proj[3][2] = -2.0f * 100.0f / 99.0f;
    Frustum fr(proj);
    auto box = [](Vec3 c) { return Bounds{c - Vec3(0.5f), c + Vec3(0.5f)}; };
    EXPECT_TRUE(fr.intersects(box({0, 0, 10})));
    EXPECT_FALSE(fr.intersects(box({0, 0, -10})));   // behind
    EXPECT_FALSE(fr.intersects(box({50, 0, 10})));   // beside
    EXPECT_FALSE(fr.intersects(box({0, 0, 200})));   // beyond far
    // At z = 10 the half width is 10 * tan(30°), about 5.77, and this box starts at x = 5.7.
    EXPECT_TRUE(fr.intersects(box({6.2f, 0, 10})));  // straddles the edge
}

}  // namespace
}  // namespace ts
