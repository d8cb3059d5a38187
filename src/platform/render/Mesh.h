#pragma once
// Meshes as CPU data: vertices with position, normal, uv and colour, triangle indices and bounds.
// Front faces wind clockwise seen from outside (the engine is left-handed), so the formula
// cross(b - a, c - a) points out of a front face.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Types.h"

namespace ts {

struct Vertex {
    Vec3 position{0.0f};
    Vec3 normal{0.0f, 1.0f, 0.0f};
    Vec2 uv{0.0f};
    Vec4 color{1.0f};
};

struct Bounds {
    Vec3 min{0.0f};
    Vec3 max{0.0f};
    Vec3 center() const { return (min + max) * 0.5f; }
    Vec3 extents() const { return (max - min) * 0.5f; }
    // Axis-aligned box around this one after a transform.
    Bounds transformed(const Mat4& m) const;
};

struct Mesh;

// One piece of a composite mesh: its own transform within the whole and a colour tint.
struct MeshPart {
    std::shared_ptr<const Mesh> mesh;
    Mat4 transform{1.0f};
    Vec4 color{1.0f};
};

struct Mesh {
    std::string name;
    std::vector<Vertex> vertices;
    std::vector<std::uint32_t> indices;
    Bounds bounds;
    // Raised by whoever rebuilds a shared mesh in place (a shoal, drifting specks), so the
    // renderer uploads it again into the buffers it already has.
    std::uint32_t revision = 0;

    std::size_t triangleCount() const { return indices.size() / 3; }
    void recalculateBounds();
    void setColor(Vec4 c);  // every vertex

    // Procedural shapes, centred on the origin unless said otherwise.
    static Mesh box(Vec3 size = Vec3(1.0f));
    // A box with its edges and corners rounded over `radius`, smoothly shaded.
    static Mesh roundedBox(Vec3 size = Vec3(1.0f), float radius = 0.12f);
    static Mesh sphere(float radius = 0.5f, int segments = 24, int rings = 16);
    static Mesh capsule(float radius = 0.5f, float height = 2.0f, int segments = 20,
                        int rings = 8);                                                 // along Y
    static Mesh cylinder(float radius = 0.5f, float height = 2.0f, int segments = 24);  // along Y
    static Mesh cone(float radius = 0.5f, float height = 1.0f, int segments = 24);      // base at y=0, tip up
    static Mesh plane(Vec2 size = Vec2(10.0f), int subdivisions = 1);                   // in XZ, facing +Y
    // Grid of cols x rows cells over `size` (XZ), heights from the function of (x, z).
    static Mesh heightField(int cols, int rows, Vec2 size, const std::function<float(float, float)>& height);
    // The same grid with every `step`-th sample inside but every sample along its rim, so it meets
    // a full grid beside it vertex for vertex (the same places, normals and uvs): a simpler seabed
    // for a distance, with no cracks against its neighbours, however detailed they are.
    static Mesh coarseHeightField(int cols, int rows, Vec2 size,
                                  const std::function<float(float, float)>& height, int step);
    // Bakes parts into one mesh; mirrored parts keep their faces outward.
    static Mesh merge(const std::vector<MeshPart>& parts);
};

using MeshRef = std::shared_ptr<const Mesh>;

inline MeshRef share(Mesh m) {
    return std::make_shared<const Mesh>(std::move(m));
}

}  // namespace ts
