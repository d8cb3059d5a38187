/*
 * Checks how widgets look by measuring the draw list: rounded corners, button states, icon and
 * title fonts, and fades that are interrupted by hiding. Two helpers do the measuring, one summing
 * triangle area weighted by opacity and the other boxing the vertices of a given colour. Each
 * change to a widget needs a new UiDrawList::build before it can be measured. The focus is shared
 * between tests, so the button test clears it before and after use.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <glm/gtc/constants.hpp>

#include "platform/ui/Font.h"
#include "platform/ui/Icons.h"
#include "platform/ui/UiDrawList.h"
#include "platform/ui/UiFixture.h"
#include "platform/ui/Widgets.h"

namespace ts {
namespace {

// Area of the triangles, each weighted by the mean opacity of its corners.
float coverage(const UiDrawList& list, Vec4* only = nullptr) {
    float sum = 0.0f;
    for (const auto& b : list.batches())
        for (std::size_t i = 0; i + 2 < b.vertices.size(); i += 3) {
            const auto &a = b.vertices[i], &c = b.vertices[i + 1], &d = b.vertices[i + 2];
            if (only && Vec3(a.color) != Vec3(*only)) continue;
            float area = std::abs((c.position.x - a.position.x) * (d.position.y - a.position.y) -
                                  (d.position.x - a.position.x) * (c.position.y - a.position.y)) *
                         0.5f;
            // Opacity runs linearly across a triangle, so area times the mean of its corners is
            // its exact total.
            sum += area * (a.color.a + c.color.a + d.color.a) / 3.0f;
        }
    return sum;
}

// Bounding box of every vertex of one colour.
UiRectArea extentOf(const UiDrawList& list, Vec3 rgb) {
    // If no vertex has the colour, the box stays inside out with max below min, which callers use
    // as the sign that it was not drawn.
    UiRectArea box{Vec2(1e9f), Vec2(-1e9f)};
    for (const auto& b : list.batches())
        for (const auto& v : b.vertices)
            if (glm::all(glm::epsilonEqual(Vec3(v.color), rgb, 1e-4f))) {
                box.min = glm::min(box.min, v.position);
                box.max = glm::max(box.max, v.position);
            }
    return box;
}

TEST(UiLookTest, RoundedCornersCutTheirShareOfTheRect) {
    struct Case {
        float radius;
        float w, h;
    };
    const float pi = glm::pi<float>();
    const Case cases[] = {
        {16.0f, 400.0f, 120.0f},
        {60.0f, 120.0f, 120.0f},   // a round button
        {500.0f, 200.0f, 100.0f},  // clamped to half the height: a pill
        {0.0f, 300.0f, 100.0f},
    };
    for (const auto& c : cases) {
        test::UiScene scene;
        auto* img = scene.element("Face", Vec2(600, 500), Vec2(c.w, c.h))->addComponent<Image>();
        img->cornerRadius = c.radius;
        UiDrawList list = UiDrawList::build(nullptr);
        // The radius cannot exceed half the shorter side: 500 on a 200 x 100 face becomes 50.
        float r = std::min(c.radius, std::min(c.w, c.h) * 0.5f);
        // Each corner swaps an r x r square for a quarter circle, so the four together lose (4 -
        // pi) * r * r. For the round button that is 14400 - 3090 = about 11310, the area of a
        // circle of radius 60.
        float area = c.w * c.h - (4.0f - pi) * r * r;
        // The soft edge outside the outline fades out: about half its width more.
        float perimeter = 2.0f * (c.w + c.h) - (8.0f - 2.0f * pi) * r;
        // The edge is 1.5 wide and fades to nothing, so it counts as 0.75 times the perimeter. A
        // radius of 0 has no such edge.
        float expected = area + (c.radius > 0.0f ? perimeter * 1.5f * 0.5f : 0.0f);
        // Corners are polygons inside the true arc.
        EXPECT_NEAR(coverage(list), expected, expected * 0.01f) << "radius " << c.radius;
    }
}

TEST(UiLookTest, ButtonStatesShowAtAGlance) {
    test::UiScene scene;
    UiFocus::reset();
    scene.canvas->addComponent<FocusScope>();
    Button* b = scene.button("Play", Vec2(960, 540), Vec2(400, 120));
    auto* face = b->gameObject().getComponent<Image>();
    face->cornerRadius = 20.0f;
    face->color = Vec4(0.2f, 0.4f, 0.6f, 0.8f);
    const Vec3 faceRgb(0.2f, 0.4f, 0.6f), white(1.0f), focusRgb(UiDrawList::kFocusColor);

    UiDrawList normal = UiDrawList::build(nullptr);
    // The face itself is not white, so a white vertex can only come from the outline; none leaves
    // the box inside out.
    EXPECT_LT(extentOf(normal, white).max.x, extentOf(normal, white).min.x) << "no outline at rest";
    EXPECT_LT(extentOf(normal, focusRgb).max.x, extentOf(normal, focusRgb).min.x) << "no focus ring at rest";

    b->hovered = true;
    UiRectArea hover = extentOf(UiDrawList::build(nullptr), white);
    // The face is 400 wide around 960, so it runs from 760 to 1160; the tolerance leaves room for
    // the line's width.
    EXPECT_NEAR(hover.min.x, 760.0f, 2.0f) << "hover outlines the face";
    EXPECT_NEAR(hover.max.x, 1160.0f, 2.0f);
    b->hovered = false;

    UiFocus::setFocus(b);
    UiRectArea ring = extentOf(UiDrawList::build(nullptr), focusRgb);
    float out = UiDrawList::kFocusRingGap + UiDrawList::kFocusRingWidth;
    EXPECT_NEAR(ring.min.x, 760.0f - out, 2.0f) << "the focus ring stands clear of the face";
    // The top of the face is 540 + 60 = 600, and the ring reaches beyond it by the gap plus its
    // own width.
    EXPECT_NEAR(ring.max.y, 600.0f + out, 2.0f);
    // Clears the ring before the pressed look is measured.
    UiFocus::reset();

    b->pointerDown();
    UiDrawList pressed = UiDrawList::build(nullptr);
    const auto& first = pressed.batches()[0].vertices;
    UiRectArea shrunk{Vec2(1e9f), Vec2(-1e9f)};
    for (const auto& v : first)
        if (v.color.a > 0.0f) {
            shrunk.min = glm::min(shrunk.min, v.position);
            shrunk.max = glm::max(shrunk.max, v.position);
        }
    EXPECT_NEAR(shrunk.size().x, 400.0f * b->pressedScale, 2.0f) << "pressed: a little smaller";
    EXPECT_GT(first[0].color.r, 0.2f) << "pressed: brighter";
    b->pointerUp(false);

    b->interactable = false;
    // A button that is not interactable keeps 0.4 of its opacity: 0.8 * 0.4 = 0.32.
    EXPECT_NEAR(UiDrawList::build(nullptr).batches()[0].vertices[0].color.a, 0.8f * 0.4f, 1e-4f)
        << "disabled: faint";
}

TEST(UiLookTest, WidgetButtonCarriesItsIconInTheIconFace) {
    test::UiScene scene;
    Button* b = ui::button(scene.world, scene.canvas, "Pause",
                           {.pos = Vec2(0.0f), .size = Vec2(120.0f), .icon = icons::kPause});
    Text* icon = b->gameObject().child(0)->getComponent<Text>();
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->face, FontFace::Icons);
    EXPECT_EQ(icon->text, "\xee\x80\xb4");  // U+E034
    const Font* icons = Font::icons();
    // Placed after the checks on the text itself, so those still run where the font is absent.
    if (!icons) GTEST_SKIP() << "the icon font is not installed";
    for (char32_t c : allIcons()) EXPECT_TRUE(icons->hasGlyph(c)) << std::hex << static_cast<unsigned>(c);
    // Only the icon font is supplied, so a batch with the icon texture shows that the face found
    // its own font.
    UiDrawList list = UiDrawList::build(UiFonts{nullptr, nullptr, icons});
    bool drawn = false;
    for (const auto& batch : list.batches()) drawn |= batch.texture == UiDrawList::kIconFontTexture;
    EXPECT_TRUE(drawn);
}

TEST(UiLookTest, TitleFaceDrawsFromItsOwnAtlas) {
    const Font* title = Font::title();
    // When title() returns the shared font there is no separate title atlas, and the texture check
    // would have nothing to prove.
    if (!title || title == Font::shared()) GTEST_SKIP() << "the display font is not installed";
    test::UiScene scene;
    Text* t = ui::label(scene.world, scene.canvas, "Title", "Tideshift", Vec2(0.0f), Vec2(800.0f, 120.0f),
                        96.0f, TextAnchor::MiddleCenter, FontFace::Title);
    (void)t;
    UiDrawList list = UiDrawList::build(UiFonts::shared());
    ASSERT_FALSE(list.batches().empty());
    EXPECT_EQ(list.batches().back().texture, UiDrawList::kTitleFontTexture);
    // Nine letters with one quad each, six vertices per quad.
    EXPECT_EQ(list.batches().back().vertices.size(), 9u * 6u);
}

TEST(UiLookTest, AFadeCutShortByHidingEndsAtItsTarget) {
    test::UiScene scene;
    GameObject* list = scene.element("List", Vec2(500), Vec2(400));
    auto* card = scene.element("Card", Vec2(500), Vec2(200), list)->addComponent<Image>();
    card->crossFadeAlpha(0.1f, 0.5f, false);
    Graphic::advanceFades(0.1f, 0.1f);
    // Hides the card through its parent, a fifth of the way into the fade and still far from 0.1.
    list->setActive(false);
    Graphic::advanceFades(1.0f, 1.0f);
    list->setActive(true);
    // The fade must neither resume from where it stopped nor jump back to full opacity when the
    // list is shown again.
    EXPECT_NEAR(card->fadeAlpha(), 0.1f, 1e-5f) << "dimmed when the list comes back";
    // More time must not restart the finished fade or carry it past its target.
    Graphic::advanceFades(1.0f, 1.0f);
    EXPECT_NEAR(card->fadeAlpha(), 0.1f, 1e-5f);
}

}  // namespace
}  // namespace ts
