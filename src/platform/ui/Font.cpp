#include "platform/ui/Font.h"

#include <algorithm>
#include <fstream>
#include <iterator>

#define STB_TRUETYPE_IMPLEMENTATION
#define STBTT_STATIC
#include <stb/stb_truetype.h>

#include "platform/files/GameFiles.h"
#include "platform/log/Log.h"
#include "platform/ui/Icons.h"

namespace ts {

namespace {

// A run of consecutive code points: {0x20, 95} covers 0x20 to 0x7E.
struct Range {
    char32_t first;
    int count;
};
// Latin text with the usual typographic punctuation, the narrow no-break space some locales group
// digits with, and the minus sign; anything else draws as '?'.
constexpr Range kRanges[] = {{0x20, 95}, {0xA0, 96}, {0x2013, 20}, {0x202F, 1}, {0x20AC, 1}, {0x2212, 1}};

std::vector<char32_t> textCodepoints() {
    std::vector<char32_t> out;
    for (const Range& r : kRanges)
        for (int i = 0; i < r.count; ++i) out.push_back(r.first + static_cast<char32_t>(i));
    return out;
}

// Malformed input never stops decoding: a bad lead byte, a cut-off sequence or a wrong
// continuation byte gives '?' and skips one byte, so C3 41 decodes as '?' then 'A'.
std::u32string decodeUtf8(std::string_view s) {
    std::u32string out;
    for (std::size_t i = 0; i < s.size();) {
        auto c = static_cast<unsigned char>(s[i]);
        int extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
        // A multi-byte sequence must end inside the string, or the loop below would read past it.
        // The added 1 keeps this test from rejecting a single-byte character at the end.
        if (extra < 0 || i + static_cast<std::size_t>(extra) >= s.size() + (extra == 0 ? 1 : 0)) {
            out.push_back(U'?');  // stray byte
            ++i;
            continue;
        }
        // Keeps the lead byte's payload bits. For E2 88 92 that is 2, then 0x88, then 0x2212, the
        // minus sign.
        char32_t cp = extra == 0 ? c : (c & (0x3F >> extra));
        bool ok = true;
        for (int k = 1; k <= extra; ++k) {
            auto cc = static_cast<unsigned char>(s[i + static_cast<std::size_t>(k)]);
            if ((cc & 0xC0) != 0x80) ok = false;
            cp = (cp << 6) | (cc & 0x3F);
        }
        if (!ok) {
            out.push_back(U'?');
            ++i;
            continue;
        }
        out.push_back(cp);
        i += static_cast<std::size_t>(extra) + 1;
    }
    return out;
}

}  // namespace

struct Font::Packed {
    std::vector<stbtt_packedchar> chars;
    std::string ttf;  // the file's bytes, which stb_truetype reads from
};

// Must stay in this file, since destroying the unique_ptr needs the complete Packed type.
Font::~Font() = default;

std::unique_ptr<Font> Font::load(const std::string& path, const std::vector<char32_t>& codepoints,
                                 float bakeSize) {
    std::string bytes, why;
    if (!GameFiles::readFile(path, bytes, why)) {
        Log::error("font: " + path + " " + why +
                   "; install the font's package (scripts/setup.sh lists it) or point the font's "
                   "TIDESHIFT_*FONT_FILE variable at another file");
        return nullptr;
    }
    std::unique_ptr<Font> f(new Font);
    f->packed_ = std::make_unique<Packed>();
    f->packed_->ttf = std::move(bytes);
    const auto* data = reinterpret_cast<const unsigned char*>(f->packed_->ttf.data());
    stbtt_fontinfo info;
    int offset = f->packed_->ttf.empty() ? -1 : stbtt_GetFontOffsetForIndex(data, 0);
    if (offset < 0 || !stbtt_InitFont(&info, data, offset)) {
        Log::error("font: " + path + " is not a TrueType or OpenType font");
        return nullptr;
    }
    f->bakeSize_ = bakeSize > 0.0f ? bakeSize : kBakeSize;
    f->codepoints_ = codepoints.empty() ? textCodepoints() : codepoints;
    std::sort(f->codepoints_.begin(), f->codepoints_.end());
    f->codepoints_.erase(std::unique(f->codepoints_.begin(), f->codepoints_.end()), f->codepoints_.end());
    auto q = std::lower_bound(f->codepoints_.begin(), f->codepoints_.end(), U'?');
    f->fallback_ =
        q != f->codepoints_.end() && *q == U'?' ? static_cast<int>(q - f->codepoints_.begin()) : -1;

    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&info, &ascent, &descent, &gap);
    float scale = stbtt_ScaleForPixelHeight(&info, f->bakeSize_);
    f->ascent_ = static_cast<float>(ascent) * scale;
    f->lineHeight_ = static_cast<float>(ascent - descent + gap) * scale;

    f->atlas_.assign(static_cast<std::size_t>(kAtlasSize) * kAtlasSize, 0);
    f->packed_->chars.resize(f->codepoints_.size());
    std::vector<int> cps(f->codepoints_.begin(), f->codepoints_.end());
    stbtt_pack_context pc;
    if (!stbtt_PackBegin(&pc, f->atlas_.data(), kAtlasSize, kAtlasSize, 0, kAtlasPadding, nullptr))
        return nullptr;
    stbtt_pack_range pr{};
    pr.font_size = f->bakeSize_;
    pr.array_of_unicode_codepoints = cps.data();
    pr.num_chars = static_cast<int>(cps.size());
    pr.chardata_for_range = f->packed_->chars.data();
    int ok = stbtt_PackFontRanges(&pc, data, offset, &pr, 1);
    stbtt_PackEnd(&pc);
    if (!ok) Log::error("font: some glyphs of " + path + " did not fit the atlas");
    return f;
}

// A failed load is remembered as null and not retried.
const Font* Font::shared() {
    static std::unique_ptr<Font> font = load(GameFiles::fontFile(GameFiles::FontRole::Body));
    return font.get();
}

const Font* Font::title() {
    static std::unique_ptr<Font> font =
        load(GameFiles::fontFile(GameFiles::FontRole::Title), {}, kTitleBakeSize);
    return font ? font.get() : shared();
}

const Font* Font::icons() {
    static std::unique_ptr<Font> font =
        load(GameFiles::fontFile(GameFiles::FontRole::Icons), allIcons(), 96.0f);
    return font.get();
}

const Font* Font::forFace(FontFace face) {
    switch (face) {
        case FontFace::Title:
            return title();
        case FontFace::Icons:
            return icons();
        case FontFace::Body:
            break;
    }
    return shared();
}

// Tells whether the code point was in the list to bake, not whether the font file has a shape for
// it.
bool Font::hasGlyph(char32_t c) const {
    return std::binary_search(codepoints_.begin(), codepoints_.end(), c);
}

int Font::glyphIndex(char32_t c) const {
    auto it = std::lower_bound(codepoints_.begin(), codepoints_.end(), c);
    if (it != codepoints_.end() && *it == c) return static_cast<int>(it - codepoints_.begin());
    return fallback_;
}

float Font::advance(int index) const {
    return index < 0 ? 0.0f : packed_->chars[static_cast<std::size_t>(index)].xadvance;
}

// Gives at least one line: "" yields one empty line and "a\n" yields two.
std::vector<std::u32string> Font::splitLines(std::string_view utf8) {
    std::vector<std::u32string> lines(1);
    for (char32_t c : decodeUtf8(utf8)) {
        if (c == U'\r') continue;  // "\r\n" breaks once; a lone "\r" is dropped
        if (c == U'\n') {
            lines.emplace_back();
            continue;
        }
        lines.back().push_back(c);
    }
    return lines;
}

// Expects a single line; it does not split at line breaks.
float Font::lineWidth(std::string_view utf8Line, float fontSize) const {
    float w = 0.0f;
    for (char32_t c : decodeUtf8(utf8Line)) w += advance(glyphIndex(c));
    return w * fontSize / bakeSize_;
}

// Text is neither wrapped nor clipped, so it can extend beyond the area.
std::vector<GlyphQuad> Font::layout(std::string_view utf8, float fontSize, const UiRectArea& area,
                                    TextAnchor alignment) const {
    std::vector<GlyphQuad> out;
    if (fontSize <= 0.0f) return out;
    float s = fontSize / bakeSize_;
    auto lines = splitLines(utf8);
    int a = static_cast<int>(alignment);
    // Relies on TextAnchor listing its values row by row from the top, three to a row: 5 gives
    // column 2, row 1, middle right.
    int column = a % 3, row = a / 3;  // 0 left/upper, 1 centre/middle, 2 right/lower
    float blockHeight = static_cast<float>(lines.size()) * lineHeight_ * s;
    float top = row == 0   ? area.max.y
                : row == 1 ? area.center().y + blockHeight * 0.5f
                           : area.min.y + blockHeight;
    for (std::size_t li = 0; li < lines.size(); ++li) {
        const auto& line = lines[li];
        float width = 0.0f;
        for (char32_t c : line) width += advance(glyphIndex(c)) * s;
        float x = column == 0   ? area.min.x
                  : column == 1 ? area.center().x - width * 0.5f
                                : area.max.x - width;
        // With y up, later lines go down. A top of 130, scaled ascent of 20 and scaled line height
        // of 30 put baselines at 110 and 80.
        float baseline = top - ascent_ * s - static_cast<float>(li) * lineHeight_ * s;
        float penX = 0.0f, penY = 0.0f;  // at bake size, stb's y-down space
        for (char32_t c : line) {
            int index = glyphIndex(c);
            if (index < 0) continue;
            stbtt_aligned_quad q;
            // This also moves penX, so a space still takes its width although its quad is dropped
            // below. The final 0 turns off rounding to whole pixels.
            stbtt_GetPackedQuad(packed_->chars.data(), kAtlasSize, kAtlasSize, index, &penX, &penY, &q, 0);
            if (q.x1 <= q.x0) continue;  // spaces
            GlyphQuad g;
            // Flips y: stb's y1 is the glyph's lower edge, so it gives the minimum here, and t1
            // goes with it below to keep the glyph upright.
            g.min = Vec2(x + q.x0 * s, baseline - q.y1 * s);
            g.max = Vec2(x + q.x1 * s, baseline - q.y0 * s);
            g.uvMin = Vec2(q.s0, q.t1);
            g.uvMax = Vec2(q.s1, q.t0);
            out.push_back(g);
        }
    }
    return out;
}

}  // namespace ts
