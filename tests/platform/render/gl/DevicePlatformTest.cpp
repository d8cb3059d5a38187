// Needs a display (the CI runs these under xvfb-run); without one they skip.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/input/sdl/SdlInput.h"
#include "platform/log/Log.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/Screen.h"
#include "platform/render/gl/DevicePlatform.h"
#include "platform/render/gl/GlRenderer.h"
#include "platform/render/gl/ShaderSource.h"
#include "platform/render/gl/WindowScene.h"
#include "platform/ui/Ui.h"

namespace ts {

// googletest finds this by argument-dependent lookup, which does not search unnamed namespaces, so
// it stands in ts beside the enum and not in the block below. It is inline because
// ShaderDialectTest.cpp defines the same function; the two bodies must stay identical if both are
// linked into one program.
inline void PrintTo(GlslDialect d, std::ostream* os) {
    *os << dialectName(d);
}

namespace {

using test::Rgb;

// Puts a few objects in front of the camera, draws a frame and checks single pixels of it. Pixel
// positions given to at() count x from the left and y upward from the bottom, so (kW - 5, kH - 5)
// lies in the top-right corner.
class DevicePlatformTest : public test::WindowScene {
protected:
    static constexpr int kW = 640, kH = 360;
    // Null until uiCanvas() is first called. googletest makes a new fixture object for each test,
    // so the pointer does not carry over from one test's world to the next.
    GameObject* canvas = nullptr;

    // The drawing tests run on both kinds of context; see DevicePlatformDialectTest.
    virtual bool useGles() const { return false; }

    // The window opens here and not in a constructor because a virtual call made during base
    // construction would not reach the override of useGles(). The blue passed in is what the tests
    // read back as {0, 0, 255} wherever nothing covers the water.
    void SetUp() override { open(kW, kH, useGles(), Vec3(0.0f, 0.0f, 1.0f)); }

    // Returns the object and not its renderer, so that a test can hide it, destroy it, or fetch
    // the renderer to change its material afterwards.
    GameObject* solid(MeshRef mesh, Vec3 at, Vec4 colour) {
        GameObject* o = world->createObject("solid");
        o->transform().setPosition(at);
        o->addComponent<MeshRenderer>(std::move(mesh), Material::colored(colour));
        return o;
    }
    // Makes the canvas on the first call and hands out the same one after that, so all images of a
    // test share one root. Anchors at 0 and 1 with no size of its own stretch the rect over the
    // window, which lets corner anchors follow a resize.
    GameObject* uiCanvas() {
        if (canvas) return canvas;
        canvas = world->createObject("Canvas");
        canvas->addComponent<Canvas>();
        auto* r = canvas->addComponent<UiRect>();
        r->anchorMin = Vec2(0);
        r->anchorMax = Vec2(1);
        r->size = Vec2(0);
        return canvas;
    }
    // Both anchors are the same point, so the image does not stretch and size is in canvas units,
    // which UiRect::canvasScale() turns into pixels. The pivot is the point of the image that sits
    // on the anchor: anchor (1, 1) with pivot (1, 1) tucks its top-right corner into the window's.
    Image* image(Vec2 anchor, Vec2 pivot, Vec2 size, Vec4 colour) {
        GameObject* o = world->createObject("img", uiCanvas());
        auto* r = o->addComponent<UiRect>();
        r->anchorMin = r->anchorMax = anchor;
        r->pivot = pivot;
        r->size = size;
        auto* img = o->addComponent<Image>();
        img->color = colour;
        return img;
    }
};

// Desktop OpenGL 3.3 core and OpenGL ES 3.0, as a phone has.
class DevicePlatformDialectTest : public DevicePlatformTest,
                                  public ::testing::WithParamInterface<GlslDialect> {
protected:
    // GetParam() is valid only while a parameterised test is running; SetUp() is the one place
    // that asks, and it runs inside that time.
    bool useGles() const override { return GetParam() == GlslDialect::Es300; }
};

INSTANTIATE_TEST_SUITE_P(Contexts, DevicePlatformDialectTest,
                         ::testing::Values(GlslDialect::Desktop330, GlslDialect::Es300),
                         [](const auto& info) {
                             return info.param == GlslDialect::Es300 ? "Es300" : "Gl330";
                         });

// The tolerance holds for each channel by itself, not for their sum. The checks are not fatal, so
// a wrong colour reports all of its wrong channels at once.
void expectNear(Rgb got, Rgb want, int tolerance, const char* what) {
    EXPECT_NEAR(got.r, want.r, tolerance) << what;
    EXPECT_NEAR(got.g, want.g, tolerance) << what;
    EXPECT_NEAR(got.b, want.b, tolerance) << what;
}

TEST_P(DevicePlatformDialectTest, LitObjectInFrontAndFoggedBackground) {
    solid(share(Mesh::box(Vec3(2.0f))), Vec3(0, 0, 6), Vec4(1, 0, 0, 1));
    solid(share(Mesh::box(Vec3(40.0f))), Vec3(60, 0, 150), Vec4(0, 1, 0, 1));  // past the fog's end
    auto px = frame();
    expectNear(at(px, kW / 2, kH / 2), {255, 0, 0}, 3, "the lit face of the near box");
    expectNear(at(px, kW - 20, kH / 2), {0, 0, 255}, 3, "the far box, lost in the fog");
    expectNear(at(px, 10, kH - 10), {0, 0, 255}, 3, "empty water shows the fog colour");
}

// A renderer with a simpler mesh for a distance draws its full mesh while the bounds' nearest point
// is nearer than farFrom, the simpler one from there on, and the full one again on the way back.
TEST_P(DevicePlatformDialectTest, TheSimplerMeshIsDrawnOnlyFromItsDistanceOn) {
    GameObject* o = solid(share(Mesh::box(Vec3(2.0f))), Vec3(0, 0, 6), Vec4(1, 1, 1, 1));
    auto* r = o->getComponent<MeshRenderer>();
    Mesh red = Mesh::box(Vec3(2.0f)), green = Mesh::box(Vec3(2.0f));
    red.setColor(Vec4(1, 0, 0, 1));
    green.setColor(Vec4(0, 1, 0, 1));
    r->mesh = share(red);
    r->farMesh = share(green);
    r->farFrom = 12.0f;
    const struct {
        float z;  // the box's nearest face is 1 nearer
        bool far;
    } cases[] = {{6.0f, false}, {12.5f, false}, {13.5f, true}, {30.0f, true}, {8.0f, false}};
    for (const auto& c : cases) {
        o->transform().setPosition(Vec3(0.0f, 0.0f, c.z));
        EXPECT_EQ(&r->shownFrom(Vec3(0.0f)), c.far ? &r->farMesh : &r->mesh) << c.z;
        const Rgb px = at(frame(), kW / 2, kH / 2);
        if (c.far)
            EXPECT_TRUE(px.g > 3 * px.r) << "the simpler mesh at " << c.z << ": " << px.r << " " << px.g;
        else
            EXPECT_TRUE(px.r > 3 * px.g) << "the full mesh at " << c.z << ": " << px.r << " " << px.g;
    }
}

TEST_P(DevicePlatformDialectTest, ClosedMeshesAreNotInsideOut) {
    // Seen from outside with the light behind the camera, every shape faces it brightly; an
    // inside-out mesh would show its far inner wall, which faces away and stays dark.
    const std::pair<const char*, Mesh> shapes[] = {{"sphere", Mesh::sphere(1.5f)},
                                                   {"capsule", Mesh::capsule(1.0f, 3.0f)},
                                                   {"cylinder", Mesh::cylinder(1.0f, 2.0f)},
                                                   {"box", Mesh::box(Vec3(2.0f))}};
    for (const auto& [name, mesh] : shapes) {
        // The shapes take turns at the same spot, so each must be gone before the next picture:
        // one left behind could cover an inside-out successor and let it pass.
        GameObject* o = solid(share(mesh), Vec3(0, 0, 6), Vec4(1, 1, 1, 1));
        auto px = frame();
        EXPECT_GT(at(px, kW / 2, kH / 2).r, 200) << name;
        world->destroy(o);
        world->runFrame(0.016);
    }
}

TEST_P(DevicePlatformDialectTest, OnlyActiveObjectsDrawAndLightIntensityCounts) {
    GameObject* box = solid(share(Mesh::box(Vec3(2.0f))), Vec3(0, 0, 6), Vec4(1, 1, 1, 1));
    // White at half intensity should read 0.5 * 255 = 127.5, so about 128 in each channel. That
    // also shows that no other light adds to the face.
    world->findByName("Sun")->getComponent<Light>()->intensity = 0.5f;
    expectNear(at(frame(), kW / 2, kH / 2), {128, 128, 128}, 4, "half intensity");
    box->setActive(false);
    expectNear(at(frame(), kW / 2, kH / 2), {0, 0, 255}, 3, "hidden");
}

TEST_P(DevicePlatformDialectTest, UiImageAtHalfFillAndAnchorsSurviveAResize) {
    Image* bar = image(Vec2(0, 0), Vec2(0, 0), Vec2(600, 120), Vec4(0, 1, 0, 1));
    // Half of 600 canvas units is 300, so the fill should end at pixel 300 * s. The samples lie 8
    // pixels to either side of that edge, which leaves room for rounding and smoothing.
    bar->fillMethod = FillMethod::Horizontal;
    bar->setFillAmount(0.5f);
    image(Vec2(1, 1), Vec2(1, 1), Vec2(150, 150), Vec4(1, 1, 0, 1));  // top-right corner
    auto px = frame();
    float s = UiRect::canvasScale(kW, kH);
    int half = static_cast<int>(300 * s);
    expectNear(at(px, half - 8, 10), {0, 255, 0}, 3, "filled half");
    expectNear(at(px, half + 8, 10), {0, 0, 255}, 3, "empty half");
    expectNear(at(px, kW - 5, kH - 5), {255, 255, 0}, 3, "corner image");

    device.resize(480, 400);
    // The new size reaches Screen through the event queue, so the events must be pumped before
    // anything is measured. The assertion holds even when the window kept its old size; only the
    // picture checks that follow need a real change, hence the skip after it.
    device.pumpEvents();
    ASSERT_EQ(Screen::width(), device.drawableWidth());
    int w = device.drawableWidth(), h = device.drawableHeight();
    if (w == kW && h == kH) GTEST_SKIP() << "the window manager refused the resize";
    px = frame();
    // The scale depends on the window's size, so it is worked out again. The corner image must
    // still touch the corner, with its left edge now 150 * s2 pixels in from the right; 6 pixels
    // further left is bare water.
    float s2 = UiRect::canvasScale(w, h);
    expectNear(at(px, w - 5, h - 5), {255, 255, 0}, 3, "corner image after the resize");
    int edge = static_cast<int>(150 * s2);
    expectNear(at(px, w - edge - 6, h - 5), {0, 0, 255}, 3, "left of the corner image");
}

// The first frame draws plain colour with the textured UI program (the plain one is linked after
// it is on screen); a player must not see the HUD change when the plain program takes over.
TEST_P(DevicePlatformDialectTest, PlainUiColourLooksTheSameBeforeAndAfterItsOwnProgramIsLinked) {
    // Worked through for the blend over blue: red 1.0 * 0.6 * 255 = 153, green 0.5 * 0.6 * 255 =
    // 76.5, blue 0.25 * 0.6 * 255 + 0.4 * 255 = 140. The colour is thus multiplied by alpha once;
    // doing it twice or not at all would miss these values.
    image(Vec2(0, 0), Vec2(0, 0), Vec2(300, 200), Vec4(1.0f, 0.5f, 0.25f, 0.6f));
    // Nothing may be drawn before this line, or "first" would no longer be the renderer's first
    // frame. Declarators in one declaration are evaluated from left to right, so the order of the
    // two frames is certain.
    const std::vector<unsigned char> first = frame(), later = frame();
    expectNear(at(first, 20, 20), {153, 77, 140}, 3, "a translucent panel over the water, first frame");
    ASSERT_EQ(first.size(), later.size());
    int worst = 0;
    for (std::size_t i = 0; i < first.size(); ++i)
        worst = std::max(worst, std::abs(int(first[i]) - int(later[i])));
    // One step of 255 is allowed for rounding that differs between the two programs.
    EXPECT_LE(worst, 1);
}

// Until its own program is linked (once the first frame is on screen) the water is drawn by the
// UI's program from colours worked out on the processor: the deep, the horizon and the lit surface
// look as the water's program draws them, to the rounding of a colour channel.
TEST_P(DevicePlatformDialectTest, TheFirstFrameOfWaterLooksAsTheWatersOwnProgramDrawsIt) {
    auto& rs = RenderSettings::current();
    rs.waterGradient = true;
    rs.fogColor = Vec3(0.1f, 0.4f, 0.5f);
    rs.deepColor = Vec3(0.0f, 0.05f, 0.2f);
    rs.surfaceColor = Vec3(0.9f, 0.8f, 0.3f);
    world->findByName("Main Camera")->transform().setEulerAngles(Vec3(-20.0f, 30.0f, 0.0f));
    const std::vector<unsigned char> first = frame(), later = frame();
    ASSERT_EQ(first.size(), later.size());
    int worst = 0;
    std::size_t differing = 0;
    for (std::size_t i = 0; i < first.size(); ++i) {
        const int d = std::abs(int(first[i]) - int(later[i]));
        worst = std::max(worst, d);
        differing += d != 0;
    }
    EXPECT_LE(worst, 1);
    EXPECT_LT(differing, first.size() / 1000);
    // A gradient, not one colour: the top of the picture looks up towards the lit surface.
    const Rgb low = at(first, kW / 2, 2), high = at(first, kW / 2, kH - 3);
    EXPECT_GT(high.r, low.r + 40) << high.r << " " << low.r;
}

// The second frame readies the HUD's textured program for pictures out of sight: the HUD it
// draws is the one the next frame draws.
TEST_P(DevicePlatformDialectTest, ReadyingTheHudsPicturesLeavesNoTrace) {
    image(Vec2(0, 0), Vec2(0, 0), Vec2(300, 300), Vec4(1.0f, 0.8f, 0.2f, 0.7f))->texture = "circle";
    image(Vec2(1, 1), Vec2(1, 1), Vec2(200, 100), Vec4(0.2f, 0.9f, 0.4f, 0.5f));
    frame();
    const std::vector<unsigned char> readying = frame(), after = frame();
    expectNear(at(after, 50, 50), {178, 143, 112}, 6, "the circle's middle, over the fog");
    ASSERT_EQ(readying.size(), after.size());
    std::size_t differing = 0;
    for (std::size_t i = 0; i < after.size(); ++i) differing += readying[i] != after[i];
    EXPECT_EQ(differing, 0u);
}

TEST_P(DevicePlatformDialectTest, RenderScaleDrawsTheWorldSmallerAndKeepsTheHudSharp) {
    solid(share(Mesh::box(Vec3(2.0f))), Vec3(0, 0, 6), Vec4(1, 0, 0, 1));
    image(Vec2(1, 1), Vec2(1, 1), Vec2(150, 150), Vec4(1, 1, 0, 1));  // top-right corner
    // Taken before the scale changes, as the reference for the HUD's edge further down.
    const std::vector<unsigned char> full = frame();
    device.renderer()->setRenderScale(0.5f);
    ASSERT_FLOAT_EQ(device.renderer()->renderScale(), 0.5f);
    const std::vector<unsigned char> half = frame();
    expectNear(at(half, kW / 2, kH / 2), {255, 0, 0}, 3, "the box, drawn small and scaled up");
    expectNear(at(half, 10, 10), {0, 0, 255}, 3, "the fog, drawn small and scaled up");
    // The HUD is drawn at the window's size: its edge is as sharp as at full scale.
    const int edge = kW - static_cast<int>(150 * UiRect::canvasScale(kW, kH));
    // One column on each side of the image's left edge, only 2 pixels away. Had the HUD been drawn
    // at half size and stretched, the edge would smear across these columns and differ from the
    // full-size picture.
    for (int x : {edge - 2, edge + 2}) {
        Rgb a = at(full, x, kH - 5), b = at(half, x, kH - 5);
        expectNear(b, a, 3, x < edge ? "left of the corner image" : "inside the corner image");
    }
    // Requests are held between 0.25 and 1. NaN needs its own care, since every ordered comparison
    // with it is false and a plain clamp may let it through. The order matters too: the last
    // request leaves the scale at 1, which the final picture relies on.
    for (auto [asked, kept] : {std::pair{0.0f, 0.25f}, {2.0f, 1.0f}, {std::nanf(""), 1.0f}}) {
        device.renderer()->setRenderScale(asked);
        EXPECT_FLOAT_EQ(device.renderer()->renderScale(), kept) << asked;
    }
    expectNear(at(frame(), kW / 2, kH / 2), {255, 0, 0}, 3, "back at full scale");
}

// The upscale reads the smaller picture filtered, with the UI drawn over it afterwards: across the
// box's edge the colours blend from red to the fog's blue; a panel over it keeps its own colour.
TEST_P(DevicePlatformDialectTest, TheSmallerPictureIsScaledUpFilteredUnderTheHud) {
    solid(share(Mesh::box(Vec3(2.0f))), Vec3(0, 0, 6), Vec4(1, 0, 0, 1));
    image(Vec2(0, 0), Vec2(0, 0), Vec2(150, 150), Vec4(1, 1, 0, 1));  // bottom-left corner
    frame();
    device.renderer()->setRenderScale(0.5f);
    frame();  // the smaller picture and its programs are made
    const std::vector<unsigned char> px = frame();
    int between = 0;
    for (int x = kW / 2; x < kW; ++x) {
        const Rgb c = at(px, x, kH / 2);
        between += c.r > 20 && c.r < 235 && c.b > 20 && c.b < 235;
    }
    EXPECT_GE(between, 1) << "a blend at the box's edge";
    EXPECT_LE(between, 4) << "a sharp enough edge";
    expectNear(at(px, 5, 5), {255, 255, 0}, 3, "the panel over the world");
    device.renderer()->setRenderScale(1.0f);
}

// A scene with every surface part in use: textures, unlit, ambient-only, emission, point and spot
// lights, gloss, rim, caustics on a seabed, blended glass, under either fog.
void buildEverySurface(World& w) {
    // Needs a world that already has "Main Camera" and "Sun", as the lookups below are used
    // without a null check. The settings are the current ones that the renderer reads, and the
    // fog's mode is left for the caller to choose.
    auto& rs = RenderSettings::current();
    rs.ambient = Vec3(0.2f, 0.25f, 0.3f);
    rs.caustics = true;
    rs.causticsStrength = 0.4f;
    rs.waterGradient = true;
    rs.specular = 0.5f;
    rs.rim = 0.6f;
    w.findByName("Main Camera")->transform().setPosition(Vec3(0.0f, 3.0f, -4.0f));
    w.findByName("Main Camera")->transform().setEulerAngles(Vec3(20.0f, 0.0f, 0.0f));
    w.findByName("Sun")->transform().setEulerAngles(Vec3(50.0f, 20.0f, 0.0f));
    GameObject* floor = w.createObject("floor");
    floor
        ->addComponent<MeshRenderer>(
            share(Mesh::heightField(40, 40, Vec2(60.0f),
                                    [](float x, float z) { return 0.5f * std::sin(x * 0.4f + z * 0.2f); })),
            Material::colored(Vec4(0.8f, 0.7f, 0.5f, 1.0f)))
        ->material.specular = 0.0f;
    floor->transform().setPosition(Vec3(0.0f, -1.0f, 20.0f));
    // A wall of two big triangles, where fog worked out per vertex would show.
    GameObject* wall = w.createObject("wall");
    wall->addComponent<MeshRenderer>(share(Mesh::plane(Vec2(40.0f), 1)),
                                     Material::colored(Vec4(0.4f, 0.8f, 0.4f, 1.0f)));
    wall->transform().setPosition(Vec3(-25.0f, 5.0f, 30.0f));
    wall->transform().setEulerAngles(Vec3(0.0f, 0.0f, -60.0f));
    GameObject* lamp = w.createObject("lamp");
    lamp->transform().setPosition(Vec3(-3.0f, 1.5f, 6.0f));
    auto* point = lamp->addComponent<Light>();
    point->color = Vec3(1.0f, 0.6f, 0.3f);
    // The lamp is about 2.2 units from the centre of ball 0 and about 6.4 from that of ball 5, so
    // the balls differ in which lights touch them and call for different programs.
    point->range = 4.0f;  // reaches the first balls only
    GameObject* head = w.createObject("headlight");
    head->transform().setPosition(Vec3(2.0f, 1.0f, 2.0f));
    head->transform().setEulerAngles(Vec3(25.0f, 0.0f, 0.0f));
    auto* spot = head->addComponent<Light>();
    spot->type = LightType::Spot;
    spot->range = 20.0f;
    spot->spotAngle = 40.0f;
    spot->intensity = 1.5f;
    const MeshRef ball = share(Mesh::sphere(0.8f));
    for (int i = 0; i < 8; ++i) {
        GameObject* o = w.createObject("ball");
        // The balls are 1.6 units across but only 1.5 apart in x. Stepping every second one back
        // by 1 puts neighbouring centres about 1.8 apart, so the spheres do not cut into each
        // other.
        o->transform().setPosition(
            Vec3(-4.5f + 1.5f * static_cast<float>(i), 0.3f, 7.0f + static_cast<float>(i % 2)));
        auto* r = o->addComponent<MeshRenderer>(
            ball, Material::colored(Vec4(0.3f + 0.1f * static_cast<float>(i), 0.5f, 0.7f, 1.0f)));
        // The mesh is shared by all eight balls but each renderer has its own material, so a
        // change made through this reference stays with one ball.
        Material& m = r->material;
        // Each ball departs from the plain material in its own way, so the place of a differing
        // pixel in a failed comparison hints at the surface part to blame.
        switch (i) {
            case 0:
                m.setTexture(Material::kMainTex, "stripes");
                break;
            case 1:
                m.setTexture(Material::kNoiseTex, "noise");
                m.setTextureScale(Material::kNoiseTex, Vec2(2.0f));
                break;
            case 2:
                m.unlit = true;
                break;
            case 3:
                r->castsLight = false;
                break;
            case 4:
                m.emission = Vec3(0.3f, 0.0f, 0.1f);
                m.rim = 0.0f;
                break;
            case 5:
                m.transparent = true;
                m.color.a = 0.5f;
                break;
            case 6:
                m.specular = 0.0f;
                break;
            default:  // glossy, beyond the reach of the lamp and the headlight
                break;
        }
    }
}

// Draws the same scene twice, once with programs fitted to what each surface uses and once with
// the program that has every part, and compares all bytes. The second picture is the reference: a
// fitted program that leaves out a part its surface needs shows up as a difference.
TEST_P(DevicePlatformDialectTest, EachSurfaceProgramDrawsWhatTheProgramWithEveryPartDraws) {
    buildEverySurface(*world);
    for (FogMode fog : {FogMode::Exponential, FogMode::Linear}) {
        RenderSettings::current().fogMode = fog;
        RenderSettings::current().fogDensity = 0.03f;
        device.renderer()->setFittedShading(true);
        const std::vector<unsigned char> fitted = frame();
        device.renderer()->setFittedShading(false);
        const std::vector<unsigned char> everyPart = frame();
        // Switched back before the assertions, so that the next round starts from fitted shading
        // again.
        device.renderer()->setFittedShading(true);
        ASSERT_EQ(fitted.size(), everyPart.size());
        int worst = 0;
        std::size_t worstAt = 0;
        for (std::size_t i = 0; i < fitted.size(); ++i) {
            const int d = std::abs(int(fitted[i]) - int(everyPart[i]));
            // The index counts bytes at four to a pixel, so i / 4 is the pixel. With rows 640
            // wide, pixel 2562 is x 2 in row 4. The strict comparison keeps the first of several
            // equally bad pixels.
            if (d > worst) worst = d, worstAt = i / 4;
        }
        EXPECT_LE(worst, 2) << (fog == FogMode::Linear ? "linear" : "exponential") << " fog, at pixel x "
                            << worstAt % kW << " y from the top " << worstAt / kW;
        // Not a blank picture: the balls and the lit seabed stand out of the water.
        const Rgb water = at(everyPart, 5, kH - 5), ball = at(everyPart, kW / 2, kH / 2 - 20);
        // Two blank pictures would agree perfectly, so the sum of the three channel differences
        // must show that something other than water was drawn.
        EXPECT_GT(std::abs(ball.r - water.r) + std::abs(ball.g - water.g) + std::abs(ball.b - water.b), 30);
    }
}

// Far in the fog, glossy balls and a rimmed seabed have their gloss and rim found per vertex: within
// a step or two of the program finding them per pixel, and nowhere near the ones that are close.
TEST_P(DevicePlatformDialectTest, FarSurfacesWithGlossAndRimFoundPerVertexLookAsPerPixel) {
    // The water's gloss and rim as the levels set them, on a wet skin.
    RenderSettings& rs = RenderSettings::current();
    rs.specular = 0.18f;
    rs.rim = 0.4f;
    world->findByName("Sun")->transform().setEulerAngles(Vec3(50.0f, 20.0f, 0.0f));
    GameObject* floor = world->createObject("floor");
    floor->addComponent<MeshRenderer>(
        share(Mesh::heightField(30, 30, Vec2(120.0f),
                                [](float x, float z) { return 2.0f * std::sin(x * 0.2f + z * 0.1f); })),
        Material::colored(Vec4(0.8f, 0.7f, 0.5f, 1.0f)));
    floor->transform().setPosition(Vec3(0.0f, -8.0f, 130.0f));
    const MeshRef ball = share(Mesh::sphere(3.0f));
    for (int i = 0; i < 6; ++i) {
        GameObject* o = world->createObject("ball");
        o->transform().setPosition(
            Vec3(-15.0f + 6.0f * static_cast<float>(i), 0.0f, 75.0f + 4.0f * static_cast<float>(i)));
        o->addComponent<MeshRenderer>(
             ball, Material::colored(Vec4(0.3f + 0.1f * static_cast<float>(i), 0.5f, 0.7f, 1.0f)))
            ->material.specular = 1.6f;
    }
    const struct {
        FogMode mode;
        float start, end, density;
    } fogs[] = {{FogMode::Exponential, 5.0f, 100.0f, 0.025f}, {FogMode::Linear, 5.0f, 90.0f, 0.0f}};
    for (const auto& f : fogs) {
        rs.fogMode = f.mode;
        rs.fogStart = f.start;
        rs.fogEnd = f.end;
        rs.fogDensity = f.density;
        device.renderer()->setFittedShading(true);
        const std::vector<unsigned char> fitted = frame();
        device.renderer()->setFittedShading(false);
        const std::vector<unsigned char> perPixel = frame();
        device.renderer()->setFittedShading(true);
        ASSERT_EQ(fitted.size(), perPixel.size());
        int worst = 0;
        for (std::size_t i = 0; i < fitted.size(); ++i)
            worst = std::max(worst, std::abs(int(fitted[i]) - int(perPixel[i])));
        EXPECT_LE(worst, 3) << (f.mode == FogMode::Linear ? "linear" : "exponential") << " fog";
        // The balls still stand out of the water.
        const Rgb water = at(perPixel, 5, 5), ball = at(perPixel, kW / 2 - 20, kH / 2);
        EXPECT_GT(std::abs(ball.r - water.r) + std::abs(ball.g - water.g) + std::abs(ball.b - water.b), 6);
    }
}

TEST_P(DevicePlatformDialectTest, HandingTheOpaqueMeshesOverInStagesDrawsTheSamePicture) {
    buildEverySurface(*world);
    // Kept and put back afterwards because the renderer's own choice is not assumed here.
    const bool usual = device.renderer()->stagedFlushes();
    device.renderer()->setStagedFlushes(false);
    const std::vector<unsigned char> whole = frame();
    device.renderer()->setStagedFlushes(true);
    const std::vector<unsigned char> staged = frame();
    device.renderer()->setStagedFlushes(usual);
    // The counts are those of the staged frame, the last one drawn. With fewer than two meshes to
    // a stage the comparison would say little about handing them over in parts.
    ASSERT_GE(device.renderer()->stats().meshesDrawn, GlRenderer::kFlushStages * 2);
    ASSERT_EQ(whole.size(), staged.size());
    std::size_t differing = 0;
    // Each comparison adds 0 or 1. No tolerance is given, because staging may change when meshes
    // are handed over but not what is drawn.
    for (std::size_t i = 0; i < whole.size(); ++i) differing += whole[i] != staged[i];
    EXPECT_EQ(differing, 0u);
}

// Each program (and the driver's build of it for its pass) is made when the scene is first drawn
// after start-up, out of sight: lights coming and going, distances changing and templates being
// copied later link nothing, and the readying leaves no trace in the picture.
TEST_P(DevicePlatformDialectTest, AReadiedSceneLinksNoProgramAsLightsAndDistancesChange) {
    buildEverySurface(*world);
    GameObject* spark = world->createTemplate("spark");
    auto* glow = spark->addComponent<MeshRenderer>(share(Mesh::sphere(0.4f)), Material::colored(Vec4(1.0f)));
    glow->material.additive = true;
    glow->material.setTexture(Material::kMainTex, "circle");
    frame();  // the first frame draws what it needs and no more
    const std::vector<unsigned char> readied = frame();
    EXPECT_GT(device.renderer()->stats().surfacesWarmed, 0);
    const std::vector<unsigned char> again = frame();
    EXPECT_EQ(device.renderer()->stats().programsLinked, 0);
    ASSERT_EQ(readied.size(), again.size());
    std::size_t differing = 0;
    for (std::size_t i = 0; i < readied.size(); ++i) differing += readied[i] != again[i];
    EXPECT_EQ(differing, 0u) << "the frame that readied the programs draws what the next one draws";

    GameObject* cam = world->findByName("Main Camera");
    const struct {
        const char* what;
        std::function<void()> change;
    } changes[] = {
        {"the lamp moves over to the glossy balls",
         [&] { world->findByName("lamp")->transform().setPosition(Vec3(6.0f, 1.5f, 7.0f)); }},
        {"a second lamp joins it",
         [&] {
             GameObject* o = world->createObject("lamp 2");
             o->transform().setPosition(Vec3(4.5f, 1.5f, 7.0f));
             o->addComponent<Light>()->range = 5.0f;
         }},
        {"a copy of the template shows",
         [&] { world->spawn(*spark, Vec3(0.0f, 1.0f, 5.0f), Quat(1, 0, 0, 0)); }},
        {"the camera backs off past the caustics' reach",
         [&] { cam->transform().setPosition(Vec3(0.0f, 3.0f, -60.0f)); }},
        {"and on, where the fog has taken most of them",
         [&] { cam->transform().setPosition(Vec3(0.0f, 3.0f, -92.0f)); }},
        {"and comes back", [&] { cam->transform().setPosition(Vec3(0.0f, 3.0f, -4.0f)); }},
    };
    for (const auto& c : changes) {
        c.change();
        frame();
        EXPECT_EQ(device.renderer()->stats().programsLinked, 0) << c.what;
        EXPECT_EQ(device.renderer()->stats().surfacesWarmed, 0) << c.what;
    }
}

TEST(GlRendererDriver, OnlyDriversThatDrawOnTheProcessorCountAsSoftware) {
    // The function takes only the driver's name, so this test needs no window. Some hardware names
    // share words with the software ones, so a match must rest on the rasteriser's own name and
    // not on the driver family.
    const std::pair<const char*, bool> cases[] = {
        {"llvmpipe (LLVM 15.0.6, 256 bits)", true},
        {"softpipe", true},
        {"Google SwiftShader", true},
        {"Apple Software Renderer", true},
        {"GDI Generic", true},
        {"Microsoft Basic Render Driver", true},
        {"Mesa DRI Intel(R) HD Graphics", false},
        {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
        {"NVIDIA GeForce GTX 1060/PCIe/SSE2", false},
        {"Adreno (TM) 640", false},
        {"", false},
    };
    for (auto [name, software] : cases) EXPECT_EQ(GlRenderer::isSoftwareRasteriser(name), software) << name;
}

TEST_P(DevicePlatformDialectTest, LightsPastThePerPixelShareStillLightAFineSurfacePerVertex) {
    // With the sun off, ambient light alone gives about 0.05 * 255 = 13. A pool brighter than 80
    // can therefore only come from the lamps.
    RenderSettings::current().ambient = Vec3(0.05f);
    world->findByName("Sun")->getComponent<Light>()->intensity = 0.0f;
    world->findByName("Main Camera")->transform().setPosition(Vec3(0.0f, 6.0f, 0.0f));
    world->findByName("Main Camera")->transform().setEulerAngles(Vec3(50.0f, 0.0f, 0.0f));
    GameObject* floor = solid(share(Mesh::plane(Vec2(24.0f), 48)), Vec3(0.0f, 0.0f, 8.0f), Vec4(1));
    floor->getComponent<MeshRenderer>()->material.rim = 0.0f;
    // Five pools of light in a row across the floor.
    for (int i = 0; i < 5; ++i) {
        GameObject* o = world->createObject("lamp");
        // The lamps hang 1 unit above the floor and 3 apart. The floor under one is about 3.2
        // units from its neighbour's lamp, inside the range of 4, and about 6.1 from the next but
        // one, outside it; a middle pool thus mixes the light of three lamps.
        o->transform().setPosition(Vec3(-6.0f + 3.0f * static_cast<float>(i), 1.0f, 7.0f));
        auto* l = o->addComponent<Light>();
        l->range = 4.0f;
        l->color = Vec3(1.0f, 0.9f, 0.7f);
    }
    device.renderer()->setFittedShading(false);
    const std::vector<unsigned char> reference = frame();
    device.renderer()->setFittedShading(true);
    Camera* cam = world->findByName("Main Camera")->getComponent<Camera>();
    // With 0, 1 or 2 lights worked out per pixel, at least three of the five lamps are left to the
    // vertices. Each pool must still come close to the reference, so a lamp that was dropped
    // instead of moved would show.
    for (int perPixel : {0, 1, 2}) {
        device.renderer()->setPixelLights(perPixel);
        const std::vector<unsigned char> px = frame();
        for (int i = 0; i < 5; ++i) {
            const Vec3 pool = cam->worldToScreenPoint(Vec3(-6.0f + 3.0f * static_cast<float>(i), 0.0f, 7.0f));
            const Rgb want = at(reference, static_cast<int>(pool.x), static_cast<int>(pool.y));
            const Rgb got = at(px, static_cast<int>(pool.x), static_cast<int>(pool.y));
            EXPECT_GT(want.r, 80) << "the pool under lamp " << i;
            expectNear(got, want, 12,
                       ("the pool under lamp " + std::to_string(i) + " with " + std::to_string(perPixel) +
                        " per pixel")
                           .c_str());
        }
    }
    device.renderer()->setPixelLights(GlRenderer::kDefaultPixelLights);
}

TEST_P(DevicePlatformDialectTest, ASpotLightsWhatItsConeTouchesWithinItsReach) {
    auto& rs = RenderSettings::current();
    rs.ambient = Vec3(0.1f);
    world->findByName("Sun")->getComponent<Light>()->intensity = 0.0f;
    GameObject* head = world->createObject("headlight");
    head->transform().setPosition(Vec3(0.0f, 0.0f, -2.0f));
    auto* spot = head->addComponent<Light>();
    spot->type = LightType::Spot;
    spot->range = 20.0f;
    spot->spotAngle = 30.0f;
    struct Case {
        const char* what;
        Vec3 size, at;
        Vec3 look;  // a point on the face towards the camera
        bool lit;
    };
    // The spot stands at z = -2 and reaches 20 units, to z = 18, so the last box, with its face at
    // z = 24, stays dark. Its cone opens 15 degrees to each side: at the second box's face, 7.5
    // units ahead, it is about 2 wide from the axis, short of the box's edge at x = 2.5.
    const Case cases[] = {
        {"a box on the axis", Vec3(1.0f), Vec3(0, 0, 6), Vec3(0, 0, 5.5f), true},
        {"a box beside the cone", Vec3(1.0f), Vec3(3.0f, 0, 6), Vec3(3.0f, 0, 5.5f), false},
        {"a wall mostly outside the cone, crossing the axis", Vec3(30.0f, 1.0f, 1.0f), Vec3(14.0f, 0, 8),
         Vec3(0, 0, 7.5f), true},
        {"a box in the cone but past the reach", Vec3(4.0f), Vec3(0, 0, 26), Vec3(0, 0, 24), false},
    };
    Camera* cam = world->findByName("Main Camera")->getComponent<Camera>();
    for (const Case& c : cases) {
        GameObject* o = solid(share(Mesh::box(c.size)), c.at, Vec4(1));
        const Vec3 seen = cam->worldToScreenPoint(c.look);
        const Rgb got = at(frame(), static_cast<int>(seen.x), static_cast<int>(seen.y));
        // Bare water has full blue, so a lower value proves that the sample hit the box. Without
        // the spot, ambient light gives a white box about 0.1 * 255 = 26, below the dark limit of
        // 40.
        EXPECT_LT(got.b, 200) << c.what << ": the box is in view";
        if (c.lit)
            EXPECT_GT(got.r, 60) << c.what;
        else
            EXPECT_LT(got.r, 40) << c.what;
        world->destroy(o);
        world->runFrame(0.016);
    }
}

TEST_F(DevicePlatformTest, ScreenshotWritesAPng) {
    solid(share(Mesh::sphere(1.0f)), Vec3(0, 0, 5), Vec4(1, 0.5f, 0, 1));
    // Drawing and presenting are called separately so that the screenshot falls between them;
    // after the buffers are swapped, the back buffer's contents are no longer dependable.
    device.render(*world);
    std::string path = ::testing::TempDir() + "/tideshift_shot.png";
    ASSERT_TRUE(device.screenshot(path));
    device.present();
    std::ifstream in(path, std::ios::binary);
    char sig[8] = {};
    in.read(sig, 8);
    // A PNG starts with one non-text byte followed by the letters P, N and G, hence the offset of
    // 1.
    EXPECT_EQ(std::string(sig + 1, 3), "PNG");
    EXPECT_FALSE(device.screenshot("/nonexistent-folder/x.png"));
    std::remove(path.c_str());
}

TEST_F(DevicePlatformTest, FrustumCullingSkipsWhatIsBehind) {
    solid(share(Mesh::box()), Vec3(0, 0, 6), Vec4(1));
    solid(share(Mesh::box()), Vec3(0, 0, -6), Vec4(1));
    frame();
    // The counts are exact, so the scene may hold no mesh other than these two boxes.
    EXPECT_EQ(device.renderer()->stats().meshesDrawn, 1);
    EXPECT_EQ(device.renderer()->stats().meshesCulled, 1);
}

// Without a depth buffer of its own the window takes the world as a finished picture, at full
// size too, and a software rasteriser scales it up by a cheaper path: what the window shows is
// what a window with depth shows. At full size the two differ by a step where the water's colour
// is worked out the other way up (the window's rows run downwards) and where a triangle's edge
// passes exactly through a pixel's centre; scaled up, by the cheaper filter's rounding.
TEST(DevicePlatformStartTest, AWindowWithoutDepthShowsTheWorldAsOneWithDepthDoes) {
    constexpr int kW = 640, kH = 360;
    struct Case {
        float scale;
        int mostSteps;              // per channel, anywhere
        std::size_t mostBeyondOne;  // pixels with a channel more than a step off
    };
    for (GlslDialect dialect : {GlslDialect::Desktop330, GlslDialect::Es300}) {
        for (Case c : {Case{1.0f, 8, 20}, Case{0.5f, 2, kW * kH}}) {
            SCOPED_TRACE(std::string(dialectName(dialect)) + " at scale " + std::to_string(c.scale));
            std::vector<unsigned char> pictures[2];
            for (bool depth : {true, false}) {
                DevicePlatform device;
                DeviceOptions o = test::quietWindow(kW, kH);
                o.hidden = true;
                o.gles = dialect == GlslDialect::Es300;
                o.windowDepth = depth;
                o.renderScale = c.scale;
                if (!device.init(o)) GTEST_SKIP() << "no display to open a window on";
                ASSERT_EQ(device.renderer()->windowHasDepth(), depth);
                World world;
                RenderSettings::reset();
                world.createObject("Main Camera")->addComponent<Camera>();
                world.findByName("Main Camera")->setTag("MainCamera");
                auto* sun = world.createObject("Sun")->addComponent<Light>();
                sun->type = LightType::Directional;
                buildEverySurface(world);
                device.render(world);  // readies the programs
                device.present();
                device.render(world);
                pictures[depth] =
                    device.renderer()->readPixels(device.drawableWidth(), device.drawableHeight());
                device.present();
            }
            RenderSettings::reset();
            Screen::setSize(1920, 1080);
            ASSERT_EQ(pictures[0].size(), pictures[1].size());
            int worst = 0;
            std::size_t beyondOne = 0;
            for (std::size_t i = 0; i < pictures[0].size(); i += 4) {
                int d = 0;
                for (std::size_t k = i; k < i + 3; ++k)
                    d = std::max(d, std::abs(pictures[0][k] - pictures[1][k]));
                worst = std::max(worst, d);
                beyondOne += d > 1;
            }
            EXPECT_LE(worst, c.mostSteps);
            EXPECT_LE(beyondOne, c.mostBeyondOne);
            // Not a blank picture: the balls and the lit seabed stand out of the water.
            std::vector<bool> reds(256);
            for (std::size_t i = 0; i < pictures[0].size(); i += 4) reds[pictures[0][i]] = true;
            EXPECT_GT(std::count(reds.begin(), reds.end(), true), 40);
        }
    }
}

// A UI on a full-window canvas of a 640x360 window, drawn with the cheaper sampling ([0]) and with
// the reference's, whole and trilinear ([1]); `fill` lays it out through `place(anchor, size)` and
// `frames` frames are drawn, the last one read. Nothing when there is no display.
using Place = std::function<GameObject*(Vec2 anchor, Vec2 size)>;
std::optional<std::array<std::vector<unsigned char>, 2>> drawnBothWays(
    const std::function<void(World&, GameObject* canvas, const Place&)>& fill, int frames) {
    std::array<std::vector<unsigned char>, 2> pictures;
    for (bool reference : {false, true}) {
        GlRenderer::setReferenceSampling(reference);
        DevicePlatform device;
        DeviceOptions o = test::quietWindow(640, 360);
        o.hidden = true;
        if (!device.init(o)) {
            GlRenderer::setReferenceSampling(false);
            return std::nullopt;
        }
        World world;
        world.createObject("Main Camera")->addComponent<Camera>()->backgroundColor =
            Vec4(0.1f, 0.2f, 0.3f, 1);
        GameObject* canvas = world.createObject("Canvas");
        canvas->addComponent<Canvas>();
        auto* full = canvas->addComponent<UiRect>();
        full->anchorMin = Vec2(0);
        full->anchorMax = Vec2(1);
        full->size = Vec2(0);
        fill(world, canvas, [&](Vec2 anchor, Vec2 size) {
            GameObject* g = world.createObject("ui", canvas);
            auto* r = g->addComponent<UiRect>();
            r->anchorMin = r->anchorMax = anchor;
            r->size = size;
            return g;
        });
        for (int frame = 0; frame < frames; ++frame) {
            device.render(world);
            if (frame == frames - 1)
                pictures[reference] =
                    device.renderer()->readPixels(device.drawableWidth(), device.drawableHeight());
            device.present();
            world.runFrame(0.016);
        }
    }
    GlRenderer::setReferenceSampling(false);
    return pictures;
}

// The first frame samples the one-colour white nearest and the atlases' one level without mip
// filtering: menus drawn so look exactly as they do sampled trilinear.
TEST(DevicePlatformStartTest, TheFirstFrameLooksTheSameWithTheCheaperSampling) {
    const auto pictures = drawnBothWays(
        [](World&, GameObject*, const Place& place) {
            auto* panel = place(Vec2(0.5f), Vec2(1400, 700))->addComponent<Image>();
            panel->color = Vec4(0.05f, 0.15f, 0.2f, 0.85f);
            panel->cornerRadius = 40.0f;
            // Body text small enough that its atlas is read well below its own size, and a title.
            for (auto [anchor, size, face] : {std::tuple{Vec2(0.5f, 0.4f), 28.0f, FontFace::Body},
                                              std::tuple{Vec2(0.5f, 0.7f), 90.0f, FontFace::Title}}) {
                auto* text = place(anchor, Vec2(1400, 150))->addComponent<Text>();
                text->text = "Before you dive in, 12,500 coins";
                text->fontSize = size;
                text->face = face;
            }
        },
        1);
    if (!pictures) GTEST_SKIP() << "no display to open a window on";
    const auto& cheaper = (*pictures)[0];
    const auto& reference = (*pictures)[1];
    ASSERT_EQ(cheaper.size(), reference.size());
    EXPECT_TRUE(cheaper == reference);
    // Drawn: the text's edges give many shades of red, not just the water's and the panel's.
    std::vector<bool> reds(256);
    for (std::size_t i = 0; i < cheaper.size(); i += 4) reds[cheaper[i]] = true;
    EXPECT_GT(std::count(reds.begin(), reds.end(), true), 40);
}

// Pictures drawn the cheaper way (a magnified one read from its first level alone, a round one's
// middle left out or filled plainly) look as they do drawn whole and sampled trilinear: a hurt
// player's full-screen vignette and circles of several sizes over panels. (No text: the atlases'
// smaller levels arrive when the worker has made them.) Only where a
// picture's triangles now meet inside it may a texture coordinate round the other way, by a
// level at most.
TEST(DevicePlatformStartTest, PicturesLookTheSameDrawnTheCheaperWay) {
    const auto pictures = drawnBothWays(
        [](World& world, GameObject* canvas, const Place& place) {
            auto* panel = place(Vec2(0.3f, 0.5f), Vec2(900, 600))->addComponent<Image>();
            panel->color = Vec4(0.9f, 0.7f, 0.2f, 0.85f);
            panel->cornerRadius = 40.0f;
            auto* band = place(Vec2(0.6f, 0.5f), Vec2(1800, 200))->addComponent<Image>();
            band->color = Vec4(0.1f, 0.8f, 0.4f, 0.7f);
            band->cornerRadius = 30.0f;
            for (auto [anchor, size, alpha] :
                 {std::tuple{Vec2(0.2f, 0.3f), 420.0f, 0.3f}, std::tuple{Vec2(0.25f, 0.35f), 190.0f, 0.75f},
                  std::tuple{Vec2(0.6f, 0.4f), 96.0f, 0.5f}, std::tuple{Vec2(0.8f, 0.7f), 700.0f, 0.6f}}) {
                auto* circle = place(anchor, Vec2(size))->addComponent<Image>();
                circle->texture = "circle";
                circle->color = Vec4(1, 1, 1, alpha);
            }
            auto* vignette = world.createObject("DamageFlash", canvas);
            auto* edge = vignette->addComponent<UiRect>();
            edge->anchorMin = Vec2(0);
            edge->anchorMax = Vec2(1);
            edge->size = Vec2(0);
            auto* flash = vignette->addComponent<Image>();
            flash->texture = "vignette";
            flash->color = Vec4(1.0f, 0.3f, 0.3f, 0.5f);
        },
        3);  // the pictures are made and uploaded after the first frame: the second draws them
    if (!pictures) GTEST_SKIP() << "no display to open a window on";
    const auto& cheaper = (*pictures)[0];
    const auto& reference = (*pictures)[1];
    ASSERT_EQ(cheaper.size(), reference.size());
    std::size_t differing = 0;
    int most = 0;
    for (std::size_t i = 0; i < cheaper.size(); ++i) {
        const int d = std::abs(static_cast<int>(cheaper[i]) - static_cast<int>(reference[i]));
        differing += d != 0 ? 1 : 0;
        most = std::max(most, d);
    }
    EXPECT_LE(most, 1);
    EXPECT_LE(differing, cheaper.size() / 2000);
    // Drawn: the vignette reddens the corners and leaves the middle; the circles whiten theirs.
    const int w = 640;
    auto red = [&](int x, int y) { return cheaper[(static_cast<std::size_t>(y) * w + x) * 4]; };
    EXPECT_GT(red(2, 2), 100);
    EXPECT_LT(red(320, 20), red(2, 2));
}

}  // namespace
}  // namespace ts

namespace ts {
namespace {

TEST_F(DevicePlatformTest, KeysArriveByPositionWhateverTheLayoutPrints) {
    auto key = [](Uint32 type, SDL_Scancode sc, SDL_Keycode printed) {
        SDL_Event e{};
        e.type = type;
        e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.key.keysym.scancode = sc;
        e.key.keysym.sym = printed;
        // SDL_PushEvent() returns 1 only when the event was queued, not when it was filtered out
        // or failed. The assertion leaves this lambda alone; the test itself goes on.
        ASSERT_EQ(SDL_PushEvent(&e), 1);
    };
    struct Case {
        const char* layout;
        SDL_Scancode place;
        SDL_Keycode printed;
        Key expected;
    } cases[] = {
        {"AZERTY: the key above S prints Z", SDL_SCANCODE_W, SDLK_z, Key::W},
        {"AZERTY: left of S prints Q", SDL_SCANCODE_A, SDLK_q, Key::A},
        {"QWERTZ: left of X prints Y", SDL_SCANCODE_Z, SDLK_y, Key::Z},
        {"QWERTZ: between T and U prints Z", SDL_SCANCODE_Y, SDLK_z, Key::Y},
    };
    // Other tests' windows on the same display may take the focus, which lets go of every key.
    auto focusLost = [&] {
        // Taking the events also empties the list, so each call reports only what came in since
        // the one before.
        auto events = device.takeAppEvents();
        return std::count(events.begin(), events.end(), AppEvent::FocusLost) > 0;
    };
    for (const auto& c : cases) {
        // A press wiped out by lost focus is sent again, up to five times. If focus is lost every
        // time, the expectation after the loop decides.
        for (int attempt = 0; attempt < 5; ++attempt) {
            key(SDL_KEYDOWN, c.place, c.printed);
            device.pumpEvents();
            if (!focusLost()) break;
        }
        EXPECT_TRUE(Input::getKey(c.expected)) << c.layout;
        // The printed letter is looked up in the layout of the machine running the test. On a US
        // layout, Z leads to Key::Z, which is not the expected Key::W and must be up; on a real
        // AZERTY layout it leads to W itself and must be down. The comparison covers both.
        EXPECT_EQ(Input::getKey(keyFromScancode(SDL_GetScancodeFromKey(c.printed))),
                  keyFromScancode(SDL_GetScancodeFromKey(c.printed)) == c.expected)
            << c.layout << ": the printed letter's own key stays up";
        // Each case lets go of its key, since a key left down would disturb a later case that
        // expects it up.
        key(SDL_KEYUP, c.place, c.printed);
        device.pumpEvents();
        EXPECT_FALSE(Input::getKey(c.expected)) << c.layout;
    }
}

TEST_F(DevicePlatformTest, TheWindowKeepsF11AndF12AndTellsOfLifeEvents) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.scancode = SDL_SCANCODE_F12;
    SDL_PushEvent(&e);
    // The same event can be reused because SDL_PushEvent() copies it into the queue.
    e.type = SDL_APP_LOWMEMORY;
    SDL_PushEvent(&e);
    device.pumpEvents();
    EXPECT_FALSE(Input::getKey(Key::F12));
    EXPECT_TRUE(device.takeScreenshotRequest());
    EXPECT_FALSE(device.takeScreenshotRequest()) << "one picture per press";
    auto events = device.takeAppEvents();  // the window may add its focus events
    EXPECT_EQ(std::count(events.begin(), events.end(), AppEvent::LowMemory), 1);
    events = device.takeAppEvents();
    EXPECT_EQ(std::count(events.begin(), events.end(), AppEvent::LowMemory), 0) << "taken once";
}

// Window events name their window: only this one's hide or show it (a second window closing in the
// same process once left the game asleep for a tenth of a second before each frame).
TEST_F(DevicePlatformTest, OnlyItsOwnWindowsEventsMinimiseIt) {
    const Uint32 own = SDL_GetWindowID(SDL_GL_GetCurrentWindow());
    ASSERT_NE(own, 0u);
    auto send = [](Uint32 window, SDL_WindowEventID event) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.windowID = window;
        e.window.event = static_cast<Uint8>(event);
        ASSERT_EQ(SDL_PushEvent(&e), 1);
    };
    const struct {
        const char* what;
        Uint32 window;
        SDL_WindowEventID event;
        bool minimised;
    } steps[] = {
        {"another window hidden", own + 1000, SDL_WINDOWEVENT_HIDDEN, false},
        {"another window minimised", own + 1000, SDL_WINDOWEVENT_MINIMIZED, false},
        {"this window minimised", own, SDL_WINDOWEVENT_MINIMIZED, true},
        {"another window restored", own + 1000, SDL_WINDOWEVENT_RESTORED, true},
        {"this window restored", own, SDL_WINDOWEVENT_RESTORED, false},
    };
    for (const auto& s : steps) {
        send(s.window, s.event);
        device.pumpEvents();
        EXPECT_EQ(device.minimised(), s.minimised) << s.what;
    }
}

// The driver's own render scale waits for the second frame; one asked for holds from the first.
TEST(DevicePlatformStartTest, TheFirstFrameIsDrawnAtFullSizeUnlessAScaleIsAskedFor) {
    for (std::optional<float> asked : {std::optional<float>{}, std::optional<float>{0.5f}}) {
        SCOPED_TRACE(asked ? "asked for 0.5" : "the driver's");
        DevicePlatform device;
        DeviceOptions o = test::quietWindow(320, 180);
        o.hidden = true;
        o.renderScale = asked;
        if (!device.init(o)) GTEST_SKIP() << "no display to open a window on";
        const float driver = device.renderer()->defaultRenderScale();
        World world;
        world.createObject("Main Camera")->addComponent<Camera>();
        device.render(world);
        EXPECT_FLOAT_EQ(device.renderer()->renderScale(), asked ? *asked : 1.0f);
        device.present();
        EXPECT_FLOAT_EQ(device.renderer()->renderScale(), asked ? *asked : driver);
    }
}

// Start-up is timed to the line the first presentation writes: once, at the swap itself, so the
// work that waits for the first frame is not counted in it.
TEST(DevicePlatformStartTest, TheFirstPresentationIsLoggedOnceAtTheSwap) {
    DevicePlatform device;
    DeviceOptions o = test::quietWindow(320, 180);
    o.hidden = true;
    if (!device.init(o)) GTEST_SKIP() << "no display to open a window on";
    const std::string line = "window: first frame presented";
    World world;
    world.createObject("Main Camera")->addComponent<Camera>();
    const std::uint64_t start = Log::lastSeq();
    device.render(world);
    EXPECT_FALSE(Log::containsSince(line, start)) << "written before the frame was presented";
    device.present();
    EXPECT_TRUE(Log::containsSince(line, start));
    const std::uint64_t afterFirst = Log::lastSeq();
    device.render(world);
    device.present();
    EXPECT_FALSE(Log::containsSince(line, afterFirst)) << "written again";
}

}  // namespace
}  // namespace ts
