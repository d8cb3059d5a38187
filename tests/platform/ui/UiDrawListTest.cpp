/*
 * Builds draw lists from small scenes and checks the resulting triangles: how much area they
 * cover, where they lie and what colour they carry. UiDrawList::build takes only fonts and finds
 * the live elements itself, so a scene has to exist while the list is built, and a list must be
 * rebuilt to show a later change. Null fonts are enough for images and joysticks. The second half
 * checks Font on its own: splitting text into lines, and placing laid-out glyphs within a
 * rectangle.
 */
#include <gtest/gtest.h>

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
    ASSERT_EQ(list.batches().size(), 1u);
    const auto& v = list.batches()[0].vertices;
    ASSERT_EQ(v.size(), 12u);  // base and knob
    // Each quad takes six vertices, so the knob starts at index 6. Vertices 6 and 8 are opposite
    // corners, and their midpoint is the centre: 400 + 1 * radius 100 = 500.
    Vec2 knobCentre = (v[6].position + v[8].position) * 0.5f;
    EXPECT_NEAR(knobCentre.x, 500.0f, 1e-3f);
    EXPECT_NEAR(knobCentre.y, 400.0f, 1e-3f);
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
