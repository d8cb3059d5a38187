// The renderer's looks for scenery: meshes rebuilt in place, added light, swaying. Needs a display
// (the CI runs these under xvfb-run); without one they skip.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "platform/core/World.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/Screen.h"
#include "platform/render/gl/DevicePlatform.h"
#include "platform/render/gl/GlRenderer.h"
#include "platform/render/gl/WindowScene.h"

namespace ts {
namespace {

using test::Rgb;

class DevicePlatformLookTest : public test::WindowScene {
protected:
    static constexpr int kW = 320, kH = 240;

    void SetUp() override { open(kW, kH, false, Vec3(0.0f, 0.0f, 0.5f)); }

    MeshRenderer* add(MeshRef mesh, Vec3 at, Material m) {
        GameObject* o = world->createObject("thing");
        o->transform().setPosition(at);
        return o->addComponent<MeshRenderer>(std::move(mesh), std::move(m));
    }
    // Leftmost and rightmost red pixels of a row (-1, -1 when none).
    std::pair<int, int> redSpan(const std::vector<unsigned char>& px, int y) const {
        int lo = -1, hi = -1;
        for (int x = 0; x < device.drawableWidth(); ++x)
            if (at(px, x, y).r > 100) {
                if (lo < 0) lo = x;
                hi = x;
            }
        return {lo, hi};
    }
};

TEST_F(DevicePlatformLookTest, AMeshRebuiltInPlaceIsDrawnAsItIsNow) {
    auto mesh = std::make_shared<Mesh>(Mesh::box(Vec3(4.0f)));
    mesh->setColor(Vec4(1, 0, 0, 1));
    add(mesh, Vec3(0, 0, 6), Material::colored(Vec4(1.0f)));
    EXPECT_GT(at(frame(), kW / 2, kH / 2).r, 200);
    mesh->setColor(Vec4(0, 1, 0, 1));
    ++mesh->revision;
    const Rgb now = at(frame(), kW / 2, kH / 2);
    EXPECT_LT(now.r, 30);
    EXPECT_GT(now.g, 200);
    // Rebuilt smaller: the old, larger shape is gone from the picture.
    *mesh = Mesh::box(Vec3(0.2f));
    mesh->revision = 7;
    const Rgb beside = at(frame(), kW / 2 + kW / 8, kH / 2);
    EXPECT_LT(beside.g, 30);
}

TEST_F(DevicePlatformLookTest, AddedLightBrightensWhatIsBehindAndFadesAwayWithDistanceAndUpClose) {
    add(share(Mesh::box(Vec3(400.0f, 400.0f, 1.0f))), Vec3(0, 0, 120), Material::colored(Vec4(1, 0, 0, 1)));
    Material glow;
    glow.color = Vec4(0.0f, 1.0f, 0.0f, 0.5f);
    glow.unlit = true;
    glow.additive = true;
    MeshRenderer* sheet = add(share(Mesh::box(Vec3(60.0f, 60.0f, 0.1f))), Vec3(0, 0, 10), glow);
    struct Case {
        float distance;
        int minGreen, maxGreen;
        const char* what;
    };
    const Case cases[] = {{10.0f, 110, 145, "half its light added"},
                          {75.0f, 50, 80, "half way into the fog: a quarter"},
                          {110.0f, 0, 4, "past the fog's end: nothing"},
                          {0.8f, 0, 4, "at the eye: nothing"}};
    for (const Case& c : cases) {
        sheet->transform().setPosition(Vec3(0, 0, c.distance));
        const Rgb got = at(frame(), kW / 2, kH / 2);
        EXPECT_GE(got.g, c.minGreen) << c.what;
        EXPECT_LE(got.g, c.maxGreen) << c.what;
        // Added, never mixed: what lies behind keeps its own colour (fogged red at 120 units is
        // the fog's colour; the sheet must not tint it towards the fog either).
        EXPECT_NEAR(got.b, 128, 2) << c.what;
    }
}

TEST_F(DevicePlatformLookTest, SwayBendsTheTopWithinItsReachAndLeavesTheBaseWhereItIs) {
    // A thin red post 6 units tall from y = -3, 10 units ahead; its top may sway 1 unit.
    Mesh post = Mesh::box(Vec3(0.3f, 6.0f, 0.3f));
    for (Vertex& v : post.vertices) v.position.y += 3.0f;
    post.recalculateBounds();
    Material m = Material::colored(Vec4(1, 0, 0, 1));
    m.unlit = true;
    m.sway = 1.0f;
    add(share(post), Vec3(0, -3, 10), m);
    // Pixels per unit at 10 units with a 60 degree vertical field of view.
    const float perUnit =
        static_cast<float>(device.drawableHeight()) / (2.0f * 10.0f * std::tan(glm::radians(30.0f)));
    const int baseRow = static_cast<int>(static_cast<float>(device.drawableHeight()) * 0.5f - 2.8f * perUnit);
    const int topRow = static_cast<int>(static_cast<float>(device.drawableHeight()) * 0.5f + 2.2f * perUnit);
    const auto restBase = redSpan(frame(), baseRow);
    ASSERT_GE(restBase.first, 0);
    const int middle = (restBase.first + restBase.second) / 2;
    int farthest = 0;
    for (int i = 0; i < 12; ++i) {
        world->runFrame(0.37);
        const auto px = frame();
        const auto base = redSpan(px, baseRow), top = redSpan(px, topRow);
        ASSERT_GE(top.first, 0) << "the top left the picture at " << world->realTime() << " s";
        EXPECT_NEAR(base.first, restBase.first, 1) << "the base moved";
        const int off = std::abs((top.first + top.second) / 2 - middle);
        EXPECT_LE(static_cast<float>(off), 1.05f * perUnit) << "swayed beyond its reach";
        farthest = std::max(farthest, off);
    }
    EXPECT_GE(static_cast<float>(farthest), 0.3f * perUnit) << "the top never swayed";
}

}  // namespace
}  // namespace ts
