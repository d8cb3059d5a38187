#pragma once
// What the UI looks like this frame as triangles in canvas units, grouped by texture, in draw
// order. The GL layer only uploads and draws it, so the shapes (fills, text, looks) are testable
// without a window.
#include <string>
#include <vector>

#include "platform/core/Types.h"

namespace ts {

class Font;

struct UiVertex {
    Vec2 position{0.0f};  // canvas units, origin bottom-left
    Vec2 uv{0.0f};
    Vec4 color{1.0f};
};

struct UiBatch {
    std::string texture;             // procedural texture name, "" for plain colour, kFontTexture for glyphs
    std::vector<UiVertex> vertices;  // triangles
};

// The faces text is drawn with; a face left null draws no text of that face.
struct UiFonts {
    const Font* body = nullptr;
    const Font* title = nullptr;
    const Font* icons = nullptr;
    static UiFonts shared();  // the game's three faces
};

class UiDrawList {
public:
    inline static const std::string kFontTexture = "@font";
    inline static const std::string kTitleFontTexture = "@title";
    inline static const std::string kIconFontTexture = "@icons";
    inline static const std::string kCircleTexture = "circle";
    static bool isGlyphTexture(const std::string& texture) {
        return texture == kFontTexture || texture == kTitleFontTexture || texture == kIconFontTexture;
    }

    // The ring drawn around the button that holds the keyboard and controller focus.
    inline static const Vec4 kFocusColor{0.247f, 0.816f, 1.0f, 1.0f};  // #3FD0FF
    static constexpr float kFocusRingWidth = 6.0f;
    static constexpr float kFocusRingGap = 5.0f;
    static constexpr float kHoverOutlineWidth = 3.0f;

    // Walks the active UI of the current world. With one font, titles share it and icons do not draw.
    static UiDrawList build(const Font* font);
    static UiDrawList build(const UiFonts& fonts);

    const std::vector<UiBatch>& batches() const { return batches_; }
    std::size_t vertexCount() const;

    // Shape helpers, public for tests and for the few elements drawn by hand.
    void addRect(Vec2 min, Vec2 max, Vec2 uvMin, Vec2 uvMax, Vec4 color, const std::string& texture);
    // A picture over the rectangle. A round one with a middle all alike (ProceduralTextures::middle)
    // leaves out a clear middle and draws a white one in plain colour, which reads the same pixels
    // without sampling; the rest is the picture.
    void addPicture(Vec2 min, Vec2 max, Vec4 color, const std::string& texture);
    // Every picture drawn as its whole rectangle: the reference the cheaper shapes are checked
    // against.
    static void setWholePictures(bool on);
    void addRadial(Vec2 min, Vec2 max, float amount, int origin, bool clockwise, Vec4 color,
                   const std::string& texture);
    // Screen pixels per canvas unit, which sets how finely curves are cut into chords. build()
    // takes it from the screen; a list built by hand starts at the reference canvas's 1.
    void setPixelScale(float pixelsPerUnit) { pixelScale_ = pixelsPerUnit > 0.0f ? pixelsPerUnit : 1.0f; }
    float pixelScale() const { return pixelScale_; }
    // How far, in screen pixels, a curve's chords may cut inside the true arc: on a soft edge one
    // pixel wide that shifts its shade by at most a twentieth.
    static constexpr float kCurveTolerancePixels = 0.05f;
    // Chords per quarter circle of `radius` canvas units: the fewest (1 to 8) that keep the
    // outline within that of the true arc.
    int segmentsFor(float radius) const;

    // A rectangle with round corners (radius clamped to half the shorter side) and a soft edge
    // `feather` wide outside it, so the curve stays smooth without multisampling.
    void addRoundedRect(Vec2 min, Vec2 max, float radius, Vec4 color, const std::string& texture,
                        float feather = 1.5f);
    // A rounded frame `width` wide whose outer edge is the given rectangle.
    void addRoundedFrame(Vec2 min, Vec2 max, float radius, float width, Vec4 color, float feather = 1.5f);

private:
    UiBatch& batch(const std::string& texture);
    std::vector<UiBatch> batches_;
    float pixelScale_ = 1.0f;
};

}  // namespace ts
