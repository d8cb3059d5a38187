#pragma once
// The seabed of a level: smooth dunes, a few ridges and a rim that rises at the edges, all from the
// level's seed, with flat ground where the player starts and under roads, grass and machines.
#include <vector>

#include "content/LevelData.h"
#include "platform/core/Types.h"
#include "platform/render/Mesh.h"

namespace ts {

class GameObject;
class World;

// Ground pressed flat to `level` around a segment (a point when from == to): fully within
// `radius`, fading back to the dunes over the next `blend` units.
struct FlatArea {
    Vec2 from{0.0f};  // x, z
    Vec2 to{0.0f};
    float radius = 10.0f;
    float blend = 8.0f;
    float level = 0.0f;
};

// Samples for a HeightFieldCollider: row by row along +Z, columns along +X, sample (0, 0) at
// `origin` (the seabed's -x, -z corner).
struct HeightGrid {
    int columns = 0;
    int rows = 0;
    float cellSize = 1.0f;
    Vec3 origin{0.0f};
    std::vector<float> heights;
};

class Terrain {
public:
    static constexpr float kDefaultCell = 4.0f;
    static constexpr float kRimWidth = 24.0f;  // the rise that walls the level in

    explicit Terrain(const LevelTerrain& shape, std::vector<FlatArea> flats = {});
    // Flats at the start and under the level's roads, grass, diggers and cars; pits under water.
    static Terrain forLevel(const LevelData& level);

    const LevelTerrain& shape() const { return shape_; }
    const std::vector<FlatArea>& flats() const { return flats_; }
    float halfSize() const { return shape_.size * 0.5f; }

    // Seabed height at world (x, z); continuous everywhere, the rim height beyond the edges.
    float terrainHeight(float x, float z) const;
    // A level file's point (y above the seabed) in world space.
    Vec3 onGround(Vec3 point) const;

    HeightGrid heightGrid(float cellSize = kDefaultCell) const;
    // Centred on the origin, with sand colours: darker in the troughs, paler on the crests.
    Mesh mesh(float cellSize = kDefaultCell) const;
    // The same surface cut into perSide x perSide square pieces, each centred on its own middle
    // (at `centre` in world space), so the renderer can skip the pieces out of view and light each
    // with only the lamps that reach it.
    // Each also comes with a simpler mesh for a distance: cells twice as wide inside, every vertex
    // of the full piece along its edges, so it meets either version of its neighbours without cracks.
    struct Piece {
        Vec3 centre{0.0f};
        Mesh mesh;
        Mesh farMesh;
    };
    std::vector<Piece> pieces(int perSide, float cellSize = kDefaultCell) const;
    static constexpr int kPiecesPerSide = 5;
    // How far the nearest point of a piece is when its simpler mesh is drawn: where the fog has
    // taken most of it and a wider cell is a fraction of a pixel's difference.
    static constexpr float kFarPieceFrom = 60.0f;

private:
    float natural(float x, float z) const;
    float noise(float x, float z, unsigned salt) const;

    LevelTerrain shape_;
    std::vector<FlatArea> flats_;
    Vec2 duneDirection_{1.0f, 0.0f};
};

// The seabed object: its mesh in pieces (children "Piece"), and a "Grass" tagged height-field collider child
// so driving on the bare seabed never counts as a crash.
GameObject* buildSeabed(World& world, const Terrain& terrain, GameObject* parent = nullptr);

}  // namespace ts
