#include "content/ModelKit.h"

#include <algorithm>
#include <cmath>

#include "platform/animation/Animation.h"
#include "platform/core/World.h"
#include "platform/maths/Maths.h"
#include "platform/render/MeshRenderer.h"

namespace ts::kit {

const MeshRef& cube() {
    static const MeshRef m = share(Mesh::box());
    return m;
}

const MeshRef& block() {
    static const MeshRef m = share(Mesh::roundedBox(Vec3(1.0f), 0.2f));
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

float unit(std::uint32_t seed, std::uint32_t salt) {
    return static_cast<float>(hash(seed * 0x9E3779B1U + hash(salt + 0x68bc21ebU)) & 0xffffffU) / 16777215.0f;
}

GameObject* modelRoot(GameObject& animated) {
    if (animated.name() == "Model") return &animated;
    if (GameObject* m = animated.find("Model")) return m;
    return &animated;
}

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

float ease01(double t, double length) {
    float x = length > 0.0 ? std::clamp(static_cast<float>(t / length), 0.0f, 1.0f) : 1.0f;
    return x * x * (3.0f - 2.0f * x);
}

}  // namespace ts::kit
