#pragma once
// A TrueType font baked once into a glyph atlas (one alpha channel), and text layout in canvas
// units: UTF-8, "\n" and "\r\n" line breaks, nine alignments.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/Ui.h"

namespace ts {

struct GlyphQuad {
    Vec2 min{0.0f}, max{0.0f};      // canvas units, y up
    Vec2 uvMin{0.0f}, uvMax{0.0f};  // atlas, v down from the top row
};

class Font {
public:
    static constexpr int kAtlasSize = 1024;
    static constexpr float kBakeSize = 52.0f;  // pixel height the atlas is baked at

    // Null (and one message) when the file cannot be read or parsed.
    static std::unique_ptr<Font> load(const std::string& path);
    // The game's font from TS_FONT_FILE, loaded on first use; null if it failed.
    static const Font* shared();
    ~Font();

    const std::vector<std::uint8_t>& atlas() const { return atlas_; }  // kAtlasSize squared
    std::vector<GlyphQuad> layout(std::string_view utf8, float fontSize, const UiRectArea& area,
                                  TextAnchor alignment) const;
    float lineHeight(float fontSize) const { return lineHeight_ * fontSize / kBakeSize; }
    float lineWidth(std::string_view utf8Line, float fontSize) const;

    static std::vector<std::u32string> splitLines(std::string_view utf8);

private:
    Font() = default;
    struct Packed;
    int glyphIndex(char32_t c) const;
    float advance(int index) const;

    std::vector<std::uint8_t> atlas_;
    std::unique_ptr<Packed> packed_;
    float ascent_ = 0.0f, lineHeight_ = 0.0f;  // at the bake size
};

}  // namespace ts
