#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <glm/gtc/constants.hpp>
#include <string>
#include <utility>
#include <vector>

#include "platform/render/ProceduralTextures.h"
#include "platform/render/Screen.h"
#include "platform/ui/Font.h"
#include "platform/ui/UiDrawList.h"
#include "platform/ui/UiFixture.h"

namespace ts {
namespace {

// Area covered by a batch's triangles.
float coveredArea(const UiDrawList& list) {
    float sum = 0.0f;
    for (const auto& b : list.batches())
        for (std::size_t i = 0; i + 2 < b.vertices.size(); i += 3) {
            Vec2 a = b.vertices[i].position, c = b.vertices[i + 1].position, d = b.vertices[i + 2].position;
            // Half the cross product of two edges is the triangle's area; the absolute value makes
            // the winding irrelevant. Overlapping triangles would be counted twice.
            sum += std::abs((c.x - a.x) * (d.y - a.y) - (d.x - a.x) * (c.y - a.y)) * 0.5f;
        }
    return sum;
}

TEST(UiDrawListTest, FillMethodsCoverTheFilledShareOfTheRect) {
    struct Case {
        FillMethod method;
        int origin;
        float fill;
    };
    const Case cases[] = {{FillMethod::Horizontal, 0, 0.5f},  {FillMethod::Horizontal, 1, 0.25f},
                          {FillMethod::Vertical, 0, 0.75f},   {FillMethod::Radial360, 0, 0.5f},
                          {FillMethod::Radial360, 2, 0.125f}, {FillMethod::Radial360, 1, 1.0f},
                          {FillMethod::Horizontal, 0, 0.0f},  {FillMethod::Radial360, 3, 0.0f}};
    for (const Case& c : cases) {
        // Rebuilt for each case so that the measured area belongs to a single bar.
        test::UiScene scene;
        auto* img = scene.element("Bar", Vec2(500, 500), Vec2(400, 200))->addComponent<Image>();
        img->fillMethod = c.method;
        img->fillOrigin = c.origin;
        img->setFillAmount(c.fill);
        UiDrawList list = UiDrawList::build(nullptr);
        // The share is of area, for radial fills too. An eighth from the top of this 400 x 200 bar
        // is a triangle reaching the corner, 200 by 100, with area 10000 = 80000 / 8. True angles
        // on the stretched shape would give 5000 instead.
        EXPECT_NEAR(coveredArea(list), 400.0f * 200.0f * c.fill, 400.0f * 200.0f * 0.01f)
            << static_cast<int>(c.method) << " origin " << c.origin << " fill " << c.fill;
    }
}

TEST(UiDrawListTest, HorizontalFillKeepsItsOriginSide) {
    test::UiScene scene;
    auto* img = scene.element("Bar", Vec2(500, 500), Vec2(400, 200))->addComponent<Image>();
    img->fillMethod = FillMethod::Horizontal;
    img->setFillAmount(0.5f);
    img->fillOrigin = 1;  // from the right
    UiDrawList list = UiDrawList::build(nullptr);
    ASSERT_EQ(list.batches().size(), 1u);
    // The bar spans x 300 to 700, so its right half starts at 500.
    for (const auto& v : list.batches()[0].vertices) EXPECT_GE(v.position.x, 500.0f - 1e-3f);
}

TEST(UiDrawListTest, RadialFillStartsAtItsOriginAndTurnsClockwise) {
    test::UiScene scene;
    auto* img = scene.element("Ring", Vec2(500, 500), Vec2(200, 200))->addComponent<Image>();
    img->fillMethod = FillMethod::Radial360;
    img->fillOrigin = 2;  // top
    img->setFillAmount(0.25f);
    UiDrawList list = UiDrawList::build(nullptr);
    // Clockwise from the top a quarter turn covers the upper-right quadrant only.
    for (const auto& v : list.batches()[0].vertices) {
        EXPECT_GE(v.position.x, 500.0f - 1e-3f);
        EXPECT_GE(v.position.y, 500.0f - 1e-3f);
    }
    // Turning the other way from the same origin must land the quarter on the left of the centre.
    img->fillClockwise = false;
    list = UiDrawList::build(nullptr);
    for (const auto& v : list.batches()[0].vertices) EXPECT_LE(v.position.x, 500.0f + 1e-3f);
}

TEST(UiDrawListTest, FadesButtonLooksAndHiddenElementsShowInTheColours) {
    test::UiScene scene;
    Button* b = scene.button("Play", Vec2(300, 300));
    auto* img = b->gameObject().getComponent<Image>();
    img->color = Vec4(1, 1, 1, 0.8f);
    b->pressedColor = Vec4(0.5f, 0.5f, 0.5f, 1.0f);
    auto firstColour = [] {
        UiDrawList l = UiDrawList::build(nullptr);
        // An empty list yields -1 in each channel, a value no drawn colour has, so "nothing drawn"
        // can be compared like a colour.
        return l.batches().empty() ? Vec4(-1) : l.batches()[0].vertices[0].color;
    };
    EXPECT_EQ(firstColour(), Vec4(1, 1, 1, 0.8f));
    b->pointerDown();
    // The button's colour multiplies the image's, alpha included: 0.8 * 1.0 stays 0.8.
    EXPECT_EQ(firstColour(), Vec4(0.5f, 0.5f, 0.5f, 0.8f));
    b->pointerUp(false);
    // A duration of zero takes effect at once, with no frame in between: 0.8 * 0.5 = 0.4.
    img->crossFadeAlpha(0.5f, 0.0f, false);
    EXPECT_NEAR(firstColour().a, 0.4f, 1e-5f);
    // The fade of 0.5 still applies, so the product is 150 before it is limited to 1.
    img->color.a = 300.0f;  // a fade panel counting past 1 draws opaque
    EXPECT_EQ(firstColour().a, 1.0f);
    b->gameObject().setActive(false);
    EXPECT_EQ(firstColour(), Vec4(-1));
}

TEST(UiDrawListTest, JoystickKnobFollowsItsValue) {
    test::UiScene scene;
    Joystick* j = scene.joystick("Joystick1", Vec2(400, 400));
    j->setValue(Vec2(1, 0));
    UiDrawList list = UiDrawList::build(nullptr);
    // Base and knob, each a circle picture around its plain middle; the knob drawn last.
    std::vector<const UiBatch*> circles;
    for (const auto& b : list.batches())
        if (b.texture == UiDrawList::kCircleTexture) circles.push_back(&b);
    ASSERT_EQ(circles.size(), 2u);
    Vec2 lo(1e9f), hi(-1e9f);
    for (const auto& v : circles[1]->vertices) {
        lo = glm::min(lo, v.position);
        hi = glm::max(hi, v.position);
    }
    Vec2 knobCentre = (lo + hi) * 0.5f;
    EXPECT_NEAR(knobCentre.x, 500.0f, 1e-3f);
    EXPECT_NEAR(knobCentre.y, 400.0f, 1e-3f);
}

// A picture covers its rectangle with the texture coordinates of the whole quad; only a round
// picture's middle, alike all over well beyond a filtered sample's reach, is left out (clear) or
// drawn in plain colour (opaque white), and only where the picture shows big enough for that.
TEST(UiDrawListTest, PicturesLeaveOutOrFillPlainlyOnlyTheirAlikeMiddle) {
    struct Case {
        const char* texture;
        Vec2 size;
        float pixelScale;
        enum { Whole, LeftOut, Plain } middle;
    };
    const Case cases[] = {
        {"vignette", Vec2(1920, 1080), 2.0f / 3.0f, Case::LeftOut},
        {"vignette", Vec2(1920, 1080), 2.0f, Case::LeftOut},
        {"vignette", Vec2(16, 16), 0.5f, Case::Whole},
        {"circle", Vec2(320, 320), 2.0f / 3.0f, Case::Plain},
        {"circle", Vec2(144, 144), 2.0f / 3.0f, Case::Plain},
        {"circle", Vec2(300, 150), 1.0f, Case::Plain},
        {"circle", Vec2(20, 20), 0.5f, Case::Whole},
        {"noise", Vec2(400, 400), 1.0f, Case::Whole},
        {"white", Vec2(400, 400), 1.0f, Case::Whole},
        {"", Vec2(400, 400), 1.0f, Case::Whole},
    };
    const Vec4 colour(1.0f, 0.3f, 0.3f, 0.4f);
    for (bool whole : {false, true}) {
        UiDrawList::setWholePictures(whole);
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.texture) + " " + std::to_string(c.size.x) + "x" +
                         std::to_string(c.size.y) + " at " + std::to_string(c.pixelScale) +
                         (whole ? ", whole" : ""));
            const Vec2 min(10.0f, 20.0f), max = min + c.size;
            UiDrawList list;
            list.setPixelScale(c.pixelScale);
            list.addPicture(min, max, colour, c.texture);
            float pictureArea = 0.0f, plainArea = 0.0f;
            for (const auto& b : list.batches()) {
                ASSERT_TRUE(b.texture == c.texture || b.texture.empty());
                for (const auto& v : b.vertices) {
                    EXPECT_EQ(v.color, colour);
                    const Vec2 uv = (v.position - min) / (max - min);
                    EXPECT_NEAR(v.uv.x, uv.x, 1e-5f);
                    EXPECT_NEAR(v.uv.y, uv.y, 1e-5f);
                    EXPECT_GE(uv.x, -1e-6f);
                    EXPECT_LE(uv.x, 1.0f + 1e-6f);
                    EXPECT_GE(uv.y, -1e-6f);
                    EXPECT_LE(uv.y, 1.0f + 1e-6f);
                }
                float area = 0.0f;
                for (std::size_t i = 0; i + 2 < b.vertices.size(); i += 3) {
                    const Vec2 p = b.vertices[i].position, q = b.vertices[i + 1].position,
                               r = b.vertices[i + 2].position;
                    area += std::abs((q.x - p.x) * (r.y - p.y) - (r.x - p.x) * (q.y - p.y)) * 0.5f;
                }
                (b.texture.empty() && !std::string(c.texture).empty() ? plainArea : pictureArea) += area;
            }
            const float rect = c.size.x * c.size.y;
            const auto middle = ProceduralTextures::middle(c.texture);
            // The middle stays inside the alike circle by at least a sample's reach at the first
            // level (2.5 texels and one more).
            const float inside = middle.radius - 3.5f / static_cast<float>(ProceduralTextures::kPictureSize);
            const float circle = glm::pi<float>() * inside * inside * rect;
            const auto expected = whole ? Case::Whole : c.middle;
            switch (expected) {
                case Case::Whole:
                    ASSERT_EQ(list.batches().size(), 1u);
                    EXPECT_EQ(list.batches()[0].vertices.size(), 6u);
                    EXPECT_NEAR(pictureArea, rect, rect * 1e-5f);
                    break;
                case Case::LeftOut:
                    EXPECT_EQ(plainArea, 0.0f);
                    EXPECT_LT(pictureArea, rect - circle * 0.5f);  // much left out
                    EXPECT_GT(pictureArea, rect - circle);         // but no more than the circle
                    break;
                case Case::Plain:
                    EXPECT_GT(plainArea, circle * 0.5f);
                    EXPECT_LT(plainArea, circle);
                    EXPECT_LT(plainArea + pictureArea, rect * 0.9f);  // the clear corners left out
                    break;
            }
            // Sampled over the rectangle: no point drawn twice; every point the picture may show
            // (out to where it is clear, and a sample's reach more) drawn, and plainly only well
            // inside the alike middle.
            const float reach = 3.5f / static_cast<float>(ProceduralTextures::kPictureSize);
            int missing = 0, twice = 0, plainOutside = 0;
            for (int y = 0; y < 64; ++y) {
                for (int x = 0; x < 64; ++x) {
                    const Vec2 uv((static_cast<float>(x) + 0.5f) / 64.0f,
                                  (static_cast<float>(y) + 0.5f) / 64.0f);
                    int covering = 0, inside = 0, plainly = 0;
                    for (const auto& b : list.batches())
                        for (std::size_t i = 0; i + 2 < b.vertices.size(); i += 3) {
                            const Vec2 p = b.vertices[i].uv, q = b.vertices[i + 1].uv,
                                       r = b.vertices[i + 2].uv;
                            const float d = (q.x - p.x) * (r.y - p.y) - (r.x - p.x) * (q.y - p.y);
                            if (d == 0.0f) continue;
                            const float l1 = ((q.x - uv.x) * (r.y - uv.y) - (r.x - uv.x) * (q.y - uv.y)) / d;
                            const float l2 = ((r.x - uv.x) * (p.y - uv.y) - (p.x - uv.x) * (r.y - uv.y)) / d;
                            const float l3 = 1.0f - l1 - l2;
                            if (std::min({l1, l2, l3}) < -1e-6f) continue;
                            ++covering;
                            inside += std::min({l1, l2, l3}) > 1e-4f ? 1 : 0;
                            plainly += b.texture.empty() && !std::string(c.texture).empty() ? 1 : 0;
                        }
                    const float from = glm::length(uv - Vec2(0.5f));
                    const bool shows = from < middle.shown + reach && !(middle.clear && from < middle.radius);
                    missing += shows && covering == 0 ? 1 : 0;
                    twice += inside > 1 ? 1 : 0;
                    plainOutside += plainly > 0 && from >= middle.radius - reach ? 1 : 0;
                }
            }
            EXPECT_EQ(missing, 0);
            EXPECT_EQ(twice, 0);
            EXPECT_EQ(plainOutside, 0);
        }
    }
    UiDrawList::setWholePictures(false);
}

// Round shapes as the HUD and menus draw them, smallest first.
struct RoundCase {
    const char* name;
    Vec2 size;
    float radius;
};
const RoundCase kRoundCases[] = {
    {"minimap dot", Vec2(14.0f), 7.0f},         {"player dot", Vec2(18.0f), 9.0f},
    {"health bar", Vec2(400.0f, 28.0f), 10.0f}, {"button", Vec2(300.0f, 100.0f), 33.0f},
    {"panel", Vec2(900.0f, 600.0f), 36.0f},     {"minimap disc", Vec2(300.0f), 150.0f}};
// What one rounded rectangle cost before the corners followed their size: 8 chords a corner,
// a 108-vertex fan and a 216-vertex soft edge.
constexpr std::size_t kEightChordFace = 108, kEightChordFeather = 216;

// Opaque and fully transparent vertices of a list: the shape's edge and its soft edge's rim.
std::vector<Vec2> positionsWithAlpha(const UiDrawList& list, float alpha) {
    std::vector<Vec2> out;
    for (const auto& b : list.batches())
        for (const auto& v : b.vertices)
            if (v.color.a == alpha) out.push_back(v.position);
    return out;
}

// The widest angle between neighbouring points around `centre`.
float widestGap(std::vector<Vec2> pts, Vec2 centre) {
    std::vector<float> angles;
    for (Vec2 p : pts) angles.push_back(std::atan2(p.y - centre.y, p.x - centre.x));
    std::sort(angles.begin(), angles.end());
    float widest = angles.front() + glm::two_pi<float>() - angles.back();
    for (std::size_t i = 1; i < angles.size(); ++i) widest = std::max(widest, angles[i] - angles[i - 1]);
    return widest;
}

// How far, in pixels, chords may sag inside a curve of radius r canvas units: the draw list's
// tolerance, or what 8 chords a corner give where even they sag more (the large curves).
float allowedSag(float r, float pixelScale) {
    return std::max(UiDrawList::kCurveTolerancePixels,
                    r * pixelScale * (1.0f - std::cos(glm::pi<float>() / 32.0f)));
}

std::size_t degenerateTriangles(const UiDrawList& list) {
    std::size_t n = 0;
    for (const auto& b : list.batches())
        for (std::size_t i = 0; i + 2 < b.vertices.size(); i += 3) {
            Vec2 a = b.vertices[i].position, c = b.vertices[i + 1].position, d = b.vertices[i + 2].position;
            if (std::abs((c.x - a.x) * (d.y - a.y) - (d.x - a.x) * (c.y - a.y)) < 1e-6f) ++n;
        }
    return n;
}

TEST(UiDrawListTest, CornersTakeFewerChordsTheSmallerTheyShow) {
    for (float pixelScale : {0.5f, 2.0f / 3.0f, 1.0f, 2.0f}) {
        int previous = 1;
        for (const RoundCase& c : kRoundCases) {
            UiDrawList face, soft;
            face.setPixelScale(pixelScale);
            soft.setPixelScale(pixelScale);
            face.addRoundedRect(Vec2(100.0f), Vec2(100.0f) + c.size, c.radius, Vec4(1.0f), "", 0.0f);
            soft.addRoundedRect(Vec2(100.0f), Vec2(100.0f) + c.size, c.radius, Vec4(1.0f), "");
            SCOPED_TRACE(std::string(c.name) + " at " + std::to_string(pixelScale) + " pixels a unit");
            EXPECT_LE(face.vertexCount(), kEightChordFace);
            EXPECT_LE(soft.vertexCount() - face.vertexCount(), kEightChordFeather);
            const int segments = soft.segmentsFor(c.radius + 1.5f);
            EXPECT_GE(segments, previous);  // never more chords for a smaller curve
            previous = segments;
            EXPECT_EQ(degenerateTriangles(soft), 0u);
            // The chords cover the shape's area, short of it by no more than the tolerance along the
            // curved part of the outline.
            const float r = c.radius, curve = glm::two_pi<float>() * r;
            const float area = c.size.x * c.size.y - (4.0f - glm::pi<float>()) * r * r;
            EXPECT_LE(coveredArea(face), area + 1e-2f * area);
            EXPECT_GE(coveredArea(face),
                      area - curve * allowedSag(r, pixelScale) / pixelScale - 1e-3f * area);
        }
    }
    // The same dot, drawn bigger on a bigger screen, is cut more finely; a large curve keeps all 8.
    UiDrawList small, big;
    small.setPixelScale(2.0f / 3.0f);
    big.setPixelScale(2.0f);
    EXPECT_LT(small.segmentsFor(7.0f), big.segmentsFor(7.0f));
    EXPECT_EQ(big.segmentsFor(150.0f), 8);
    EXPECT_EQ(small.segmentsFor(0.0f), 1);
}

TEST(UiDrawListTest, RoundOutlinesStayWithinAFractionOfAPixelOfTheCircle) {
    for (float pixelScale : {2.0f / 3.0f, 1.0f, 2.0f})
        for (float radius : {3.0f, 7.0f, 9.0f, 20.0f, 60.0f}) {
            UiDrawList list;
            list.setPixelScale(pixelScale);
            const Vec2 centre(400.0f, 300.0f);
            const float feather = 1.5f;
            list.addRoundedRect(centre - Vec2(radius), centre + Vec2(radius), radius, Vec4(1.0f), "",
                                feather);
            SCOPED_TRACE("radius " + std::to_string(radius) + " at " + std::to_string(pixelScale));
            for (auto [alpha, r] : {std::pair{1.0f, radius}, std::pair{0.0f, radius + feather}}) {
                std::vector<Vec2> ring = positionsWithAlpha(list, alpha);
                std::erase(ring, centre);  // the face's fan meets there
                ASSERT_GE(ring.size(), 4u);
                for (Vec2 p : ring) EXPECT_NEAR(glm::length(p - centre), r, 1e-3f);
                // A chord spanning the widest gap sags r (1 - cos(gap / 2)) inside the circle.
                const float sag = r * (1.0f - std::cos(widestGap(ring, centre) * 0.5f));
                EXPECT_LE(sag * pixelScale, allowedSag(r, pixelScale) + 1e-4f);
            }
        }
}

// A rounded face is drawn in one colour, so however it is cut into triangles it must cover its
// outline exactly once: no point twice (that would blend twice), none inside left out, none
// outside drawn. Shapes as the HUD has them, from a minimap dot to a wide panel and a pill.
TEST(UiDrawListTest, ARoundedFaceCoversItsShapeOnce) {
    struct Case {
        const char* what;
        Vec2 size;
        float radius, pixelScale;
    };
    const Case cases[] = {
        {"minimap dot", Vec2(14, 14), 7.0f, 2.0f / 3.0f},
        {"button", Vec2(140, 140), 30.0f, 2.0f / 3.0f},
        {"fire button", Vec2(230, 230), 40.0f, 2.0f},
        {"wide panel", Vec2(1400, 700), 40.0f, 1.0f},
        {"health bar pill", Vec2(520, 36), 18.0f, 2.0f / 3.0f},
        {"tall pill", Vec2(30, 300), 15.0f, 1.0f},
        {"minimap disc", Vec2(300, 300), 150.0f, 2.0f / 3.0f},
        {"label", Vec2(170, 56), 28.0f, 0.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Vec2 min(100.0f, 50.0f), max = min + c.size;
        UiDrawList list;
        list.setPixelScale(c.pixelScale);
        list.addRoundedRect(min, max, c.radius, Vec4(1.0f), "", 0.0f);
        ASSERT_EQ(list.batches().size(), 1u);
        const auto& v = list.batches()[0].vertices;
        // Inside the true shape by more than a chord's sag must be drawn; outside it, never.
        const float sag =
            std::max(UiDrawList::kCurveTolerancePixels / c.pixelScale, c.radius * 0.005f) + 1e-3f;
        auto beyond = [&](Vec2 p) {  // how far p lies outside the true rounded rectangle
            const Vec2 q = glm::clamp(p, min + Vec2(c.radius), max - Vec2(c.radius));
            return glm::length(p - q) - c.radius;
        };
        int twice = 0, missing = 0, outside = 0;
        const int steps = 97;
        for (int y = 0; y < steps; ++y) {
            for (int x = 0; x < steps; ++x) {
                const Vec2 p = min + c.size * Vec2((static_cast<float>(x) + 0.5f) / steps,
                                                   (static_cast<float>(y) + 0.5f) / steps);
                int covering = 0, inside = 0;
                for (std::size_t i = 0; i + 2 < v.size(); i += 3) {
                    const Vec2 a = v[i].position, b = v[i + 1].position, d = v[i + 2].position;
                    const float area = (b.x - a.x) * (d.y - a.y) - (d.x - a.x) * (b.y - a.y);
                    const float l1 = ((b.x - p.x) * (d.y - p.y) - (d.x - p.x) * (b.y - p.y)) / area;
                    const float l2 = ((d.x - p.x) * (a.y - p.y) - (a.x - p.x) * (d.y - p.y)) / area;
                    const float least = std::min({l1, l2, 1.0f - l1 - l2});
                    covering += least >= -1e-5f ? 1 : 0;
                    inside += least > 1e-4f ? 1 : 0;
                }
                twice += inside > 1 ? 1 : 0;
                missing += covering == 0 && beyond(p) < -sag ? 1 : 0;
                outside += inside > 0 && beyond(p) > 1e-3f ? 1 : 0;
            }
        }
        EXPECT_EQ(twice, 0);
        EXPECT_EQ(missing, 0);
        EXPECT_EQ(outside, 0);
    }
}

TEST(UiDrawListTest, SquareCornersAreTwoTrianglesAndTheirSoftEdgeStaysStitched) {
    UiDrawList plain, soft, frame;
    const Vec2 lo(100.0f, 100.0f), hi(500.0f, 300.0f);
    plain.addRoundedRect(lo, hi, 0.0f, Vec4(1.0f), "", 0.0f);
    EXPECT_EQ(plain.vertexCount(), 6u);
    EXPECT_FLOAT_EQ(coveredArea(plain), 400.0f * 200.0f);

    const float f = 1.5f;
    soft.addRoundedRect(lo, hi, 0.0f, Vec4(1.0f), "", f);
    EXPECT_LT(soft.vertexCount(), kEightChordFace + kEightChordFeather);
    EXPECT_EQ(degenerateTriangles(soft), 0u);
    // The soft edge is a band f wide with quarter-circle corners, no gap and no overlap.
    const float band = 2.0f * (400.0f + 200.0f) * f + glm::pi<float>() * f * f;
    EXPECT_NEAR(coveredArea(soft) - coveredArea(plain), band, 0.05f * glm::pi<float>() * f * f);

    // A frame thicker than its corners' radius has square inner corners, still joined to the rim.
    const float radius = 4.0f, width = 10.0f;
    frame.addRoundedFrame(lo, hi, radius, width, Vec4(1.0f), 0.0f);
    EXPECT_EQ(degenerateTriangles(frame), 0u);
    const float outer = 400.0f * 200.0f - (4.0f - glm::pi<float>()) * radius * radius;
    const float inner = 380.0f * 180.0f;
    EXPECT_LE(coveredArea(frame), outer - inner + 0.5f);
    EXPECT_GE(coveredArea(frame),
              outer - inner - glm::two_pi<float>() * radius * allowedSag(radius, 1.0f) - 0.5f);
}

TEST(UiDrawListTest, TheBuiltListCutsCurvesForTheScreensPixels) {
    test::UiScene scene;
    auto* dot = scene.element("Dot", Vec2(500, 500), Vec2(14.0f))->addComponent<Image>();
    dot->cornerRadius = 7.0f;
    auto count = [](int w, int h) {
        Screen::setSize(w, h);
        UiDrawList list = UiDrawList::build(nullptr);
        EXPECT_FLOAT_EQ(list.pixelScale(), UiRect::canvasScale(w, h));
        return list.vertexCount();
    };
    std::size_t phone = count(960, 540), window = count(1280, 720), reference = count(1920, 1080),
                wall = count(3840, 2160);
    EXPECT_LE(phone, window);
    EXPECT_LT(window, wall);
    EXPECT_LE(reference, wall);
    EXPECT_LE(wall, kEightChordFace + kEightChordFeather);
    Screen::setSize(1920, 1080);
}

class FontTest : public ::testing::Test {
protected:
    void SetUp() override {
        font = Font::shared();
        // A skip in SetUp also keeps the test body from running, so the tests below can use the
        // pointer without a null check.
        if (!font) GTEST_SKIP() << "the game's font file is not installed";
    }
    const Font* font = nullptr;
};

TEST_F(FontTest, LinesBreakOnNewlineAndCarriageReturnNewline) {
    struct Case {
        const char* text;
        std::size_t lines;
    };
    // Blank lines count, a carriage return with its newline is one break, and empty text still
    // gives one line.
    for (Case c : {Case{"one", 1}, Case{"one\ntwo", 2}, Case{"one\r\ntwo\r\nthree", 3}, Case{"a\n\nb", 3},
                   Case{"You're Drown!\n Start over", 2}, Case{"", 1}})
        EXPECT_EQ(Font::splitLines(c.text).size(), c.lines) << c.text;
    // The carriage return must not remain at the end of the line.
    EXPECT_EQ(Font::splitLines("a\r\nb")[0], U"a");
    EXPECT_EQ(Font::splitLines("Caf\xc3\xa9 \xe2\x82\xac")[0], U"Caf\u00e9 \u20ac");
    // A byte that is not valid UTF-8 becomes a question mark instead of ending the text.
    EXPECT_EQ(Font::splitLines("bad\xff")[0], U"bad?");
}

TEST_F(FontTest, AlignmentPlacesTheBlockInItsRect) {
    UiRectArea area{Vec2(100, 100), Vec2(900, 500)};
    auto extent = [&](TextAnchor a) {
        auto q = font->layout("Mission\nText", 40.0f, area, a);
        // Starts inside out, so that the first glyph sets both corners.
        UiRectArea box{Vec2(1e9f), Vec2(-1e9f)};
        for (const auto& g : q) {
            box.min = glm::min(box.min, g.min);
            box.max = glm::max(box.max, g.max);
        }
        return box;
    };
    UiRectArea ul = extent(TextAnchor::UpperLeft), mc = extent(TextAnchor::MiddleCenter),
               lr = extent(TextAnchor::LowerRight);
    // The side tolerance leaves room for the blank margin a glyph carries; the top of the first
    // line must lie within one text size, 40, of the rectangle's top.
    EXPECT_NEAR(ul.min.x, 100.0f, 6.0f);
    EXPECT_LE(ul.max.y, 500.0f);
    EXPECT_GT(ul.max.y, 460.0f);
    EXPECT_NEAR(mc.center().x, 500.0f, 6.0f);
    EXPECT_NEAR(mc.center().y, 300.0f, 15.0f);
    EXPECT_NEAR(lr.max.x, 900.0f, 6.0f);
    EXPECT_GE(lr.min.y, 100.0f - 12.0f);  // descenders may dip below the last baseline
    EXPECT_LT(lr.min.y, 140.0f);
    // Twice the size, twice the width.
    EXPECT_NEAR(font->lineWidth("Level 10", 80.0f), 2.0f * font->lineWidth("Level 10", 40.0f), 0.01f);
}

}  // namespace
}  // namespace ts
