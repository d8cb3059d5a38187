#pragma once
// A small window for drawing tests: a camera looking along +Z, a sun shining the same way, no
// ambient light, caustics or water gradient, and linear fog of one colour from 50 to 100 units.
// Needs a display (the CI runs these under xvfb-run); without one the test skips.
#include <gtest/gtest.h>

#include <cstddef>
#include <memory>
#include <vector>

#include "platform/core/World.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/Screen.h"
#include "platform/render/gl/DevicePlatform.h"
#include "platform/render/gl/GlRenderer.h"

namespace ts::test {

struct Rgb {
    int r, g, b;
};

// A window of the given size with no sound and no waiting for the display's refresh.
inline DeviceOptions quietWindow(int width, int height) {
    DeviceOptions o;
    o.width = width;
    o.height = height;
    o.vsync = false;
    o.audio = false;
    return o;
}

class WindowScene : public ::testing::Test {
protected:
    std::unique_ptr<World> world;
    DevicePlatform device;

    // False, with the test marked skipped, when no window can be opened.
    bool open(int width, int height, bool gles, Vec3 fogColour) {
        DeviceOptions o = quietWindow(width, height);
        o.gles = gles;
        if (!device.init(o)) {
            [gles] {
                GTEST_SKIP() << "no display to open a window on" << (gles ? " (with OpenGL ES 3.0)" : "");
            }();
            return false;
        }
        world = std::make_unique<World>();
        RenderSettings::reset();
        auto& rs = RenderSettings::current();
        rs.ambient = Vec3(0.0f);
        rs.caustics = false;
        rs.waterGradient = false;
        rs.fogMode = FogMode::Linear;
        rs.fogColor = fogColour;
        rs.fogStart = 50.0f;
        rs.fogEnd = 100.0f;
        GameObject* cam = world->createObject("Main Camera");
        cam->setTag("MainCamera");
        cam->addComponent<Camera>()->backgroundColor = Vec4(0, 0, 0, 1);
        GameObject* sun = world->createObject("Sun");
        auto* light = sun->addComponent<Light>();
        light->type = LightType::Directional;  // shines along +Z, the way the camera looks
        light->intensity = 1.0f;
        return true;
    }
    void TearDown() override {
        // The window set the screen size; later tests expect the headless one.
        RenderSettings::reset();
        Screen::setSize(1920, 1080);
    }

    std::vector<unsigned char> frame() {
        device.render(*world);
        auto px = device.renderer()->readPixels(device.drawableWidth(), device.drawableHeight());
        device.present();
        return px;
    }
    // x from the left, y from the bottom, in drawable pixels.
    Rgb at(const std::vector<unsigned char>& px, int x, int y) const {
        const int w = device.drawableWidth(), h = device.drawableHeight();
        const std::size_t i = (static_cast<std::size_t>(h - 1 - y) * static_cast<std::size_t>(w) +
                               static_cast<std::size_t>(x)) *
                              4;
        return {px[i], px[i + 1], px[i + 2]};
    }
};

}  // namespace ts::test
