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
    // The game makes its pictures this many texels square ("white" excepted).
    static constexpr int kPictureSize = 256;

    static const std::vector<std::string>& names();
    // Empty for an unknown name.
    static TextureImage make(std::string_view name, int size = kPictureSize);

    // A round picture's middle at kPictureSize: every texel whose centre lies within `radius` of
    // the picture's centre (in fractions of its width) is fully transparent (`clear`) or opaque
    // white. A radius of 0 for a picture without such a middle or an unknown name. And how far it
    // shows: every texel whose centre lies farther than `shown` from the centre is fully
    // transparent (its corners, about 0.71, for a picture that shows all over).
    struct Middle {
        float radius = 0.0f;
        bool clear = false;
        float shown = kCorner;
    };
    static constexpr float kCorner = 0.7072f;  // a little past half the diagonal
    static Middle middle(std::string_view name);
};

}  // namespace ts
