/*
 * Builds UI objects out of rects, images, texts and buttons, and scrolls a wide list sideways.
 * rect() is the base that label(), panel() and button() add components to, while canvas() and
 * fill() stretch over their parent instead. Each builder creates its object in the given World and
 * returns the object or its main component for the caller to adjust. ScrollList works per frame:
 * it gathers drag and focus corrections into one offset, limits it, and only then moves the
 * content.
 */
#include "platform/ui/Widgets.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/World.h"

namespace ts::ui {

GameObject* canvas(World& w, const std::string& name, int sortOrder) {
    GameObject* o = w.createObject(name);
    o->addComponent<Canvas>()->sortOrder = sortOrder;
    auto* r = o->addComponent<UiRect>();
    r->anchorMin = Vec2(0.0f);
    r->anchorMax = Vec2(1.0f);
    r->size = Vec2(0.0f);
    return o;
}

GameObject* rect(World& w, GameObject* parent, const std::string& name, Vec2 pos, Vec2 size, Vec2 anchor) {
    GameObject* o = w.createObject(name, parent);
    auto* r = o->addComponent<UiRect>();
    r->anchorMin = r->anchorMax = anchor;
    r->anchoredPosition = pos;
    r->size = size;
    return o;
}

GameObject* fill(World& w, GameObject* parent, const std::string& name, float inset) {
    GameObject* o = w.createObject(name, parent);
    auto* r = o->addComponent<UiRect>();
    r->anchorMin = Vec2(0.0f);
    r->anchorMax = Vec2(1.0f);
    // With the anchors spread over the parent, size is the difference from the parent's size: an
    // inset of 10 gives -20, which is 10 off each side.
    r->size = Vec2(-2.0f * inset);
    return o;
}

Text* label(World& w, GameObject* parent, const std::string& name, const std::string& text, Vec2 pos,
            Vec2 size, float fontSize, TextAnchor align, FontFace face) {
    auto* t = rect(w, parent, name, pos, size)->addComponent<Text>();
    t->text = text;
    t->fontSize = fontSize;
    t->alignment = align;
    t->face = face;
    t->color = kTextColor;
    return t;
}

GameObject* panel(World& w, GameObject* parent, const std::string& name, Vec2 pos, Vec2 size,
                  const std::string& title, bool focus, Vec2 anchor) {
    GameObject* o = rect(w, parent, name, pos, size, anchor);
    auto* img = o->addComponent<Image>();
    img->color = kPanelColor;
    img->cornerRadius = kPanelRadius;
    img->outlineWidth = 2.0f;
    img->outlineColor = Vec4(kAccent.r, kAccent.g, kAccent.b, 0.25f);
    if (focus) o->addComponent<FocusScope>();
    if (!title.empty()) {
        GameObject* t =
            rect(w, o, "Title", Vec2(0.0f, -60.0f), Vec2(size.x - 80.0f, 90.0f), Vec2(0.5f, 1.0f));
        auto* text = t->addComponent<Text>();
        text->text = title;
        text->fontSize = 72.0f;
        text->face = FontFace::Title;
        text->color = kTextColor;
    }
    return o;
}

Text* addIcon(World& w, GameObject* parent, char32_t icon, float size, Vec2 offset) {
    GameObject* o = w.createObject("Icon", parent);
    auto* r = o->addComponent<UiRect>();
    r->anchorMin = r->anchorMax = Vec2(0.5f);
    r->anchoredPosition = offset;
    // button() counts on this factor when it places a label beside an icon.
    r->size = Vec2(size * 1.2f);
    auto* t = o->addComponent<Text>();
    t->text = iconText(icon);
    t->face = FontFace::Icons;
    t->fontSize = size;
    t->color = kTextColor;
    return t;
}

// The layout follows from what is given and the shape. An icon alone is centred; with a label, a
// height of at least 0.8 of the width stacks them, and anything wider puts them side by side. So
// 120 by 120 stacks, while the default 320 by 110 does not. With neither, only the background is
// made.
Button* button(World& w, GameObject* parent, const std::string& name, const ButtonSpec& desc) {
    GameObject* o = rect(w, parent, name, desc.pos, desc.size, desc.anchor);
    auto* img = o->addComponent<Image>();
    img->color = desc.color;
    img->cornerRadius = desc.radius >= 0.0f ? desc.radius : desc.size.y / 3.0f;
    auto* b = o->addComponent<Button>();
    bool tall = desc.size.y >= desc.size.x * 0.8f;
    if (desc.icon && desc.label.empty()) {
        addIcon(w, o, desc.icon, std::min(desc.size.x, desc.size.y) * 0.55f);
    } else if (desc.icon && tall) {
        // Square buttons: the icon above a short label.
        addIcon(w, o, desc.icon, desc.size.y * 0.42f, Vec2(0.0f, desc.size.y * 0.12f));
        label(w, o, "Label", desc.label, Vec2(0.0f, -desc.size.y * 0.3f),
              Vec2(desc.size.x, desc.size.y * 0.3f), desc.fontSize * 0.75f);
    } else if (desc.icon) {
        float iconSize = desc.size.y * 0.5f;
        // Centres the icon in a square at the left end. For 320 by 110 that is -105, and its 66
        // wide box ends at -72, exactly where the 199 wide label centred on 27.5 begins. Change
        // these factors together or the two will overlap or drift apart.
        float left = -desc.size.x * 0.5f + desc.size.y * 0.5f;
        addIcon(w, o, desc.icon, iconSize, Vec2(left, 0.0f));
        label(w, o, "Label", desc.label, Vec2(desc.size.y * 0.25f, 0.0f),
              Vec2(desc.size.x - desc.size.y * 1.1f, desc.size.y), desc.fontSize);
    } else if (!desc.label.empty()) {
        label(w, o, "Label", desc.label, Vec2(0.0f), desc.size, desc.fontSize);
    }
    return b;
}

}  // namespace ts::ui

namespace ts {

// The content is centred, so it sticks out equally on both sides and can move half the excess
// either way: 1500 wide in a view of 1000 gives 250. Content that fits gives 0 and stays centred.
float ScrollList::maxOffset() const {
    auto* r = gameObject().getComponent<UiRect>();
    float view = r ? r->area().size().x : 0.0f;
    return std::max(0.0f, (contentWidth - view) * 0.5f);
}

void ScrollList::onUpdate() {
    UiRect* c = content.get();
    if (!c) return;
    if (DragArea* d = area.get()) offset += d->dragAmount().x;
    // Keep the focused item in view.
    auto* view = gameObject().getComponent<UiRect>();
    Button* f = UiFocus::focused();
    // Only direct children of the content count as items. Areas are measured before this frame's
    // offset is written, so a drag that takes the focused item out of view is corrected on a later
    // update. An item starting 20 left of the view adds 20 to the offset.
    if (view && f && f->gameObject().parent() == &c->gameObject()) {
        UiRectArea v = view->area(), item = f->gameObject().getComponent<UiRect>()->area();
        if (item.min.x < v.min.x) offset += v.min.x - item.min.x;
        if (item.max.x > v.max.x) offset -= item.max.x - v.max.x;
    }
    float limit = maxOffset();
    // Clamped last, so neither a drag nor the focus correction can pull the content past its ends.
    offset = std::clamp(offset, -limit, limit);
    c->anchoredPosition.x = offset;
}

}  // namespace ts
