#pragma once
// Textures made at start-up from formulas, looked up by name: "white", "noise", "caustics",
// "laser", "stripes", "rings", "circle", "glow" (a soft spot), "vignette" (dense at the edges).
// All tile seamlessly except "circle", "rings", "glow" and "vignette".
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace ts {

struct TextureImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;  // rows from the top
    bool empty() const { return rgba.empty(); }
};

class ProceduralTextures {
public:
    static const std::vector<std::string>& names();
    // Empty for an unknown name.
    static TextureImage make(std::string_view name, int size = 256);
};

}  // namespace ts
