#include "content/Terrain.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>

#include "platform/core/World.h"
#include "platform/physics/Collider.h"
#include "platform/render/MeshRenderer.h"

namespace ts {

namespace {

constexpr float kTwoPi = 6.28318530718f;

std::uint32_t mix(std::uint32_t h) {
    h ^= h >> 16;
    h *= 0x7feb352dU;
    h ^= h >> 15;
    h *= 0x846ca68bU;
    h ^= h >> 16;
    return h;
}

// Negative cells wrap to large unsigned values, which is well defined. z is mixed on its own
// first, so the two coordinates are not interchangeable.
std::uint32_t hash(int x, int z, std::uint32_t seed) {
    return mix(static_cast<std::uint32_t>(x) * 0x9E3779B1U ^
               mix(static_cast<std::uint32_t>(z) + seed * 0x85EBCA77U));
}

// Slope and curvature are both zero at 0 and 1, so neighbouring noise cells join without a crease.
float fade(float t) {
    return t * t * t * (t * (t * 6.0f - 15.0f) + 10.0f);
}

// edge1 must lie above edge0, or the division breaks down; terrainHeight sees to it with a blend
// of at least 0.01 and a fixed rim width.
float smoothstep(float edge0, float edge1, float x) {
    float t = std::clamp((x - edge0) / (edge1 - edge0), 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}

float segmentDistance(Vec2 p, Vec2 a, Vec2 b) {
    Vec2 ab = b - a;
    float len2 = glm::dot(ab, ab);
    // A flat whose ends coincide has no length to divide by; t = 0 then gives the plain distance
    // to that point.
    float t = len2 > 0.0f ? std::clamp(glm::dot(p - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
    return glm::length(p - (a + ab * t));
}

Vec2 along(float yawDegrees) {
    float r = glm::radians(yawDegrees);
    return Vec2(std::sin(r), std::cos(r));  // positive yaw turns +Z toward +X
}

}  // namespace

Terrain::Terrain(const LevelTerrain& shape, std::vector<FlatArea> flats)
    : shape_(shape), flats_(std::move(flats)) {
    float a = static_cast<float>(mix(shape_.seed * 2654435761U + 17U) & 0xffffU) / 65535.0f * kTwoPi;
    duneDirection_ = Vec2(std::cos(a), std::sin(a));
}

Terrain Terrain::forLevel(const LevelData& level) {
    std::vector<FlatArea> flats;
    const Vec2 start(level.start.position.x, level.start.position.z);
    // The start goes in first: terrainHeight keeps the earlier of two equally strong flats, so a
    // pit overlapping the start's inner 16 units cannot lower it.
    flats.push_back({start, start, 16.0f, 14.0f, 0.0f});
    for (const SceneryItem& item : level.scenery) {
        const Vec2 at(item.position.x, item.position.z);
        const Vec2 half = along(item.yaw) * (item.length * 0.5f);
        switch (item.kind) {
            case SceneryKind::Road:
                // A road of length 40 and width 10 at the origin with yaw 90 runs from (-20, 0) to
                // (20, 0), flat within 7 units and blended out by 15.
                flats.push_back({at - half, at + half, item.width * 0.5f + 2.0f, 8.0f, 0.0f});
                break;
            case SceneryKind::Grass:
                flats.push_back({at, at, std::max(item.length, item.width) * 0.5f, 5.0f, 0.0f});
                break;
            case SceneryKind::Water:
                flats.push_back({at - half, at + half, item.width * 0.5f, 6.0f, -3.0f});
                break;
            case SceneryKind::Digger:
                flats.push_back({at, at, 7.0f * item.scale, 6.0f, 0.0f});
                break;
            case SceneryKind::TrafficCar:
                flats.push_back({at, at, 3.5f * item.scale, 4.0f, 0.0f});
                break;
            default:
                break;
        }
    }
    return Terrain(level.terrain, std::move(flats));
}

// Gradient noise: each corner of the cell gets a hashed unit direction, whose dot product with the
// offset to the point is taken, and the four results are blended. The value is 0 at whole
// coordinates, and another salt gives a different pattern from the same level seed.
float Terrain::noise(float x, float z, unsigned salt) const {
    const std::uint32_t seed = shape_.seed * 0x27d4eb2dU + salt * 0x165667b1U;
    // Floor rather than a plain cast: -0.3 must fall in cell -1 with dx 0.7, or dx would leave the
    // range 0..1 that the blend needs.
    const float fx = std::floor(x), fz = std::floor(z);
    const int ix = static_cast<int>(fx), iz = static_cast<int>(fz);
    const float dx = x - fx, dz = z - fz;
    auto corner = [&](int cx, int cz, float ox, float oz) {
        float a = static_cast<float>(hash(ix + cx, iz + cz, seed) & 0xffffU) / 65536.0f * kTwoPi;
        return std::cos(a) * ox + std::sin(a) * oz;
    };
    const float u = fade(dx), v = fade(dz);
    const float n00 = corner(0, 0, dx, dz), n10 = corner(1, 0, dx - 1.0f, dz);
    const float n01 = corner(0, 1, dx, dz - 1.0f), n11 = corner(1, 1, dx - 1.0f, dz - 1.0f);
    const float nx0 = n00 + (n10 - n00) * u, nx1 = n01 + (n11 - n01) * u;
    return (nx0 + (nx1 - nx0) * v) * 1.41f;  // roughly -1..1
}

float Terrain::natural(float x, float z) const {
    const float amp = shape_.amplitude;
    const float warp = 6.0f * noise(x * 0.012f, z * 0.012f, 1);
    // Dunes: long parallel crests across the current, bent by the warp.
    const float phase = (x * duneDirection_.x + z * duneDirection_.y) * (kTwoPi / 26.0f) + warp;
    const float dunes = 0.5f + 0.5f * std::sin(phase + 1.5f * noise(x * 0.03f, z * 0.03f, 2));
    const float rolling = 0.6f * noise(x / 70.0f, z / 70.0f, 3) + 0.3f * noise(x / 28.0f, z / 28.0f, 4) +
                          0.1f * noise(x / 11.0f, z / 11.0f, 5);
    // Ridges where a slow noise crosses zero: only a few over a level.
    const float r = 1.0f - std::fabs(noise(x / 95.0f + 40.0f, z / 95.0f - 17.0f, 6));
    // The fourth power keeps ridges narrow: a noise of 0 gives 1, but 0.5 already gives only
    // 0.0625.
    const float ridges = r * r * r * r;
    return amp * (0.3f * dunes + 0.55f * rolling + 0.9f * ridges - 0.2f);
}

float Terrain::terrainHeight(float x, float z) const {
    float h = natural(x, z);
    const Vec2 p(x, z);
    // The strongest flat wins, so overlapping flats never stack.
    float weight = 0.0f, level = 0.0f;
    for (const FlatArea& f : flats_) {
        float d = segmentDistance(p, f.from, f.to);
        float w = 1.0f - smoothstep(f.radius, f.radius + std::max(f.blend, 0.01f), d);
        if (w > weight) {
            weight = w;
            level = f.level;
        }
    }
    h += (level - h) * weight;
    const float half = halfSize();
    // Taking the larger of the two distances makes the rim square. It is added after the flats, so
    // a road reaching the edge climbs too. For size 400 and amplitude 4 it adds 0 at 176, 8 at 188
    // and 16 from 200 outwards.
    const float edge = std::max(std::fabs(x), std::fabs(z));
    const float rim = smoothstep(half - kRimWidth, half, edge);
    return h + rim * (shape_.amplitude * 1.5f + 10.0f);
}

Vec3 Terrain::onGround(Vec3 point) const {
    return Vec3(point.x, terrainHeight(point.x, point.z) + point.y, point.z);
}

HeightGrid Terrain::heightGrid(float cellSize) const {
    HeightGrid g;
    // The cell size is adjusted to fit a whole number across: size 401 with cells of 4 gives 100
    // cells of 4.01 and 101 samples a side.
    const int cells = std::max(1, static_cast<int>(std::lround(shape_.size / cellSize)));
    g.cellSize = shape_.size / static_cast<float>(cells);
    g.columns = g.rows = cells + 1;
    g.origin = Vec3(-halfSize(), 0.0f, -halfSize());
    g.heights.reserve(static_cast<std::size_t>(g.columns) * g.rows);
    for (int r = 0; r < g.rows; ++r)
        for (int c = 0; c < g.columns; ++c)
            g.heights.push_back(terrainHeight(g.origin.x + c * g.cellSize, g.origin.z + r * g.cellSize));
    return g;
}

namespace {

// Sand colours on a piece of seabed whose vertices sit `offset` away from their world place.
void colourSand(Mesh& m, Vec3 offset, const LevelTerrain& shape,
                const std::function<float(float, float, unsigned)>& noise) {
    // The lower limit avoids dividing by zero on a level without amplitude. With amplitude 2, t is
    // 0 at height -0.6, 0.5 at 0.7 and 1 at 2.
    const float amp = std::max(shape.amplitude, 0.5f);
    for (Vertex& v : m.vertices) {
        const Vec3 p = v.position + offset;
        // Troughs hold shadow and silt; crests catch the light.
        float t = std::clamp((p.y + 0.3f * amp) / (1.3f * amp), 0.0f, 1.0f);
        float speckle = 0.06f * noise(p.x * 0.35f, p.z * 0.35f, 9);
        Vec3 c = shape.colour * (0.62f + 0.45f * t + speckle);
        v.color = Vec4(glm::clamp(c, Vec3(0.0f), Vec3(1.0f)), 1.0f);
    }
}

}  // namespace

Mesh Terrain::mesh(float cellSize) const {
    const int cells = std::max(1, static_cast<int>(std::lround(shape_.size / cellSize)));
    Mesh m = Mesh::heightField(cells, cells, Vec2(shape_.size),
                               [this](float x, float z) { return terrainHeight(x, z); });
    m.name = "seabed";
    colourSand(m, Vec3(0.0f), shape_, [this](float x, float z, unsigned salt) { return noise(x, z, salt); });
    return m;
}

std::vector<Terrain::Piece> Terrain::pieces(int perSide, float cellSize) const {
    perSide = std::max(perSide, 1);
    const int cells = std::max(1, static_cast<int>(std::lround(shape_.size / cellSize)));
    // Whole cells per piece, so the pieces meet exactly where the one mesh has its vertices.
    const int per = std::max(1, (cells + perSide - 1) / perSide);
    const float cell = shape_.size / static_cast<float>(cells);
    std::vector<Piece> out;
    for (int pr = 0; pr * per < cells; ++pr) {
        for (int pc = 0; pc * per < cells; ++pc) {
            const int cols = std::min(per, cells - pc * per), rows = std::min(per, cells - pr * per);
            const Vec2 size(static_cast<float>(cols) * cell, static_cast<float>(rows) * cell);
            const Vec3 centre(-halfSize() + static_cast<float>(pc * per) * cell + size.x * 0.5f, 0.0f,
                              -halfSize() + static_cast<float>(pr * per) * cell + size.y * 0.5f);
            Piece piece;
            piece.centre = centre;
            auto height = [this, centre](float x, float z) {
                return terrainHeight(centre.x + x, centre.z + z);
            };
            piece.mesh = Mesh::heightField(cols, rows, size, height);
            piece.farMesh = Mesh::coarseHeightField(cols, rows, size, height, 2);
            for (Mesh* m : {&piece.mesh, &piece.farMesh}) {
                m->name = "seabed";
                colourSand(*m, centre, shape_,
                           [this](float x, float z, unsigned salt) { return noise(x, z, salt); });
            }
            out.push_back(std::move(piece));
        }
    }
    return out;
}

GameObject* buildSeabed(World& world, const Terrain& terrain, GameObject* parent) {
    GameObject* seabed = world.createObject("Seabed", parent);
    seabed->setTag("Grass");
    // Sand has no gloss (and the widest surface skips the highlight's cost).
    Material sand = Material::colored(Vec4(1.0f));
    sand.specular = 0.0f;
    for (Terrain::Piece& piece : terrain.pieces(Terrain::kPiecesPerSide)) {
        GameObject* part = world.createObject("Piece", seabed);
        part->setTag("Grass");
        part->transform().setLocalPosition(piece.centre);
        auto* r = part->addComponent<MeshRenderer>(share(std::move(piece.mesh)), sand);
        r->farMesh = share(std::move(piece.farMesh));
        r->farFrom = Terrain::kFarPieceFrom;
    }
    GameObject* ground = world.createObject("Ground", seabed);
    ground->setTag("Grass");
    HeightGrid g = terrain.heightGrid();
    ground->transform().setLocalPosition(g.origin);
    ground->setActive(false);  // the collider reads its shape when it comes to life
    auto* collider = ground->addComponent<HeightFieldCollider>();
    collider->columns = g.columns;
    collider->rows = g.rows;
    collider->cellSize = g.cellSize;
    collider->heights = std::move(g.heights);
    ground->setActive(true);
    return seabed;
}

}  // namespace ts
