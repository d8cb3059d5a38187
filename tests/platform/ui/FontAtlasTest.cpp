#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/ui/Font.h"
#include "platform/ui/Icons.h"
#include "platform/ui/Ui.h"

namespace ts {
namespace {

// One code point as UTF-8 (the encoder the icons use serves any code point).
std::string utf8(char32_t c) {
    return iconText(c);
}

struct AtlasBox {
    char32_t c = 0;
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // atlas pixels, [x0, x1) x [y0, y1), y down
};

// Where each glyph's quad reads the atlas, from the quads text layout makes.
std::vector<AtlasBox> boxesOf(const Font& font, const std::vector<char32_t>& glyphs) {
    std::vector<AtlasBox> boxes;
    const UiRectArea area{Vec2(0.0f), Vec2(400.0f)};
    for (char32_t c : glyphs) {
        const auto quads = font.layout(utf8(c), 52.0f, area, TextAnchor::UpperLeft);
        if (quads.size() != 1) continue;
        const GlyphQuad& q = quads[0];
        constexpr float n = static_cast<float>(Font::kAtlasSize);
        boxes.push_back(
            {c, static_cast<int>(std::lround(q.uvMin.x * n)), static_cast<int>(std::lround(q.uvMax.y * n)),
             static_cast<int>(std::lround(q.uvMax.x * n)), static_cast<int>(std::lround(q.uvMin.y * n))});
    }
    return boxes;
}

// Text drawn smaller than its atlas reads the atlas's smaller mip levels, each texel the average of
// a block of full-size pixels, and filtering reaches half a texel past the quad's edge. No texel a
// glyph's quad can read at levels 1 and 2 (text down to a quarter of the size it was baked at) may
// hold ink of another glyph: it would show as a thin line beside the letter ("Back|").
TEST(FontAtlasTest, NoGlyphReadsItsNeighboursInkAtTheSmallerLevels) {
    // Every glyph with ink the text faces bake: ASCII, the Latin-1 letters and signs, dashes and
    // quotes, the euro and the minus sign.
    std::vector<char32_t> latin;
    for (char32_t c = 33; c < 127; ++c) latin.push_back(c);
    for (char32_t c = 0xC0; c <= 0xFF; ++c) latin.push_back(c);
    for (char32_t c :
         {U'\u00A9', U'\u00B0', U'\u2013', U'\u2014', U'\u2019', U'\u201C', U'\u20AC', U'\u2212'})
        latin.push_back(c);
    struct Face {
        const char* name;
        const Font* font;
        std::vector<char32_t> glyphs;
    };
    const Face faces[] = {{"body", Font::shared(), latin},
                          {"title", Font::title() != Font::shared() ? Font::title() : nullptr, latin},
                          {"icons", Font::icons(), allIcons()}};
    int checked = 0;
    for (const Face& face : faces) {
        if (!face.font) continue;
        ++checked;
        const std::vector<AtlasBox> boxes = boxesOf(*face.font, face.glyphs);
        ASSERT_EQ(boxes.size(), face.glyphs.size()) << face.name << ": every glyph is baked and drawn";
        constexpr int n = Font::kAtlasSize;
        const auto& ink = face.font->atlas();
        std::vector<int> owner(static_cast<std::size_t>(n) * n, -1);
        for (std::size_t g = 0; g < boxes.size(); ++g) {
            const AtlasBox& b = boxes[g];
            ASSERT_TRUE(b.x0 < b.x1 && b.y0 < b.y1 && b.x0 >= 0 && b.y0 >= 0 && b.x1 <= n && b.y1 <= n)
                << face.name << " " << utf8(b.c);
            for (int y = b.y0; y < b.y1; ++y)
                for (int x = b.x0; x < b.x1; ++x) {
                    int& o = owner[static_cast<std::size_t>(y) * n + x];
                    EXPECT_EQ(o, -1) << face.name << ": " << utf8(b.c) << " overlaps another glyph";
                    o = static_cast<int>(g);
                }
        }
        for (int level : {1, 2}) {
            const int s = 1 << level;
            for (std::size_t g = 0; g < boxes.size(); ++g) {
                const AtlasBox& b = boxes[g];
                auto firstTexel = [&](int edge) {
                    return static_cast<int>(std::floor(edge / double(s) - 0.5));
                };
                auto lastTexel = [&](int edge) {
                    return static_cast<int>(std::floor(edge / double(s) - 0.5)) + 1;
                };
                int foreign = 0;
                for (int ty = std::max(firstTexel(b.y0), 0); ty <= std::min(lastTexel(b.y1), n / s - 1); ++ty)
                    for (int tx = std::max(firstTexel(b.x0), 0); tx <= std::min(lastTexel(b.x1), n / s - 1);
                         ++tx)
                        for (int y = ty * s; y < (ty + 1) * s; ++y)
                            for (int x = tx * s; x < (tx + 1) * s; ++x) {
                                const auto i = static_cast<std::size_t>(y) * n + x;
                                if (owner[i] >= 0 && owner[i] != static_cast<int>(g) && ink[i] > 0) ++foreign;
                            }
                EXPECT_EQ(foreign, 0) << face.name << ": " << utf8(b.c) << " at mip level " << level
                                      << " reads other glyphs' ink";
            }
        }
    }
    if (checked == 0) GTEST_SKIP() << "no font is installed";
}

}  // namespace
}  // namespace ts
