#include "content/HealthBarView.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/World.h"
#include "platform/render/MeshRenderer.h"

namespace ts {

namespace {
constexpr float kBarHeight = 0.12f;
constexpr float kDepth = 0.02f;
// The back plate sits just behind the strip, a little larger all round.
constexpr float kBackZ = 0.01f;
constexpr float kStripZ = -0.01f;
constexpr float kBackMargin = 0.08f;
constexpr float kBackHeight = 1.6f;  // times the strip's

const MeshRef& unitPlate() {
    static const MeshRef plate = share(Mesh::box(Vec3(1.0f, kBarHeight, kDepth)));
    return plate;
}

Mat4 placed(Vec3 position, Vec3 scale) {
    return glm::scale(glm::translate(Mat4(1.0f), position), scale);
}
}  // namespace

HealthBarView::HealthBarView(const HealthBarView& other)
    : Behaviour(other),
      source(other.source),
      renderer(other.renderer),
      width(other.width),
      backColor(other.backColor),
      fillColor(other.fillColor) {}

HealthBarView* HealthBarView::attach(GameObject* bar, Image* image, float width) {
    auto* view = bar->addComponent<HealthBarView>();
    view->source = image;
    view->width = width;
    if (image) view->fillColor = image->color;
    view->rebuild(1.0f);
    // The plates' colours are in the vertices; the material keeps them as they are.
    Material m = Material::colored(Vec4(1.0f));
    m.unlit = true;
    auto* r = bar->addComponent<MeshRenderer>(view->mesh(), m);
    r->castsLight = false;
    view->renderer = r;
    return view;
}

void HealthBarView::rebuild(float fill) {
    const float f = std::clamp(fill, 0.0f, 1.0f);
    Mesh built = Mesh::merge({
        {unitPlate(), placed(Vec3(0.0f, 0.0f, kBackZ), Vec3(width + kBackMargin, kBackHeight, 1.0f)),
         backColor},
        // Shrinks toward the left end, as the HUD's bars do.
        {unitPlate(),
         placed(Vec3(-(1.0f - f) * width * 0.5f, 0.0f, kStripZ),
                Vec3(std::max(f, 0.001f) * width, 1.0f, 1.0f)),
         fillColor},
    });
    Mesh& m = *mesh_;
    m.name = "HealthBar";
    m.vertices = std::move(built.vertices);
    m.indices = std::move(built.indices);
    m.bounds = built.bounds;
    ++m.revision;
    drawnFill_ = f;
}

void HealthBarView::onLateUpdate() {
    Image* image = source.get();
    MeshRenderer* r = renderer.get();
    if (!image || !r) return;
    const float fill = std::clamp(image->fillAmount(), 0.0f, 1.0f);
    r->visible = fill > 0.0f;
    if (!r->visible) return;
    if (fill != drawnFill_) rebuild(fill);
    if (r->mesh != mesh_) r->mesh = mesh_;
}

}  // namespace ts
