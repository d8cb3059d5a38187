/*
 * Builds two thin unlit boxes under a bar object, then in each late update rescales and shifts the
 * front one to mirror the fill of a UI image. attach() creates and sizes both boxes once;
 * onLateUpdate() only reads the image, so code that changes the fill needs no link to this view.
 */
#include "content/HealthBarView.h"

#include <algorithm>

#include "platform/core/World.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"

namespace ts {

namespace {
constexpr float kBarHeight = 0.12f;

MeshRenderer* plate(World& w, const char* name, GameObject* parent, Vec4 colour, float z) {
    GameObject* o = w.createObject(name, parent);
    o->transform().setLocalPosition(Vec3(0.0f, 0.0f, z));
    Material m = Material::colored(colour);
    m.unlit = true;
    auto* r = o->addComponent<MeshRenderer>(share(Mesh::box(Vec3(1.0f, kBarHeight, 0.02f))), m);
    r->castsLight = false;
    return r;
}
}  // namespace

HealthBarView* HealthBarView::attach(World& world, GameObject* bar, Image* image, float width) {
    auto* view = bar->addComponent<HealthBarView>();
    view->source = image;
    view->width = width;
    view->back = &plate(world, "BarBack", bar, Vec4(0.05f, 0.05f, 0.06f, 1.0f), 0.01f)->gameObject();
    view->strip =
        &plate(world, "BarFill", bar, image ? image->color : Vec4(1, 0, 0, 1), -0.01f)->gameObject();
    view->back->transform().setLocalScale(Vec3(width + 0.08f, 1.6f, 1.0f));
    view->strip->transform().setLocalScale(Vec3(width, 1.0f, 1.0f));
    return view;
}

void HealthBarView::onLateUpdate() {
    Image* image = source.get();
    GameObject* s = strip.get();
    if (!image || !s) return;
    const float fill = std::clamp(image->fillAmount(), 0.0f, 1.0f);
    const bool shown = fill > 0.0f;
    // An empty bar hides both plates, and a fill above zero shows them again.
    for (GameObject* o : {s, back.get()}) {
        if (!o) continue;
        if (auto* r = o->getComponent<MeshRenderer>()) r->visible = shown;
    }
    // Shrinks toward the left end, as the HUD's bars do.
    s->transform().setLocalScale(Vec3(std::max(fill, 0.001f) * width, 1.0f, 1.0f));
    // Scaling works about the centre, so the strip also moves left by half of what it lost: at
    // width 1.2 and fill 0.25 it is 0.3 long and centred on -0.45, which keeps its left end at
    // -0.6.
    s->transform().setLocalPosition(Vec3(-(1.0f - fill) * width * 0.5f, 0.0f, -0.01f));
}

}  // namespace ts
