#include "platform/ui/UiDrawList.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/constants.hpp>

#include "platform/core/GameObject.h"
#include "platform/joystick/Joystick.h"
#include "platform/ui/Font.h"
#include "platform/ui/Ui.h"

namespace ts {

namespace {

Vec4 withAlpha(Vec4 c, float alpha) {
    c.a = std::clamp(alpha, 0.0f, 1.0f);  // faded panels may count past 1; that draws opaque
    return c;
}

// The look a button gives the graphic on its own object.
Vec4 buttonTint(const Button& b) {
    if (!b.interactable) return b.disabledColor;
    if (b.held()) return b.pressedColor;
    if (b.hovered) return b.highlightedColor;
    return b.normalColor;
}

void addImage(UiDrawList& list, const Image& img, const UiRectArea& a, Vec4 color) {
    float fill = img.fillAmount();
    const std::string& tex = img.texture;
    switch (img.fillMethod) {
        case FillMethod::None:
            list.addRect(a.min, a.max, Vec2(0, 0), Vec2(1, 1), color, tex);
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
    if (batches_.empty() || batches_.back().texture != texture) batches_.push_back({texture, {}});
    return batches_.back();
}

void UiDrawList::addRect(Vec2 min, Vec2 max, Vec2 uvMin, Vec2 uvMax, Vec4 color, const std::string& texture) {
    if (color.a <= 0.0f || max.x <= min.x || max.y <= min.y) return;
    auto& v = batch(texture).vertices;
    UiVertex a{min, uvMin, color}, b{Vec2(max.x, min.y), Vec2(uvMax.x, uvMin.y), color}, c{max, uvMax, color},
        d{Vec2(min.x, max.y), Vec2(uvMin.x, uvMax.y), color};
    v.insert(v.end(), {a, b, c, a, c, d});
}

void UiDrawList::addRadial(Vec2 min, Vec2 max, float amount, int origin, bool clockwise, Vec4 color,
                           const std::string& texture) {
    amount = std::clamp(amount, 0.0f, 1.0f);
    if (amount <= 0.0f || color.a <= 0.0f) return;
    Vec2 centre = (min + max) * 0.5f, half = (max - min) * 0.5f;
    if (half.x <= 0.0f || half.y <= 0.0f) return;
    // Fill origins: 0 bottom, 1 right, 2 top, 3 left.
    const float kTwoPi = glm::two_pi<float>();
    float start = static_cast<float>(((origin % 4) + 4) % 4) * glm::half_pi<float>();
    float sweep = amount * kTwoPi;
    auto pointAt = [&](float angle) {
        // Increasing angle turns counter-clockwise (y up): bottom, right, top, left.
        float a = clockwise ? start - angle : start + angle;
        Vec2 dir(std::sin(a), -std::cos(a));
        // Onto the rectangle's edge (a square fill stretched to the rectangle).
        float t = 1.0f / std::max(std::abs(dir.x), std::abs(dir.y));
        return centre + dir * t * half;
    };
    std::vector<float> angles{0.0f, sweep};
    for (int i = 1; i < 64; ++i) {
        float a = static_cast<float>(i) * kTwoPi / 64.0f;
        if (a < sweep) angles.push_back(a);
    }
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

UiDrawList UiDrawList::build(const Font* font) {
    UiDrawList list;
    for (Component* c : UiSystem::drawOrder()) {
        GameObject& o = c->gameObject();
        auto* rect = o.getComponent<UiRect>();
        if (!rect) continue;
        UiRectArea area = rect->area();
        if (auto* img = dynamic_cast<Image*>(c)) {
            Vec4 color = img->color;
            if (auto* b = o.getComponent<Button>(); b && b->isActiveAndEnabled()) color *= buttonTint(*b);
            addImage(list, *img, area, withAlpha(color, color.a * img->fadeAlpha()));
        } else if (auto* text = dynamic_cast<Text*>(c)) {
            if (!font || text->text.empty()) continue;
            Vec4 color = withAlpha(text->color, text->drawnAlpha());
            auto glyphs = font->layout(text->text, text->fontSize, area, text->alignment);
            int passes = text->bold ? 2 : 1;
            for (int p = 0; p < passes; ++p) {
                Vec2 nudge(static_cast<float>(p) * text->fontSize * 0.03f, 0.0f);
                for (const auto& g : glyphs)
                    list.addRect(g.min + nudge, g.max + nudge, g.uvMin, g.uvMax, color, kFontTexture);
            }
        } else if (auto* stick = dynamic_cast<Joystick*>(c)) {
            // Base ring and a knob that shows the current deflection.
            Vec2 centre = area.center();
            float baseR = std::max(std::min(area.size().x, area.size().y) * 0.5f, stick->radius);
            list.addRect(centre - Vec2(baseR), centre + Vec2(baseR), Vec2(0), Vec2(1), Vec4(1, 1, 1, 0.3f),
                         kCircleTexture);
            Vec2 knob = centre + stick->value() * stick->radius;
            float knobR = baseR * 0.45f;
            list.addRect(knob - Vec2(knobR), knob + Vec2(knobR), Vec2(0), Vec2(1), Vec4(1, 1, 1, 0.75f),
                         kCircleTexture);
        }
    }
    return list;
}

}  // namespace ts
