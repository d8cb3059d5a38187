#include "platform/ui/UiDrawList.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/constants.hpp>
#include <optional>

#include "platform/core/GameObject.h"
#include "platform/joystick/Joystick.h"
#include "platform/render/ProceduralTextures.h"
#include "platform/render/Screen.h"
#include "platform/ui/Font.h"
#include "platform/ui/Ui.h"

namespace ts {

namespace {

Vec4 withAlpha(Vec4 c, float alpha) {
    c.a = std::clamp(alpha, 0.0f, 1.0f);  // faded panels may count past 1; that draws opaque
    return c;
}

constexpr int kMaxCornerSegments = 8;

bool wholePictures = false;

// The fewest segments for a quarter circle of `radiusPixels` whose chords stay within the
// tolerance of the arc: a chord spanning angle t lies r * (1 - cos(t / 2)) inside it.
int cornerSegments(float radiusPixels) {
    if (!(radiusPixels > UiDrawList::kCurveTolerancePixels)) return 1;
    const float maxSpan = 2.0f * std::acos(1.0f - UiDrawList::kCurveTolerancePixels / radiusPixels);
    const float n = std::ceil(glm::half_pi<float>() / maxSpan - 1e-4f);
    return std::clamp(static_cast<int>(n), 1, kMaxCornerSegments);
}

// The outline of a rounded rectangle, counter-clockwise from the bottom-right corner, with
// `segments` chords per corner; always 4 * (segments + 1) points, so two outlines with the same
// count can be stitched into a strip. Where a side has no straight part (a circle) or a corner no
// radius, the points there coincide exactly, so the triangles between them can be left out.
std::vector<Vec2> roundedOutline(Vec2 min, Vec2 max, float r, int segments) {
    r = std::clamp(r, 0.0f, std::max(std::min(max.x - min.x, max.y - min.y) * 0.5f, 0.0f));
    float left = min.x + r, right = max.x - r, bottom = min.y + r, top = max.y - r;
    if (left >= right) left = right = (min.x + max.x) * 0.5f;
    if (bottom >= top) bottom = top = (min.y + max.y) * 0.5f;
    const Vec2 centres[4] = {Vec2(right, bottom), Vec2(right, top), Vec2(left, top), Vec2(left, bottom)};
    // Where each corner's arc starts; it ends where the next one starts.
    const Vec2 axes[4] = {Vec2(0.0f, -1.0f), Vec2(1.0f, 0.0f), Vec2(0.0f, 1.0f), Vec2(-1.0f, 0.0f)};
    std::vector<Vec2> pts;
    pts.reserve(4 * (segments + 1));
    for (int c = 0; c < 4; ++c) {
        float start = -glm::half_pi<float>() + static_cast<float>(c) * glm::half_pi<float>();
        pts.push_back(centres[c] + axes[c] * r);
        for (int i = 1; i < segments; ++i) {
            float a = start + glm::half_pi<float>() * static_cast<float>(i) / static_cast<float>(segments);
            pts.push_back(centres[c] + Vec2(std::cos(a), std::sin(a)) * r);
        }
        pts.push_back(centres[c] + axes[(c + 1) % 4] * r);
    }
    return pts;
}

// A convex outline cut to the unit square (the points on its edges exactly on them).
std::vector<Vec2> withinUnitSquare(std::vector<Vec2> outline) {
    for (int axis : {0, 1}) {
        for (float bound : {0.0f, 1.0f}) {
            auto inside = [&](Vec2 p) { return bound == 0.0f ? p[axis] >= 0.0f : p[axis] <= 1.0f; };
            std::vector<Vec2> cut;
            for (std::size_t i = 0; i < outline.size(); ++i) {
                const Vec2 a = outline[i], b = outline[(i + 1) % outline.size()];
                if (inside(a)) cut.push_back(a);
                if (inside(a) != inside(b)) {
                    Vec2 p = a + (b - a) * ((bound - a[axis]) / (b[axis] - a[axis]));
                    p[axis] = bound;
                    cut.push_back(p);
                }
            }
            outline = std::move(cut);
        }
    }
    return outline;
}

// A triangle with two corners in one place covers no pixel.
bool degenerate(Vec2 a, Vec2 b, Vec2 c) {
    return a == b || b == c || a == c;
}

// Triangles between two outlines of equal length, each side with its own colour.
void stitch(std::vector<UiVertex>& v, const std::vector<Vec2>& a, Vec4 ca, const std::vector<Vec2>& b,
            Vec4 cb, Vec2 uvOrigin, Vec2 uvScale) {
    auto uv = [&](Vec2 p) { return uvOrigin + p * uvScale; };
    for (std::size_t i = 0; i < a.size(); ++i) {
        std::size_t j = (i + 1) % a.size();
        if (!degenerate(a[i], b[i], b[j])) {
            v.push_back({a[i], uv(a[i]), ca});
            v.push_back({b[i], uv(b[i]), cb});
            v.push_back({b[j], uv(b[j]), cb});
        }
        if (!degenerate(a[i], b[j], a[j])) {
            v.push_back({a[i], uv(a[i]), ca});
            v.push_back({b[j], uv(b[j]), cb});
            v.push_back({a[j], uv(a[j]), ca});
        }
    }
}

Vec4 transparent(Vec4 c) {
    c.a = 0.0f;
    return c;
}

// The pressed button's face shrinks about its centre, and everything on it with it.
UiRectArea pressedArea(const GameObject& o, UiRectArea a) {
    auto* b = o.getComponentInParent<Button>();
    if (!b || !b->held() || !b->isActiveAndEnabled() || b->pressedScale == 1.0f) return a;
    auto* r = b->gameObject().getComponent<UiRect>();
    if (!r) return a;
    // The centre is the button's, not the element's own, so labels move with the face. With the
    // centre at x = 100 and a scale of 0.94, a label from 120 to 140 lands at 118.8 to 137.6.
    Vec2 c = r->area().center();
    a.min = c + (a.min - c) * b->pressedScale;
    a.max = c + (a.max - c) * b->pressedScale;
    return a;
}

// The look a button gives the graphic on its own object.
Vec4 buttonTint(const Button& b) {
    // The order sets the precedence: disabled wins over held, and held over hovered.
    if (!b.interactable) return b.disabledColor;
    if (b.held()) return b.pressedColor;
    if (b.hovered) return b.highlightedColor;
    return b.normalColor;
}

void addImage(UiDrawList& list, const Image& img, const UiRectArea& a, Vec4 color) {
    float fill = img.fillAmount();
    const std::string& tex = img.texture;
    if (img.cornerRadius > 0.0f && img.fillMethod != FillMethod::Radial360) {
        UiRectArea part = a;
        if (img.fillMethod == FillMethod::Horizontal) {
            if (fill <= 0.0f) return;
            float w = a.size().x * fill;
            if (img.fillOrigin == 1)
                part.min.x = a.max.x - w;
            else
                part.max.x = a.min.x + w;
        } else if (img.fillMethod == FillMethod::Vertical) {
            if (fill <= 0.0f) return;
            float h = a.size().y * fill;
            if (img.fillOrigin == 1)
                part.min.y = a.max.y - h;
            else
                part.max.y = a.min.y + h;
        }
        list.addRoundedRect(part.min, part.max, img.cornerRadius, color, tex);
        return;
    }
    switch (img.fillMethod) {
        case FillMethod::None:
            list.addPicture(a.min, a.max, color, tex);
            return;
        case FillMethod::Horizontal: {
            if (fill <= 0.0f) return;
            float w = a.size().x * fill;
            if (img.fillOrigin == 1)
                list.addRect(Vec2(a.max.x - w, a.min.y), a.max, Vec2(1 - fill, 0), Vec2(1, 1), color, tex);
            else
                list.addRect(a.min, Vec2(a.min.x + w, a.max.y), Vec2(0, 0), Vec2(fill, 1), color, tex);
            return;
        }
        case FillMethod::Vertical: {
            if (fill <= 0.0f) return;
            float h = a.size().y * fill;
            if (img.fillOrigin == 1)
                list.addRect(Vec2(a.min.x, a.max.y - h), a.max, Vec2(0, 1 - fill), Vec2(1, 1), color, tex);
            else
                list.addRect(a.min, Vec2(a.max.x, a.min.y + h), Vec2(0, 0), Vec2(1, fill), color, tex);
            return;
        }
        case FillMethod::Radial360:
            list.addRadial(a.min, a.max, fill, img.fillOrigin, img.fillClockwise, color, tex);
            return;
    }
}

}  // namespace

std::size_t UiDrawList::vertexCount() const {
    std::size_t n = 0;
    for (const auto& b : batches_) n += b.vertices.size();
    return n;
}

UiBatch& UiDrawList::batch(const std::string& texture) {
    // Only the newest batch is reused. Textures A, B, A therefore give three batches; merging the
    // two A batches would change what covers what. The returned reference holds only until another
    // batch is added.
    if (batches_.empty() || batches_.back().texture != texture) batches_.push_back({texture, {}});
    return batches_.back();
}

void UiDrawList::addRect(Vec2 min, Vec2 max, Vec2 uvMin, Vec2 uvMax, Vec4 color, const std::string& texture) {
    // Returns before batch() is called, so an invisible quad neither creates an empty batch nor
    // splits a run of one texture.
    if (color.a <= 0.0f || max.x <= min.x || max.y <= min.y) return;
    auto& v = batch(texture).vertices;
    UiVertex a{min, uvMin, color}, b{Vec2(max.x, min.y), Vec2(uvMax.x, uvMin.y), color}, c{max, uvMax, color},
        d{Vec2(min.x, max.y), Vec2(uvMin.x, uvMax.y), color};
    // Two triangles sharing the diagonal from min to max, both counter-clockwise with y up.
    v.insert(v.end(), {a, b, c, a, c, d});
}

void UiDrawList::addPicture(Vec2 min, Vec2 max, Vec4 color, const std::string& texture) {
    if (color.a <= 0.0f || max.x <= min.x || max.y <= min.y) return;
    const ProceduralTextures::Middle middle =
        texture.empty() || wholePictures ? ProceduralTextures::Middle{} : ProceduralTextures::middle(texture);
    // How far from a point its filtered sample reaches: a texel either way at the finest level
    // the sampler may read, and that level's texels cover 2^level of the picture's own. The
    // level is bounded from the texels per pixel along the picture's narrower side on screen.
    const Vec2 pixels = (max - min) * pixelScale_;
    const float texelsPerPixel =
        static_cast<float>(ProceduralTextures::kPictureSize) * 1.4143f / std::min(pixels.x, pixels.y);
    const int level =
        texelsPerPixel <= 1.0f ? 0 : static_cast<int>(std::floor(std::log2(texelsPerPixel))) + 1;
    const float reach = (2.5f * static_cast<float>(1 << std::min(level, 8)) + 1.0f) /
                        static_cast<float>(ProceduralTextures::kPictureSize);
    const float radius = middle.radius - reach;
    const bool hasMiddle = radius >= 0.05f;
    // Past `shown` every sample is fully transparent: a sixteen-sided outline around that circle,
    // within the rectangle, in the picture's own units, anticlockwise from the smallest angle.
    constexpr int kSides = 16;
    const float step = glm::two_pi<float>() / static_cast<float>(kSides);
    const float shown = middle.shown + reach;
    std::vector<Vec2> outer;
    if (shown < ProceduralTextures::kCorner) {
        for (int i = 0; i < kSides; ++i) {
            const float a = step * (static_cast<float>(i) + 0.5f);
            outer.push_back(Vec2(0.5f) + Vec2(std::cos(a), std::sin(a)) * (shown / std::cos(step * 0.5f)));
        }
        outer = withinUnitSquare(std::move(outer));
    }
    if (outer.size() < 3) outer = {Vec2(0.0f), Vec2(1.0f, 0.0f), Vec2(1.0f), Vec2(0.0f, 1.0f)};
    const bool whole = outer.size() == 4 && outer[0] == Vec2(0.0f) && outer[2] == Vec2(1.0f);
    if (!hasMiddle && whole) {
        addRect(min, max, Vec2(0), Vec2(1), color, texture);
        return;
    }
    auto angle = [](Vec2 p) {
        const float a = std::atan2(p.y - 0.5f, p.x - 0.5f);
        return a < 0.0f ? a + glm::two_pi<float>() : a;
    };
    std::rotate(
        outer.begin(),
        std::min_element(outer.begin(), outer.end(), [&](Vec2 x, Vec2 y) { return angle(x) < angle(y); }),
        outer.end());
    auto at = [&](Vec2 uv) { return UiVertex{min + uv * (max - min), uv, color}; };
    auto& v = batch(texture).vertices;
    if (!hasMiddle) {
        for (std::size_t i = 0; i < outer.size(); ++i)
            v.insert(v.end(), {at(Vec2(0.5f)), at(outer[i]), at(outer[(i + 1) % outer.size()])});
        return;
    }
    // A sixteen-sided middle inside the alike circle, and the band between it and the outline.
    std::vector<Vec2> inner;
    for (int i = 0; i < kSides; ++i) {
        const float a = step * static_cast<float>(i);
        inner.push_back(Vec2(0.5f) + Vec2(std::cos(a), std::sin(a)) * radius);
    }
    // Each sixteenth of a turn: from the middle's edge to where the rays at its ends leave the
    // outline, over the outline's corners between them, fanned from the middle's next corner.
    auto leaving = [&](float a) {
        const Vec2 dir(std::cos(a), std::sin(a));
        float t = 1.0f;
        for (std::size_t k = 0; k < outer.size(); ++k) {
            const Vec2 p = outer[k] - Vec2(0.5f), e = outer[(k + 1) % outer.size()] - outer[k];
            const float d = dir.x * e.y - dir.y * e.x;
            if (d == 0.0f) continue;
            const float along = (p.x * e.y - p.y * e.x) / d, on = (p.x * dir.y - p.y * dir.x) / d;
            if (along > 0.0f && on >= -1e-6f && on <= 1.0f + 1e-6f) t = std::min(t, along);
        }
        Vec2 q = Vec2(0.5f) + dir * t;
        // On the rectangle's edge exactly, as its own corners are.
        for (int axis : {0, 1}) {
            if (std::abs(q[axis]) < 1e-5f) q[axis] = 0.0f;
            if (std::abs(q[axis] - 1.0f) < 1e-5f) q[axis] = 1.0f;
        }
        return q;
    };
    for (int i = 0; i < kSides; ++i) {
        const float from = step * static_cast<float>(i), to = step * static_cast<float>(i + 1);
        std::vector<Vec2> chain{leaving(from)};
        for (Vec2 p : outer)
            if (angle(p) > from + 1e-5f && angle(p) < to - 1e-5f) chain.push_back(p);
        chain.push_back(leaving(to));
        const Vec2 here = inner[static_cast<std::size_t>(i)],
                   next = inner[static_cast<std::size_t>((i + 1) % kSides)];
        v.insert(v.end(), {at(here), at(chain.front()), at(next)});
        for (std::size_t k = 0; k + 1 < chain.size(); ++k)
            if (chain[k] != chain[k + 1]) v.insert(v.end(), {at(next), at(chain[k]), at(chain[k + 1])});
    }
    if (!middle.clear) {
        // Wedges from the centre, each within its own part of the screen.
        auto& face = batch("").vertices;
        for (std::size_t i = 0; i < inner.size(); ++i)
            face.insert(face.end(), {at(Vec2(0.5f)), at(inner[i]), at(inner[(i + 1) % inner.size()])});
    }
}

void UiDrawList::setWholePictures(bool on) {
    wholePictures = on;
}

void UiDrawList::addRadial(Vec2 min, Vec2 max, float amount, int origin, bool clockwise, Vec4 color,
                           const std::string& texture) {
    amount = std::clamp(amount, 0.0f, 1.0f);
    if (amount <= 0.0f || color.a <= 0.0f) return;
    Vec2 centre = (min + max) * 0.5f, half = (max - min) * 0.5f;
    if (half.x <= 0.0f || half.y <= 0.0f) return;
    // Fill origins: 0 bottom, 1 right, 2 top, 3 left.
    const float kTwoPi = glm::two_pi<float>();
    // The double modulo brings any origin into 0 to 3, negative ones included: -1 becomes 3.
    float start = static_cast<float>(((origin % 4) + 4) % 4) * glm::half_pi<float>();
    float sweep = amount * kTwoPi;
    auto pointAt = [&](float angle) {
        // Increasing angle turns counter-clockwise (y up): bottom, right, top, left.
        float a = clockwise ? start - angle : start + angle;
        Vec2 dir(std::sin(a), -std::cos(a));
        // Onto the rectangle's edge (a square fill stretched to the rectangle).
        float t = 1.0f / std::max(std::abs(dir.x), std::abs(dir.y));
        // At 45 degrees dir is (0.707, -0.707) and t is 1.414, which reaches the corner (1, -1)
        // before half stretches it to the rectangle.
        return centre + dir * t * half;
    };
    // Steps of a 64th of a turn include the multiples of 45 degrees, so a fan passing a corner has
    // a vertex there and does not cut it off. An amount of 0.25 gives 0, fifteen steps and the end
    // angle, hence 16 triangles.
    std::vector<float> angles{0.0f, sweep};
    for (int i = 1; i < 64; ++i) {
        float a = static_cast<float>(i) * kTwoPi / 64.0f;
        if (a < sweep) angles.push_back(a);
    }
    // The end angle was put in second, and the fan needs its angles in rising order.
    std::sort(angles.begin(), angles.end());
    auto& v = batch(texture).vertices;
    auto uvOf = [&](Vec2 p) { return (p - min) / (max - min); };
    for (std::size_t i = 0; i + 1 < angles.size(); ++i) {
        Vec2 p0 = pointAt(angles[i]), p1 = pointAt(angles[i + 1]);
        v.push_back({centre, Vec2(0.5f), color});
        v.push_back({p0, uvOf(p0), color});
        v.push_back({p1, uvOf(p1), color});
    }
}

int UiDrawList::segmentsFor(float radius) const {
    return cornerSegments(radius * pixelScale_);
}

void UiDrawList::addRoundedRect(Vec2 min, Vec2 max, float radius, Vec4 color, const std::string& texture,
                                float feather) {
    if (color.a <= 0.0f || max.x <= min.x || max.y <= min.y) return;
    feather = std::max(feather, 0.0f);
    auto& v = batch(texture).vertices;
    Vec2 uvScale = Vec2(1.0f) / (max - min), uvOrigin = -min * uvScale;
    // Both outlines of the soft edge share a count, set by the larger (outer) curve.
    const float r = std::clamp(radius, 0.0f, std::min(max.x - min.x, max.y - min.y) * 0.5f);
    const int segments = segmentsFor(r + feather);
    std::vector<Vec2> edge = roundedOutline(min, max, r, segments);
    // A square-cornered rectangle is two triangles; a picture's face a fan from the centre over
    // the outline's distinct points.
    std::vector<Vec2> face;
    face.reserve(edge.size());
    for (Vec2 p : edge)
        if (face.empty() || p != face.back()) face.push_back(p);
    while (face.size() > 1 && face.back() == face.front()) face.pop_back();
    auto corner = [&](Vec2 p) { return UiVertex{p, uvOrigin + p * uvScale, color}; };
    if (face.size() == 4) {
        v.insert(v.end(), {corner(face[0]), corner(face[1]), corner(face[2]), corner(face[0]),
                           corner(face[2]), corner(face[3])});
    } else if (face.size() > 4 && (texture.empty() || texture == "white")) {
        // The middle as one rectangle between the corners' centres, and each end (its two
        // corners and the side between) a fan from its lower corner's centre: few edges inside the
        // face, so few blocks of pixels that the rasteriser shades for two triangles (a fan from
        // the middle has a long edge per chord), and no more triangles. Where the pieces meet
        // along a rectangle's side, the line is upright, so they share its pixels exactly. A
        // circle is a fan from its centre, a pill a rectangle and its two ends. (Plain colour
        // only: a picture's coordinates found from other triangles could round the other way.)
        const int n = segments;
        float left = min.x + r, right = max.x - r, bottom = min.y + r;
        if (left >= right) left = right = (min.x + max.x) * 0.5f;
        if (bottom >= max.y - r) bottom = (min.y + max.y) * 0.5f;
        auto at = [&](int i) { return edge[static_cast<std::size_t>(i)]; };
        auto triangle = [&](Vec2 a, Vec2 b, Vec2 d) {
            if (degenerate(a, b, d) || (b.x - a.x) * (d.y - a.y) == (d.x - a.x) * (b.y - a.y)) return;
            v.insert(v.end(), {corner(a), corner(b), corner(d)});
        };
        triangle(at(4 * n + 3), at(0), at(2 * n + 1));
        triangle(at(4 * n + 3), at(2 * n + 1), at(2 * n + 2));
        for (int i = 0; i <= 2 * n; ++i) triangle(Vec2(right, bottom), at(i), at(i + 1));
        for (int i = 2 * n + 2; i <= 4 * n + 2; ++i) triangle(Vec2(left, bottom), at(i), at(i + 1));
    } else if (face.size() > 4) {
        const Vec2 centre = (min + max) * 0.5f;
        for (std::size_t i = 0; i < face.size(); ++i) {
            v.push_back({centre, Vec2(0.5f), color});
            v.push_back(corner(face[i]));
            v.push_back(corner(face[(i + 1) % face.size()]));
        }
    }
    if (feather > 0.0f)
        stitch(v, edge, color,
               roundedOutline(min - Vec2(feather), max + Vec2(feather), r + feather, segments),
               transparent(color), uvOrigin, uvScale);
}

void UiDrawList::addRoundedFrame(Vec2 min, Vec2 max, float radius, float width, Vec4 color, float feather) {
    if (color.a <= 0.0f || width <= 0.0f || max.x <= min.x || max.y <= min.y) return;
    width = std::min(width, std::min(max.x - min.x, max.y - min.y) * 0.5f);
    feather = std::max(feather, 0.0f);
    auto& v = batch("").vertices;
    const float r = std::clamp(radius, 0.0f, std::min(max.x - min.x, max.y - min.y) * 0.5f);
    const int segments = segmentsFor(r + feather);
    std::vector<Vec2> outer = roundedOutline(min, max, r, segments);
    std::vector<Vec2> inner =
        roundedOutline(min + Vec2(width), max - Vec2(width), std::max(r - width, 0.0f), segments);
    stitch(v, inner, color, outer, color, Vec2(0.0f), Vec2(0.0f));
    if (feather <= 0.0f) return;
    stitch(v, outer, color, roundedOutline(min - Vec2(feather), max + Vec2(feather), r + feather, segments),
           transparent(color), Vec2(0.0f), Vec2(0.0f));
    stitch(v, inner, color,
           roundedOutline(min + Vec2(width + feather), max - Vec2(width + feather),
                          std::max(r - width - feather, 0.0f), segments),
           transparent(color), Vec2(0.0f), Vec2(0.0f));
}

UiFonts UiFonts::shared() {
    return {Font::shared(), Font::title(), Font::icons()};
}

UiDrawList UiDrawList::build(const Font* font) {
    // The one font serves both body and titles. With no icon font given, icon texts are skipped.
    return build(UiFonts{font, font, nullptr});
}

UiDrawList UiDrawList::build(const UiFonts& fonts) {
    UiDrawList list;
    list.setPixelScale(UiRect::canvasScale(Screen::width(), Screen::height()));
    // Drawn last, over the button's own decorations and its neighbours.
    struct Ring {
        UiRectArea area;
        float radius = 0.0f;
        float alpha = 0.0f;
    };
    std::optional<Ring> focusRing;
    for (Component* c : UiSystem::drawOrder()) {
        GameObject& o = c->gameObject();
        auto* rect = o.getComponent<UiRect>();
        if (!rect) continue;
        UiRectArea area = pressedArea(o, rect->area());
        if (auto* img = dynamic_cast<Image*>(c)) {
            Vec4 color = img->color;
            auto* b = o.getComponent<Button>();
            if (b && !b->isActiveAndEnabled()) b = nullptr;
            if (b) color *= buttonTint(*b);
            float alpha = std::clamp(color.a * img->fadeAlpha(), 0.0f, 1.0f);
            addImage(list, *img, area, withAlpha(color, alpha));
            if (img->outlineWidth > 0.0f) {
                Vec4 oc = img->outlineColor;
                list.addRoundedFrame(area.min, area.max, img->cornerRadius, img->outlineWidth,
                                     withAlpha(oc, oc.a * img->fadeAlpha()));
            }
            if (b && b->interactable && b->focused()) {
                focusRing = {area, img->cornerRadius, img->fadeAlpha()};
            } else if (b && b->interactable && b->hovered) {
                list.addRoundedFrame(area.min, area.max, img->cornerRadius, kHoverOutlineWidth,
                                     Vec4(1.0f, 1.0f, 1.0f, 0.85f * img->fadeAlpha()));
            }
        } else if (auto* text = dynamic_cast<Text*>(c)) {
            const Font* font = text->face == FontFace::Title   ? fonts.title
                               : text->face == FontFace::Icons ? fonts.icons
                                                               : fonts.body;
            const std::string& tex = text->face == FontFace::Title   ? kTitleFontTexture
                                     : text->face == FontFace::Icons ? kIconFontTexture
                                                                     : kFontTexture;
            if (!font || text->text.empty()) continue;
            Vec4 color = withAlpha(text->color, text->drawnAlpha());
            if (auto* b = o.getComponentInParent<Button>(); b && b->isActiveAndEnabled() && !b->interactable)
                color.a *= b->disabledColor.a;  // a disabled button's label fades with its face
            float size = text->fontSize * (area.size().x / std::max(rect->area().size().x, 1e-3f));
            auto glyphs = font->layout(text->text, size, area, text->alignment);
            int passes = text->bold ? 2 : 1;
            for (int p = 0; p < passes; ++p) {
                Vec2 nudge(static_cast<float>(p) * size * 0.03f, 0.0f);
                for (const auto& g : glyphs)
                    list.addRect(g.min + nudge, g.max + nudge, g.uvMin, g.uvMax, color, tex);
            }
        } else if (auto* stick = dynamic_cast<Joystick*>(c)) {
            // Base ring and a knob that shows the current deflection.
            Vec2 centre = area.center();
            float baseR = std::max(std::min(area.size().x, area.size().y) * 0.5f, stick->radius);
            list.addPicture(centre - Vec2(baseR), centre + Vec2(baseR), Vec4(1, 1, 1, 0.3f), kCircleTexture);
            Vec2 knob = centre + stick->value() * stick->radius;
            float knobR = baseR * 0.45f;
            list.addPicture(knob - Vec2(knobR), knob + Vec2(knobR), Vec4(1, 1, 1, 0.75f), kCircleTexture);
        }
    }
    if (focusRing) {
        float out = kFocusRingGap + kFocusRingWidth;
        list.addRoundedFrame(focusRing->area.min - Vec2(out), focusRing->area.max + Vec2(out),
                             focusRing->radius + out, kFocusRingWidth,
                             withAlpha(kFocusColor, focusRing->alpha));
    }
    return list;
}

}  // namespace ts
