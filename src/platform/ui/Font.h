#pragma once
// A TrueType or OpenType font baked once into a glyph atlas (one alpha channel), and text layout in
// canvas units: UTF-8, "\n" and "\r\n" line breaks, nine alignments. The game has three faces:
// body text, titles (a bold display face) and icons (an icon font reached by code point).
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
    static constexpr float kBakeSize = 52.0f;  // pixel height the body atlas is baked at
    // Clear pixels between glyphs in the atlas. Text drawn smaller than it was baked reads the
    // atlas's smaller mip levels, where each texel averages a block of full-size pixels and the
    // filter reaches half a texel past a quad's edge: at a quarter of the bake size (level 2) that
    // is 6 pixels, so 8 keep every glyph's neighbours out of its quad.
    static constexpr int kAtlasPadding = 8;
    // The display face's titles are large; this is the largest size at which all of its glyphs fit
    // the atlas with that padding, with a little room to spare.
    static constexpr float kTitleBakeSize = 84.0f;

    // Null (and one message) when the file cannot be read or parsed. `codepoints` empty bakes
    // Latin text with its usual punctuation; glyphs not baked draw as '?' (or not at all).
    static std::unique_ptr<Font> load(const std::string& path, const std::vector<char32_t>& codepoints = {},
                                      float bakeSize = kBakeSize);
    // The game's faces, each loaded on first use; null if its file failed.
    // Files from GameFiles::fontFile().
    static const Font* shared();  // body text
    static const Font* title();   // titles (the body face if missing)
    static const Font* icons();   // icons
    static const Font* forFace(FontFace face);
    ~Font();

    const std::vector<std::uint8_t>& atlas() const { return atlas_; }  // kAtlasSize squared
    std::vector<GlyphQuad> layout(std::string_view utf8, float fontSize, const UiRectArea& area,
                                  TextAnchor alignment) const;
    float lineHeight(float fontSize) const { return lineHeight_ * fontSize / bakeSize_; }
    bool hasGlyph(char32_t c) const;
    float lineWidth(std::string_view utf8Line, float fontSize) const;

    static std::vector<std::u32string> splitLines(std::string_view utf8);

private:
    Font() = default;
    struct Packed;
    int glyphIndex(char32_t c) const;
    float advance(int index) const;

    std::vector<std::uint8_t> atlas_;
    std::unique_ptr<Packed> packed_;
    std::vector<char32_t> codepoints_;  // sorted; glyph i is codepoints_[i]
    int fallback_ = 0;
    float bakeSize_ = kBakeSize;
    float ascent_ = 0.0f, lineHeight_ = 0.0f;  // at the bake size
};

}  // namespace ts
