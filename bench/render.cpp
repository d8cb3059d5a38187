// Whole-frame cost of drawing: a 1280x720 underwater scene with 200 meshes, lights, fog and a
// full HUD, against a frame that only clears, measured in the same run. An argument names a PNG
// to write of the scene.
#include <chrono>
#include <cmath>
#include <cstdio>

#include "platform/core/World.h"
#include "platform/joystick/Joystick.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/gl/DevicePlatform.h"
#include "platform/render/gl/GlRenderer.h"
#include "platform/ui/Ui.h"

using namespace ts;

namespace {

constexpr int kFrames = 300;

void buildScene(World& w) {
    GameObject* cam = w.createObject("Main Camera");
    cam->setTag("MainCamera");
    cam->addComponent<Camera>();
    cam->transform().setPosition(Vec3(0, 6, -12));
    cam->transform().setEulerAngles(Vec3(15, 0, 0));

    GameObject* sun = w.createObject("Sun");
    sun->addComponent<Light>()->type = LightType::Directional;
    sun->transform().setEulerAngles(Vec3(50, 30, 0));
    for (int i = 0; i < 4; ++i) {
        GameObject* lamp = w.createObject("Lamp");
        lamp->transform().setPosition(Vec3(-12.0f + 8.0f * static_cast<float>(i), 3, 10));
        auto* l = lamp->addComponent<Light>();
        l->color = Vec3(1.0f, 0.8f, 0.5f);
        l->range = 15.0f;
    }
    MeshRef shapes[] = {share(Mesh::box()), share(Mesh::sphere(0.6f)), share(Mesh::capsule(0.4f, 1.5f)),
                        share(Mesh::cylinder(0.5f, 1.2f)), share(Mesh::cone(0.6f, 1.2f))};
    for (int i = 0; i < 200; ++i) {
        GameObject* o = w.createObject("Prop");
        o->transform().setPosition(
            Vec3(-14.0f + 1.5f * static_cast<float>(i % 20), 0.5f, 2.0f + 3.0f * static_cast<float>(i / 20)));
        Material m = Material::colored(Vec4(0.3f + 0.07f * static_cast<float>(i % 10), 0.5f, 0.6f, 1.0f));
        if (i % 7 == 0) m.setTexture("_MainTex", "noise");
        o->addComponent<MeshRenderer>(shapes[i % 5], m);
    }
    GameObject* floor = w.createObject("Seabed");
    floor->addComponent<MeshRenderer>(
        share(Mesh::heightField(
            64, 64, Vec2(80),
            [](float x, float z) { return 0.4f * std::sin(x * 0.3f) * std::cos(z * 0.2f); })),
        Material::colored(Vec4(0.7f, 0.65f, 0.5f, 1)));

    GameObject* canvas = w.createObject("HUD");
    canvas->addComponent<Canvas>();
    auto* cr = canvas->addComponent<UiRect>();
    cr->anchorMin = Vec2(0);
    cr->anchorMax = Vec2(1);
    cr->size = Vec2(0);
    auto place = [&](const char* name, Vec2 anchor, Vec2 pos, Vec2 size) {
        GameObject* o = w.createObject(name, canvas);
        auto* r = o->addComponent<UiRect>();
        r->anchorMin = r->anchorMax = anchor;
        r->anchoredPosition = pos;
        r->size = size;
        return o;
    };
    for (int i = 0; i < 12; ++i) {
        GameObject* b = place(
            "Button", Vec2(1, 0),
            Vec2(-120.0f - 150.0f * static_cast<float>(i % 4), 120.0f + 150.0f * static_cast<float>(i / 4)),
            Vec2(130));
        b->addComponent<Image>()->texture = "circle";
        b->addComponent<Button>();
    }
    auto* bar = place("Health", Vec2(0, 1), Vec2(260, -60), Vec2(400, 40))->addComponent<Image>();
    bar->fillMethod = FillMethod::Horizontal;
    bar->setFillAmount(0.7f);
    auto* ring = place("Timer", Vec2(0.5f, 1), Vec2(0, -90), Vec2(120))->addComponent<Image>();
    ring->fillMethod = FillMethod::Radial360;
    ring->setFillAmount(0.6f);
    for (int i = 0; i < 6; ++i) {
        auto* t =
            place("Label", Vec2(0, 1), Vec2(300, -140.0f - 50.0f * static_cast<float>(i)), Vec2(500, 50))
                ->addComponent<Text>();
        t->text = "Enemies remaining: 3 / 7  Cash 1,200";
        t->fontSize = 34;
    }
    place("Joystick1", Vec2(0, 0), Vec2(250, 250), Vec2(300))
        ->addComponent<Joystick>()
        ->setValue(Vec2(0.4f, 0.3f));
}

template <class Fn>
double msPerFrame(DevicePlatform& device, Fn&& drawFrame) {
    for (int i = 0; i < 20; ++i) drawFrame();  // warm caches and the driver
    auto t0 = std::chrono::steady_clock::now();
    for (int i = 0; i < kFrames; ++i) {
        device.pumpEvents();
        drawFrame();
    }
    auto t1 = std::chrono::steady_clock::now();
    return std::chrono::duration<double, std::milli>(t1 - t0).count() / kFrames;
}

}  // namespace

int main(int argc, char** argv) {
    DevicePlatform device;
    DeviceOptions o;
    o.width = 1280;
    o.height = 720;
    o.vsync = false;
    o.audio = false;
    if (!device.init(o)) {
        std::printf("render: no display, nothing measured (run under xvfb-run)\n");
        return 0;
    }
    World world;
    RenderSettings::reset();
    buildScene(world);
    world.runFrame(1.0 / 60.0);

    double full = msPerFrame(device, [&] {
        device.render(world);
        device.present();
    });
    double clear = msPerFrame(device, [&] {
        device.renderClearOnly(world);
        device.present();
    });
    std::printf("render 200 meshes: %.3f ms/frame\n", full);
    std::printf("render clear only: %.3f ms/frame\n", clear);
    std::printf("render ratio: %.2f\n", clear > 0.0 ? full / clear : 0.0);
    device.render(world);
    if (argc > 1) device.screenshot(argv[1]);  // a picture of the measured scene
    const RenderStats& st = device.renderer()->stats();
    std::printf("(%dx%d drawable, %d meshes drawn, %d culled, %d UI vertices)\n", device.drawableWidth(),
                device.drawableHeight(), st.meshesDrawn, st.meshesCulled, st.uiVertices);
    return 0;
}
