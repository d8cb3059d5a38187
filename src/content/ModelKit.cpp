/*
 * Builds models from code. Basic shapes are made once and shared, while loft and fin generate
 * bodies and plates; skin merges coloured, placed pieces into one mesh on one object. Anything
 * that must move on its own therefore needs its own object from part or marker, which turn and
 * moveTo can pose by path. In loft and fin the winding is settled before the normals, because the
 * normals are computed from it.
 */
#include "content/ModelKit.h"

#include <algorithm>
#include <cmath>

#include "platform/animation/Animation.h"
#include "platform/core/World.h"
#include "platform/maths/Maths.h"
#include "platform/render/MeshRenderer.h"

namespace ts::kit {

// Built on the first call and kept, so all callers share one mesh; the other shape accessors work
// likewise.
const MeshRef& cube() {
    static const MeshRef m = share(Mesh::box());
    return m;
}

namespace {

// A unit cube with its edges and corners chamfered over `bevel`, every vertex carrying its face's
// normal: shading blends across each chamfer, so it reads as rounded for 44 triangles.
Mesh chamferedCube(float bevel) {
    Mesh m;
    m.name = "chamfered_cube";
    // Half size of each shrunken face: a bevel of 0.16 leaves 0.34. The bevel must stay below 0.5,
    // or the faces vanish.
    const float inner = 0.5f - bevel;
    // Vertex of face (axis, sign) at the corner (su, sv) of its two other axes.
    auto vertex = [&](int axis, float sign, float su, float sv) {
        const int b = (axis + 1) % 3, c = (axis + 2) % 3;
        Vec3 p(0.0f), n(0.0f);
        p[axis] = 0.5f * sign;
        p[b] = su * inner;
        p[c] = sv * inner;
        n[axis] = sign;
        const auto index = static_cast<std::uint32_t>(m.vertices.size());
        Vertex v;
        v.position = p;
        v.normal = n;
        m.vertices.push_back(v);
        return index;
    };
    auto tri = [&](std::uint32_t a, std::uint32_t b, std::uint32_t c) {
        const Vec3 pa = m.vertices[a].position, pb = m.vertices[b].position, pc = m.vertices[c].position;
        // The solid is convex and holds the origin, so a normal pointing back toward the origin
        // means the triangle is inside out. Callers can therefore pass corners in any order.
        if (glm::dot(glm::cross(pb - pa, pc - pa), pa + pb + pc) < 0.0f) std::swap(b, c);
        m.indices.insert(m.indices.end(), {a, b, c});
    };
    // index[axis][sign][su][sv]
    std::uint32_t at[3][2][2][2];
    for (int a = 0; a < 3; ++a)
        for (int s = 0; s < 2; ++s)
            for (int u = 0; u < 2; ++u)
                for (int v = 0; v < 2; ++v)
                    at[a][s][u][v] = vertex(a, s ? 1.0f : -1.0f, u ? 1.0f : -1.0f, v ? 1.0f : -1.0f);
    for (int a = 0; a < 3; ++a)
        for (int s = 0; s < 2; ++s) {
            tri(at[a][s][0][0], at[a][s][1][0], at[a][s][1][1]);
            tri(at[a][s][0][0], at[a][s][1][1], at[a][s][0][1]);
        }
    // The vertex of face (axis, sign) nearest the point with the given signs on every axis.
    auto near = [&](int axis, const int(&sg)[3]) {
        const int b = (axis + 1) % 3, c = (axis + 2) % 3;
        return at[axis][sg[axis]][sg[b]][sg[c]];
    };
    for (int a = 0; a < 3; ++a) {  // edge chamfers between face a and face b = a + 1, along c
        const int b = (a + 1) % 3, c = (a + 2) % 3;
        for (int sa = 0; sa < 2; ++sa)
            for (int sb = 0; sb < 2; ++sb) {
                int lo[3], hi[3];
                lo[a] = hi[a] = sa;
                lo[b] = hi[b] = sb;
                lo[c] = 0;
                hi[c] = 1;
                // p0 and p1 lie on face a, q0 and q1 on face b, each pair running low to high
                // along c. Reusing the faces' own vertices is what blends the shading.
                const std::uint32_t p0 = near(a, lo), p1 = near(a, hi), q0 = near(b, lo), q1 = near(b, hi);
                tri(p0, p1, q1);
                tri(p0, q1, q0);
            }
    }
    for (int x = 0; x < 2; ++x)  // corner facets
        for (int y = 0; y < 2; ++y)
            for (int z = 0; z < 2; ++z) {
                const int sg[3] = {x, y, z};
                // Each corner owns three vertices, one per face: with bevel 0.16 the all-positive
                // corner joins (0.5, 0.34, 0.34), (0.34, 0.5, 0.34) and (0.34, 0.34, 0.5).
                tri(near(0, sg), near(1, sg), near(2, sg));
            }
    m.recalculateBounds();
    return m;
}

}  // namespace

const MeshRef& block() {
    static const MeshRef m = share(chamferedCube(0.16f));
    return m;
}

const MeshRef& ball() {
    static const MeshRef m = share(Mesh::sphere(0.5f, 12, 8));
    return m;
}

const MeshRef& rod() {
    static const MeshRef m = share(Mesh::cylinder(0.5f, 1.0f, 10));
    return m;
}

const MeshRef& spike() {
    static const MeshRef m = share(Mesh::cone(0.5f, 1.0f, 10));
    return m;
}

const MeshRef& disc() {
    static const MeshRef m =
        share(Mesh::merge({MeshPart{rod(), place(Vec3(0.0f), Vec3(0.0f, 0.0f, 90.0f)), Vec4(1.0f)}}));
    return m;
}

const MeshRef& bead() {
    static const MeshRef m = share(Mesh::sphere(0.5f, 8, 5));
    return m;
}

const MeshRef& chip() {
    return cube();
}

namespace {

// Area-weighted face normals summed on shared vertices.
void smoothNormals(Mesh& m) {
    for (Vertex& v : m.vertices) v.normal = Vec3(0.0f);
    for (std::size_t i = 0; i + 2 < m.indices.size(); i += 3) {
        Vertex& a = m.vertices[m.indices[i]];
        Vertex& b = m.vertices[m.indices[i + 1]];
        Vertex& c = m.vertices[m.indices[i + 2]];
        // Left unnormalised: its length is twice the triangle's area, which supplies the
        // weighting.
        const Vec3 n = glm::cross(b.position - a.position, c.position - a.position);
        a.normal += n;
        b.normal += n;
        c.normal += n;
    }
    for (Vertex& v : m.vertices) {
        const float len = glm::length(v.normal);
        v.normal = len > 1e-12f ? v.normal / len : Vec3(0.0f, 1.0f, 0.0f);
    }
}

// The builders wind every triangle the same way round; if that way turned the faces inward (the
// enclosed volume comes out negative), every triangle is turned over.
void faceOutward(Mesh& m) {
    double volume = 0.0;
    for (std::size_t i = 0; i + 2 < m.indices.size(); i += 3) {
        const Vec3 a = m.vertices[m.indices[i]].position, b = m.vertices[m.indices[i + 1]].position,
                   c = m.vertices[m.indices[i + 2]].position;
        // Summed over a closed surface this is six times the signed volume, wherever the origin
        // lies. The triangles must already be wound consistently, since the correction turns over
        // all of them or none.
        volume += glm::dot(a, glm::cross(b, c));
    }
    if (volume < 0.0)
        for (std::size_t i = 0; i + 2 < m.indices.size(); i += 3)
            std::swap(m.indices[i + 1], m.indices[i + 2]);
}

}  // namespace

// Joins each station's ring to the next in the order given, then caps open ends. Fewer than three
// segments are raised to three.
Mesh loft(const std::vector<Station>& stations, int segments, Vec4 back, Vec4 belly) {
    Mesh m;
    m.name = "loft";
    const int n = std::max(segments, 3);
    constexpr float kTau = 6.2831853f;
    // Each station is a ring of n vertices, or one vertex where it closes in a point.
    std::vector<std::uint32_t> first;
    std::vector<bool> point;
    for (const Station& s : stations) {
        first.push_back(static_cast<std::uint32_t>(m.vertices.size()));
        const bool tip = s.halfWidth < 1e-5f || s.halfHeight < 1e-5f;
        point.push_back(tip);
        for (int k = 0; k < (tip ? 1 : n); ++k) {
            const float a = kTau * static_cast<float>(k) / static_cast<float>(n);
            Vertex v;
            // The exponent shapes the cross-section: squareness 2 gives 1, a plain ellipse; 4
            // gives 0.5, which lifts the 45 degree value from 0.71 to 0.84 and looks boxier.
            const float e = 2.0f / std::max(s.squareness, 0.5f);
            // The power is taken of the magnitude and the sign put back, as a negative base with a
            // fractional exponent gives NaN.
            const auto shape = [e](float c) { return std::copysign(std::pow(std::fabs(c), e), c); };
            v.position =
                tip ? Vec3(0.0f, s.y, s.z)
                    : Vec3(s.halfWidth * shape(std::sin(a)), s.y + s.halfHeight * shape(std::cos(a)), s.z);
            // Countershading: the back's colour down to the flanks, the belly's below them.
            const float up = tip ? 1.0f : std::cos(a);
            // The belly colour is full once up falls to about -0.34, the back's from about 0.28;
            // at the flank, where up is 0, the mix is 0.55 back.
            v.color = glm::mix(belly, back, std::clamp(up * 1.6f + 0.55f, 0.0f, 1.0f));
            v.uv = Vec2(static_cast<float>(k) / static_cast<float>(n), 0.0f);
            m.vertices.push_back(v);
        }
    }
    auto tri = [&m](std::uint32_t a, std::uint32_t b, std::uint32_t c) {
        m.indices.insert(m.indices.end(), {a, b, c});
    };
    for (std::size_t i = 0; i + 1 < stations.size(); ++i) {
        for (int k = 0; k < n; ++k) {
            // The ring closes by index: with n = 12, j = 12 wraps to vertex 0, so there is no
            // doubled seam and the normals stay smooth across it. A point answers every j with its
            // one vertex.
            const auto at = [&](std::size_t s, int j) {
                return point[s] ? first[s] : first[s] + static_cast<std::uint32_t>((j + n) % n);
            };
            const std::uint32_t a = at(i, k), b = at(i, k + 1), c = at(i + 1, k), d = at(i + 1, k + 1);
            // At a point one edge of the quad has shrunk to nothing, so only the triangle that
            // keeps its area is added.
            if (!point[i]) tri(a, b, d);
            if (!point[i + 1]) tri(a, d, c);
        }
    }
    // Open ends (a station with width at either end) get a flat cap.
    if (stations.empty()) return m;
    for (std::size_t e : {std::size_t{0}, stations.size() - 1}) {
        if (point[e]) continue;
        const Station& s = stations[e];
        const auto centre = static_cast<std::uint32_t>(m.vertices.size());
        Vertex v;
        v.position = Vec3(0.0f, s.y, s.z);
        v.color = glm::mix(belly, back, 0.5f);
        m.vertices.push_back(v);
        // The cap's rim has vertices of its own, so the edge stays sharp and the cap shades flat.
        const auto rim = static_cast<std::uint32_t>(m.vertices.size());
        for (int k = 0; k < n; ++k)
            m.vertices.push_back(m.vertices[first[e] + static_cast<std::uint32_t>(k)]);
        for (int k = 0; k < n; ++k) {
            const std::uint32_t here = rim + static_cast<std::uint32_t>(k),
                                next = rim + static_cast<std::uint32_t>((k + 1) % n);
            // Opposite turns at the two ends match the way the sides are wound, as faceOutward
            // needs.
            if (e == 0)
                tri(centre, next, here);
            else
                tri(centre, here, next);
        }
    }
    // Order matters: smoothNormals takes its directions from the winding that faceOutward settles.
    faceOutward(m);
    smoothNormals(m);
    m.recalculateBounds();
    return m;
}

// Outline points are (z, y) pairs. A thickness of 0.06 puts the middle 0.03 and the rim 0.01 from
// the centre plane. Both faces fan out from the points' average, so it must see every outline
// point directly.
Mesh fin(const std::vector<Vec2>& outlineZY, float thickness) {
    Mesh m;
    m.name = "fin";
    if (outlineZY.size() < 3) return m;
    Vec2 c(0.0f);
    for (Vec2 p : outlineZY) c += p;
    c /= static_cast<float>(outlineZY.size());
    const auto n = static_cast<std::uint32_t>(outlineZY.size());
    const float rim = thickness / 6.0f, middle = thickness * 0.5f;
    // Vertices: the two rims, then the two middles.
    for (float side : {1.0f, -1.0f})
        for (Vec2 p : outlineZY) {
            Vertex v;
            v.position = Vec3(side * rim, p.y, p.x);
            m.vertices.push_back(v);
        }
    for (float side : {1.0f, -1.0f}) {
        Vertex v;
        v.position = Vec3(side * middle, c.y, c.x);
        m.vertices.push_back(v);
    }
    // Indices 0 to n - 1 are the +X rim, n to 2n - 1 the -X rim, then the two middles. The outline
    // may run either way round, since faceOutward corrects the winding.
    for (std::uint32_t k = 0; k < n; ++k) {
        const std::uint32_t j = (k + 1) % n;
        m.indices.insert(m.indices.end(), {2 * n, k, j});              // the +X face
        m.indices.insert(m.indices.end(), {2 * n + 1, n + j, n + k});  // the -X face
        m.indices.insert(m.indices.end(), {j, k, n + k});              // the rim
        m.indices.insert(m.indices.end(), {j, n + k, n + j});
    }
    faceOutward(m);
    Mesh faceted = facet(m);
    faceted.name = "fin";
    return faceted;
}

Vec4 lamp(Vec3 colour, float strength) {
    return Vec4(colour * strength, 1.0f);
}

// Scale acts first, along the mesh's own axes, then the turn, then the move, so an uneven scale
// stretches the shape before it is tilted.
Mat4 place(Vec3 at, Vec3 eulerDegrees, Vec3 scale) {
    return glm::translate(Mat4(1.0f), at) * glm::mat4_cast(eulerToQuat(eulerDegrees)) *
           glm::scale(Mat4(1.0f), scale);
}

MeshPart piece(const MeshRef& mesh, Vec4 colour, Vec3 at, Vec3 eulerDegrees, Vec3 scale) {
    return MeshPart{mesh, place(at, eulerDegrees, scale), colour};
}

void skin(GameObject* o, const std::vector<MeshPart>& parts, const Material& material) {
    o->addComponent<MeshRenderer>(share(Mesh::merge(parts)), material);
}

// The pieces are laid out relative to the pivot, so turning the object swings them about it.
// Without pieces it is a bare joint.
GameObject* part(World& w, std::string_view name, GameObject* parent, Vec3 pivot,
                 const std::vector<MeshPart>& parts, const Material& material) {
    GameObject* o = w.createObject(std::string(name), parent);
    o->transform().setLocalPosition(pivot);
    if (!parts.empty()) skin(o, parts, material);
    return o;
}

GameObject* marker(World& w, std::string_view name, GameObject* parent, Vec3 at, Vec3 eulerDegrees) {
    GameObject* o = w.createObject(std::string(name), parent);
    o->transform().setLocalPosition(at);
    o->transform().setLocalRotation(eulerToQuat(eulerDegrees));
    return o;
}

Animator* animate(GameObject* o, std::shared_ptr<AnimatorController> controller) {
    return add<Animator>(o, [&](Animator& a) { a.controller = std::move(controller); });
}

Mesh facet(const Mesh& m) {
    Mesh out;
    out.name = m.name;
    out.vertices.reserve(m.indices.size());
    out.indices.reserve(m.indices.size());
    for (std::size_t i = 0; i + 2 < m.indices.size(); i += 3) {
        Vertex a = m.vertices[m.indices[i]], b = m.vertices[m.indices[i + 1]],
               c = m.vertices[m.indices[i + 2]];
        Vec3 n = glm::cross(b.position - a.position, c.position - a.position);
        float len = glm::length(n);
        if (len < 1e-8f) continue;  // collapsed at a pole
        n /= len;
        for (Vertex* v : {&a, &b, &c}) {
            v->normal = n;
            out.indices.push_back(static_cast<std::uint32_t>(out.vertices.size()));
            out.vertices.push_back(*v);
        }
    }
    out.recalculateBounds();
    return out;
}

Material glow(Vec3 colour, float strength, float alpha) {
    Material m = Material::colored(Vec4(colour, alpha));
    m.emission = colour * strength;
    m.unlit = true;
    m.transparent = alpha < 1.0f;
    return m;
}

std::uint32_t hash(std::uint32_t x) {
    x ^= x >> 16;
    x *= 0x7feb352dU;
    x ^= x >> 15;
    x *= 0x846ca68bU;
    x ^= x >> 16;
    return x;
}

// The salt is offset and hashed first, because hash maps 0 to 0 and seed 0 with salt 0 would
// otherwise give nothing but 0. Masking to 24 bits keeps the integer exact in a float; both 0 and
// 1 can come out.
float unit(std::uint32_t seed, std::uint32_t salt) {
    return static_cast<float>(hash(seed * 0x9E3779B1U + hash(salt + 0x68bc21ebU)) & 0xffffffU) / 16777215.0f;
}

// Never null: falls back to the object itself when nothing is called Model.
GameObject* modelRoot(GameObject& animated) {
    if (animated.name() == "Model") return &animated;
    if (GameObject* m = animated.find("Model")) return m;
    return &animated;
}

// Sets the rotation outright, so repeated calls do not add up. An empty path means the root, and a
// path that finds nothing is ignored; moveTo follows the same rules.
void turn(GameObject* root, std::string_view path, Vec3 eulerDegrees) {
    if (!root) return;
    GameObject* p = path.empty() ? root : root->find(path);
    if (p) p->transform().setLocalRotation(eulerToQuat(eulerDegrees));
}

void moveTo(GameObject* root, std::string_view path, Vec3 localPosition) {
    if (!root) return;
    GameObject* p = path.empty() ? root : root->find(path);
    if (p) p->transform().setLocalPosition(localPosition);
}

float wave(double t, float radiansPerSecond, float phase) {
    return std::sin(static_cast<float>(t) * radiansPerSecond + phase);
}

// Starts and ends with zero slope: a quarter of the way through gives 0.0625 * 2.5 = 0.156. Times
// outside the span hold at 0 or 1, and a length of 0 counts as finished.
float ease01(double t, double length) {
    float x = length > 0.0 ? std::clamp(static_cast<float>(t / length), 0.0f, 1.0f) : 1.0f;
    return x * x * (3.0f - 2.0f * x);
}

}  // namespace ts::kit
