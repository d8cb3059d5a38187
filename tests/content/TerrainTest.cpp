#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>

#include "content/Terrain.h"
#include "platform/core/World.h"
#include "platform/physics/Physics.h"

namespace ts {
namespace {

// The side of 300 is relied on below: cells of 10 give 31 samples a side, and lines reaching 160
// run past the edge.
LevelTerrain terrainOf(unsigned seed, float amplitude = 6.0f) {
    LevelTerrain t;
    t.seed = seed;
    t.size = 300.0f;
    t.amplitude = amplitude;
    return t;
}

TEST(TerrainTest, TheSameSeedGivesTheSameSeabedAndAnotherSeedAnother) {
    const Terrain a(terrainOf(42)), b(terrainOf(42)), c(terrainOf(43));
    float differs = 0.0f, relief = 0.0f;
    // The uneven steps of 7.3 and 6.1 keep the samples from falling regularly on whole
    // coordinates, and 120 stays well inside the edge at 150.
    for (float x = -120.0f; x <= 120.0f; x += 7.3f)
        for (float z = -120.0f; z <= 120.0f; z += 6.1f) {
            // Exact equality, since the same seed must repeat the same arithmetic and not merely
            // come close.
            EXPECT_EQ(a.terrainHeight(x, z), b.terrainHeight(x, z));
            differs = std::max(differs, std::fabs(a.terrainHeight(x, z) - c.terrainHeight(x, z)));
            relief = std::max(relief, std::fabs(a.terrainHeight(x, z)));
        }
    EXPECT_GT(differs, 1.0f);
    EXPECT_GT(relief, 2.0f) << "a seabed with amplitude 6 should not be flat";
    EXPECT_LT(relief, 6.0f * 2.0f);
}

// Largest height change between neighbouring samples `step` apart along a line.
float worstStep(const Terrain& t, Vec2 from, Vec2 to, float step) {
    // Truncated to whole steps, so the real spacing is never finer than asked, rounding aside. A
    // line shorter than one step gives n = 0 and a result of 0.
    const int n = static_cast<int>(glm::length(to - from) / step);
    float worst = 0.0f, h = t.terrainHeight(from.x, from.y);
    for (int i = 1; i <= n; ++i) {
        // Each point is worked out from the start of the line instead of by adding steps, so
        // rounding does not build up and the last sample falls on the far end.
        const Vec2 q = from + (to - from) * (static_cast<float>(i) / n);
        const float hq = t.terrainHeight(q.x, q.y);
        worst = std::max(worst, std::fabs(hq - h));
        h = hq;
    }
    return worst;
}

// Halving the step halves the largest change wherever the height is continuous; a jump would
// stay the same size. Checked on dunes, across the edge of a flat, through a pit and up the rim.
TEST(TerrainTest, HeightIsContinuousEverywhereIncludingFlatEdgesAndTheRim) {
    // The second flat begins and ends at the same point, which makes it a round pit with its floor
    // at -3.
    const Terrain t(terrainOf(7, 10.0f),
                    {FlatArea{Vec2(-30.0f, 0.0f), Vec2(30.0f, 0.0f), 5.0f, 6.0f, 0.0f},
                     FlatArea{Vec2(60.0f, 60.0f), Vec2(60.0f, 60.0f), 8.0f, 4.0f, -3.0f}});
    struct Line {
        Vec2 from, to;
    };
    const Line lines[] = {{{0.0f, -40.0f}, {0.0f, 40.0f}},     // across the road flat
                          {{40.0f, 60.0f}, {80.0f, 60.0f}},    // through the pit
                          {{100.0f, 10.0f}, {160.0f, 10.0f}},  // up the rim and past the edge
                          {{-90.0f, -90.0f}, {90.0f, 90.0f}}};
    for (const Line& l : lines) {
        SCOPED_TRACE(testing::Message()
                     << "(" << l.from.x << ", " << l.from.y << ") to (" << l.to.x << ", " << l.to.y << ")");
        const float coarse = worstStep(t, l.from, l.to, 0.02f);
        const float fine = worstStep(t, l.from, l.to, 0.01f);
        EXPECT_LT(coarse, 0.2f);
        // On an even slope of 2 the changes are 0.04 and 0.02, a ratio of 0.5, while a jump of 0.1
        // on level ground shows as 0.1 in both, a ratio of 1. The limit of 0.65 leaves room for
        // curves and rounding.
        EXPECT_LT(fine, 0.65f * coarse);
    }
}

TEST(TerrainTest, FlatsHoldTheirLevelAndTheRimWallsTheLevelIn) {
    const Terrain t(terrainOf(9, 8.0f),
                    {FlatArea{Vec2(-30.0f, 0.0f), Vec2(30.0f, 0.0f), 5.0f, 6.0f, 0.0f},
                     FlatArea{Vec2(60.0f, 60.0f), Vec2(60.0f, 60.0f), 8.0f, 4.0f, -3.0f}});
    for (float x = -30.0f; x <= 30.0f; x += 5.0f) {
        EXPECT_FLOAT_EQ(t.terrainHeight(x, 0.0f), 0.0f);
        // Just inside the flat's half-width of 5, so the level has to hold across the flat and not
        // only on its centre line.
        EXPECT_FLOAT_EQ(t.terrainHeight(x, 4.9f), 0.0f);
    }
    EXPECT_FLOAT_EQ(t.terrainHeight(60.0f, 60.0f), -3.0f);
    // The highest of the samples along z = 37, a line that crosses neither flat. The rim must top
    // it at one edge and also 10 beyond the opposite one.
    float interior = -1e9f;
    for (float x = -100.0f; x <= 100.0f; x += 5.0f) interior = std::max(interior, t.terrainHeight(x, 37.0f));
    EXPECT_GT(t.terrainHeight(t.halfSize(), 37.0f), interior);
    EXPECT_GT(t.terrainHeight(-t.halfSize() - 10.0f, 37.0f), interior);
}

TEST(TerrainTest, ALevelIsFlatWhereThePlayerStartsAndUnderItsRoads) {
    LevelData level;
    level.terrain = terrainOf(11, 9.0f);
    level.start.position = Vec3(40.0f, 0.0f, -50.0f);
    SceneryItem road;
    road.kind = SceneryKind::Road;
    road.position = Vec3(-60.0f, 0.0f, 20.0f);
    road.yaw = 90.0f;  // along +X
    road.length = 80.0f;
    road.width = 8.0f;
    level.scenery.push_back(road);
    const Terrain t = Terrain::forLevel(level);
    EXPECT_FLOAT_EQ(t.terrainHeight(40.0f, -50.0f), 0.0f);
    // This point is 10 and 5 off the start, about 11.2 away, so the flat has to reach at least
    // that far round the player.
    EXPECT_FLOAT_EQ(t.terrainHeight(50.0f, -45.0f), 0.0f);
    // Centred on x = -60 with length 80, the road covers -100 to -20, and its width of 8 covers z
    // from 16 to 24. The samples stay 5 inside its ends and 1 inside its edge.
    for (float x = -95.0f; x <= -25.0f; x += 10.0f) EXPECT_FLOAT_EQ(t.terrainHeight(x, 23.0f), 0.0f) << x;
    // The y passed in is a height above the seabed, not a world height: x and z come back
    // unchanged and the ground's height is added to the 2.
    EXPECT_EQ(t.onGround(Vec3(5.0f, 2.0f, 7.0f)), Vec3(5.0f, t.terrainHeight(5.0f, 7.0f) + 2.0f, 7.0f));
}

TEST(TerrainTest, MeshAndGridFollowTheHeightsWithDarkerTroughs) {
    const Terrain t(terrainOf(5, 6.0f));
    const HeightGrid g = t.heightGrid(10.0f);
    // 300 / 10 is 30 cells, which need 31 samples a side to close the last one.
    ASSERT_EQ(g.columns, 31);
    ASSERT_EQ(g.rows, 31);
    ASSERT_EQ(g.heights.size(), 31u * 31u);
    // Samples are stored row by row, with columns along x and rows along z: index 67 is column 5
    // of row 2. Unequal numbers are used so that swapped axes would show.
    EXPECT_FLOAT_EQ(g.heights[2 * 31 + 5],
                    t.terrainHeight(g.origin.x + 5 * g.cellSize, g.origin.z + 2 * g.cellSize));

    const Mesh m = t.mesh(10.0f);
    ASSERT_EQ(m.vertices.size(), 31u * 31u);
    const Vertex* low = &m.vertices[0];
    const Vertex* high = &m.vertices[0];
    for (const Vertex& v : m.vertices) {
        ASSERT_NEAR(v.position.y, t.terrainHeight(v.position.x, v.position.z), 1e-4f);
        if (std::fabs(v.position.x) < 120.0f && std::fabs(v.position.z) < 120.0f) {
            if (v.position.y < low->position.y) low = &v;
            if (v.position.y > high->position.y) high = &v;
        }
    }
    // The sum of the three channels serves as brightness, compared between the lowest and the
    // highest vertex found.
    EXPECT_LT(low->color.r + low->color.g + low->color.b, high->color.r + high->color.g + high->color.b);
    EXPECT_TRUE(std::isfinite(m.bounds.min.y) && std::isfinite(m.bounds.max.y));
}

// The pieces the seabed is drawn in make up the one surface: every vertex of every piece stands
// where a vertex of the whole mesh stands, with its height, normal and colour, and no cell is
// drawn twice or left out.
TEST(TerrainTest, SeabedPiecesMakeUpTheWholeSurface) {
    const Terrain t(terrainOf(33, 8.0f));
    const Mesh whole = t.mesh();
    std::map<std::pair<long, long>, const Vertex*> byPlace;
    // Rounds x and z to eighths, so a vertex rebuilt from a piece finds its partner despite float
    // error: 12.5 and 12.5001 both give 100.
    auto key = [](Vec3 p) { return std::pair{std::lround(p.x * 8.0f), std::lround(p.z * 8.0f)}; };
    // The map points into the whole mesh's vertices, so that mesh must stay alive and unchanged
    // while the pieces are compared.
    for (const Vertex& v : whole.vertices) byPlace[key(v.position)] = &v;
    std::size_t triangles = 0;
    for (int perSide : {1, 3, Terrain::kPiecesPerSide}) {
        triangles = 0;
        for (const Terrain::Piece& piece : t.pieces(perSide)) {
            triangles += piece.mesh.indices.size() / 3;
            for (const Vertex& v : piece.mesh.vertices) {
                // Vertices of a piece are stored relative to its centre and need it added back
                // before they can be looked up.
                const Vec3 world = v.position + piece.centre;
                auto it = byPlace.find(key(world));
                ASSERT_NE(it, byPlace.end())
                    << perSide << " pieces: no vertex of the whole at " << world.x << ", " << world.z;
                EXPECT_NEAR(world.y, it->second->position.y, 1e-3f);
                EXPECT_NEAR(glm::distance(v.normal, it->second->normal), 0.0f, 1e-3f);
                EXPECT_NEAR(glm::distance(v.color, it->second->color), 0.0f, 1e-3f);
            }
        }
        // Matching vertices alone would not reveal a cell left out or drawn twice; the triangle
        // total does.
        EXPECT_EQ(triangles, whole.indices.size() / 3) << perSide << " pieces";
    }
}

// A piece's simpler mesh lies on the same surface and meets its neighbours, simple or full, without
// a crack: each of its vertices is a vertex of the whole mesh (height, normal, colour), its rim keeps
// every vertex of the full piece's rim, and it has far fewer triangles.
TEST(TerrainTest, SimplerSeabedPiecesMeetTheirNeighboursWithoutCracks) {
    const Terrain t(terrainOf(33, 8.0f));
    const Mesh whole = t.mesh();
    std::map<std::pair<long, long>, const Vertex*> byPlace;
    auto key = [](Vec3 p) { return std::pair{std::lround(p.x * 8.0f), std::lround(p.z * 8.0f)}; };
    for (const Vertex& v : whole.vertices) byPlace[key(v.position)] = &v;
    for (const Terrain::Piece& piece : t.pieces(Terrain::kPiecesPerSide)) {
        std::map<std::pair<long, long>, const Vertex*> far;
        for (const Vertex& v : piece.farMesh.vertices) {
            const Vec3 world = v.position + piece.centre;
            far[key(world)] = &v;
            auto it = byPlace.find(key(world));
            ASSERT_NE(it, byPlace.end()) << "no vertex of the whole at " << world.x << ", " << world.z;
            EXPECT_NEAR(world.y, it->second->position.y, 1e-3f);
            EXPECT_NEAR(glm::distance(v.normal, it->second->normal), 0.0f, 1e-3f);
            EXPECT_NEAR(glm::distance(v.color, it->second->color), 0.0f, 1e-3f);
        }
        const Bounds& b = piece.mesh.bounds;
        for (const Vertex& v : piece.mesh.vertices) {
            const bool rim = v.position.x == b.min.x || v.position.x == b.max.x || v.position.z == b.min.z ||
                             v.position.z == b.max.z;
            if (!rim) continue;
            auto it = far.find(key(v.position + piece.centre));
            ASSERT_NE(it, far.end()) << "a rim vertex missing at " << v.position.x << ", " << v.position.z;
            EXPECT_EQ(it->second->position, v.position);
        }
        EXPECT_LT(piece.farMesh.triangleCount() * 2, piece.mesh.triangleCount());
    }
}

// A ray dropped on the seabed's collider lands on the drawn surface: the grid is not turned or
// mirrored against the mesh.
TEST(TerrainTest, TheSeabedColliderLiesWhereTheSurfaceIsDrawn) {
    World world;
    const Terrain t(terrainOf(21, 8.0f));
    GameObject* seabed = buildSeabed(world, t);
    EXPECT_EQ(seabed->tag(), "Grass");
    world.runFrame(1.0 / 60.0);
    // Three of the probes have different x and z, so a grid with its axes swapped would answer
    // (-100, 37) with the height at (37, -100).
    const Vec2 probes[] = {{-100.0f, 37.0f}, {52.0f, -88.0f}, {10.0f, 10.0f}, {-61.0f, -13.0f}};
    for (Vec2 p : probes) {
        RaycastHit hit;
        ASSERT_TRUE(Physics::raycast(Vec3(p.x, 100.0f, p.y), Vec3(0.0f, -1.0f, 0.0f), hit));
        // The tolerance allows for a collider made from samples at intervals, while terrainHeight
        // is evaluated at the exact spot.
        EXPECT_NEAR(hit.point.y, t.terrainHeight(p.x, p.y), 0.25f) << p.x << ", " << p.y;
        EXPECT_EQ(hit.gameObject->tag(), "Grass");
    }
}

}  // namespace
}  // namespace ts
