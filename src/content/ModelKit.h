#pragma once
// Small tools the model builders share: placing primitive pieces, merging them into one object,
// faceting, glowing materials and the posing helpers of the procedural animators.
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Types.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"

namespace ts {

class Animator;
class AnimatorController;
class World;

namespace kit {

// Low-poly primitives, made once.
const MeshRef& cube();
const MeshRef& block();  // a unit cube with rounded edges: bodies and armour, never raw boxes
const MeshRef& ball();   // radius 0.5
const MeshRef& rod();    // cylinder, radius 0.5, height 1, along Y
const MeshRef& spike();  // cone, radius 0.5, height 1, base at 0, tip up
const MeshRef& disc();   // a wheel: cylinder along X, radius 0.5, width 1
const MeshRef& bead();   // a coarse ball of radius 0.5 for eyes, rivets and lamps
const MeshRef& chip();   // a plain unit cube for slits and seams too small to show a bevel

// One cross-section of a lofted body: an ellipse across X and Y at `z`, centred at height `y`;
// a `squareness` above 2 makes it a rounded rectangle (a superellipse of that exponent), as a car
// body's. A station with no width or height closes the body in a point.
struct Station {
    float z;
    float y;
    float halfWidth;
    float halfHeight;
    float squareness = 2.0f;
};
// A smooth body swept through `stations` (ordered by z, either way), `segments` around, shaded
// smooth, closed at both ends. Its top takes `back` and its underside `belly`, blended at the
// flanks, so one mesh carries the countershading of a fish.
Mesh loft(const std::vector<Station>& stations, int segments, Vec4 back, Vec4 belly);
// A fin or plate: the outline (points in the Z-Y plane, in order around a centre that sees every
// edge) made solid, `thickness` across X at its middle and thinning to a third at the rim.
Mesh fin(const std::vector<Vec2>& outlineZY, float thickness);
// A vertex colour that reads as a lamp: lit surfaces take the colour times the light, so a
// colour well above 1 stays bright in the dark without a draw of its own.
Vec4 lamp(Vec3 colour, float strength = 3.0f);

Mat4 place(Vec3 at, Vec3 eulerDegrees = Vec3(0.0f), Vec3 scale = Vec3(1.0f));
MeshPart piece(const MeshRef& mesh, Vec4 colour, Vec3 at, Vec3 eulerDegrees = Vec3(0.0f),
               Vec3 scale = Vec3(1.0f));

// An object of its own (so it can move) with the parts merged, at `pivot` in its parent.
GameObject* part(World& w, std::string_view name, GameObject* parent, Vec3 pivot,
                 const std::vector<MeshPart>& parts,
                 const Material& material = Material::colored(Vec4(1.0f)));
// The parts merged onto an existing object.
void skin(GameObject* o, const std::vector<MeshPart>& parts,
          const Material& material = Material::colored(Vec4(1.0f)));
GameObject* marker(World& w, std::string_view name, GameObject* parent, Vec3 at,
                   Vec3 eulerDegrees = Vec3(0.0f));

// Adds a component whose fields `setup` fills before it comes to life, so colliders build their
// shapes from them even when the model is made outside a build scope.
template <class T, class Setup>
T* add(GameObject* o, Setup&& setup) {
    T* c = o->addComponent<T>();
    const bool on = c->enabled();
    c->setEnabled(false);
    setup(*c);
    c->setEnabled(on);
    return c;
}
// An Animator that starts in its controller's default state.
Animator* animate(GameObject* o, std::shared_ptr<AnimatorController> controller);

// Every triangle its own three vertices with the face's normal: the hard low-poly look.
Mesh facet(const Mesh& m);
// Unlit and glowing; blended when alpha is below 1.
Material glow(Vec3 colour, float strength = 1.0f, float alpha = 1.0f);

std::uint32_t hash(std::uint32_t x);
float unit(std::uint32_t seed, std::uint32_t salt);  // 0..1, repeatable

// Posing: the model's root is the child "Model" of the animator's object, or the object itself.
GameObject* modelRoot(GameObject& animated);
void turn(GameObject* root, std::string_view path, Vec3 eulerDegrees);
void moveTo(GameObject* root, std::string_view path, Vec3 localPosition);
float wave(double t, float radiansPerSecond, float phase = 0.0f);
float ease01(double t, double length);  // 0..1 over `length`, eased at both ends

}  // namespace kit
}  // namespace ts
