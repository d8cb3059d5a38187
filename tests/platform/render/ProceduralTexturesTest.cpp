#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/render/ProceduralTextures.h"

namespace ts {
namespace {

TEST(ProceduralTexturesTest, EveryNameMakesAnImageAndScrollingOnesTile) {
    for (const auto& name : ProceduralTextures::names()) {
        TextureImage img = ProceduralTextures::make(name, 64);
        ASSERT_EQ(img.rgba.size(), 64u * 64u * 4u) << name;
        // These skip only the seam check; their size has been checked above.
        if (name == "circle" || name == "rings" || name == "white" || name == "glow" || name == "vignette")
            continue;
        // Offsets scroll these across a surface: the last column must run on into the first.
        int seam = 0, inside = 0;
        for (int y = 0; y < 64; ++y) {
            auto px = [&](int x) {
                return static_cast<int>(
                    img.rgba[(static_cast<std::size_t>(y) * 64 + static_cast<std::size_t>(x)) * 4]);
            };
            seam += std::abs(px(63) - px(0));
            // Two neighbouring middle columns give the texture's usual step in red, as a yardstick
            // for the seam.
            inside += std::abs(px(32) - px(31));
        }
        // The extra 64 * 8 allows 8 levels per row even when the middle columns are identical.
        EXPECT_LE(seam, inside * 3 + 64 * 8) << name;
    }
    EXPECT_TRUE(ProceduralTextures::make("no_such_texture").empty());
}

TEST(ProceduralTexturesTest, CircleIsOpaqueInsideAndClearOutside) {
    TextureImage img = ProceduralTextures::make("circle", 64);
    auto alpha = [&](int x, int y) {
        // Alpha is the fourth byte of a pixel: (63, 63) gives 4095 * 4 + 3 = 16383, the last byte.
        return img.rgba[(static_cast<std::size_t>(y) * 64 + static_cast<std::size_t>(x)) * 4 + 3];
    };
    EXPECT_EQ(alpha(32, 32), 255);
    EXPECT_EQ(alpha(0, 0), 0);
    EXPECT_EQ(alpha(63, 63), 0);
}

// What the HUD leaves out or fills plainly must be exactly alike: every texel within the middle's
// radius is clear (alpha 0) or opaque white, as told.
TEST(ProceduralTexturesTest, ARoundPicturesMiddleIsAlikeAllOverAsFarAsItSays) {
    struct Case {
        const char* name;
        bool clear;
        float atLeast, atMost;
    };
    const Case cases[] = {
        {"circle", false, 0.49f, 0.5f}, {"vignette", true, 0.33f, 0.34f},
        {"glow", false, 0.0f, 0.05f},   {"noise", false, 0.0f, 0.0f},
        {"white", false, 0.0f, 0.0f},   {"no_such_texture", false, 0.0f, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ProceduralTextures::Middle m = ProceduralTextures::middle(c.name);
        if (std::string(c.name) == "circle") {
            EXPECT_LT(m.shown, 0.5f);  // clear past its rim, so its corners can be left out
        }
        if (std::string(c.name) == "white" || std::string(c.name) == "vignette") {
            EXPECT_EQ(m.shown, ProceduralTextures::kCorner);  // shows all over
        }
        EXPECT_GE(m.radius, c.atLeast);
        EXPECT_LE(m.radius, c.atMost);
        if (m.radius > 0.0f) {
            EXPECT_EQ(m.clear, c.clear);
        }
        EXPECT_EQ(ProceduralTextures::middle(c.name).radius, m.radius);  // asked again, the same
        const TextureImage img = ProceduralTextures::make(c.name);
        const int n = ProceduralTextures::kPictureSize;
        int inside = 0, unlike = 0;
        for (int y = 0; y < img.height; ++y)
            for (int x = 0; x < img.width; ++x) {
                const float dx = (static_cast<float>(x) + 0.5f) / static_cast<float>(n) - 0.5f;
                const float dy = (static_cast<float>(y) + 0.5f) / static_cast<float>(n) - 0.5f;
                if (std::sqrt(dx * dx + dy * dy) >= m.radius) continue;
                ++inside;
                const std::uint8_t* t = &img.rgba[(static_cast<std::size_t>(y) * static_cast<std::size_t>(n) +
                                                   static_cast<std::size_t>(x)) *
                                                  4];
                const bool alike =
                    m.clear ? t[3] == 0 : t[0] == 255 && t[1] == 255 && t[2] == 255 && t[3] == 255;
                unlike += alike ? 0 : 1;
            }
        EXPECT_EQ(unlike, 0) << "of " << inside << " texels inside";
        int shownPast = 0;  // texels past `shown` not fully transparent
        for (int y = 0; y < img.height; ++y)
            for (int x = 0; x < img.width; ++x) {
                const float dx = (static_cast<float>(x) + 0.5f) / static_cast<float>(n) - 0.5f;
                const float dy = (static_cast<float>(y) + 0.5f) / static_cast<float>(n) - 0.5f;
                const std::uint8_t alpha =
                    img.rgba[(static_cast<std::size_t>(y) * static_cast<std::size_t>(n) +
                              static_cast<std::size_t>(x)) *
                                 4 +
                             3];
                shownPast += std::sqrt(dx * dx + dy * dy) > m.shown && alpha != 0 ? 1 : 0;
            }
        EXPECT_EQ(shownPast, 0);
    }
}

}  // namespace
}  // namespace ts
