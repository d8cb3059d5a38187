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

class UiDrawList {
public:
    inline static const std::string kFontTexture = "@font";
    inline static const std::string kCircleTexture = "circle";

    // Walks the active UI of the current world.
    static UiDrawList build(const Font* font);

    const std::vector<UiBatch>& batches() const { return batches_; }
    std::size_t vertexCount() const;

    // Shape helpers, public for tests and for the few elements drawn by hand.
    void addRect(Vec2 min, Vec2 max, Vec2 uvMin, Vec2 uvMax, Vec4 color, const std::string& texture);
    void addRadial(Vec2 min, Vec2 max, float amount, int origin, bool clockwise, Vec4 color,
                   const std::string& texture);

private:
    UiBatch& batch(const std::string& texture);
    std::vector<UiBatch> batches_;
};

}  // namespace ts
