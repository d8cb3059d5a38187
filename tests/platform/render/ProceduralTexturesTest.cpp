/*
 * Generates each named texture at 64 by 64 and checks its byte count, its horizontal tiling where
 * it can scroll, and the alpha of the circle.
 */
#include <gtest/gtest.h>

#include <cstdlib>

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

}  // namespace
}  // namespace ts
