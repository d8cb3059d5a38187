/*
 * Builds UI objects in layers: element() and stretched() make an object with a placed UiRect,
 * label(), button() and joystick() add components to one, and clickButton() and pressButton()
 * attach operations to a finished button. What was made is returned, so a caller can go on
 * adjusting it, and nothing is remembered between calls. The caption passed to button() also picks
 * the layout: one that iconFor() knows gets an icon with small text, any other gets plain large
 * text.
 */
#include "content/UiKit.h"

#include <algorithm>

#include "platform/core/World.h"
#include "platform/input/ControlName.h"
#include "platform/joystick/Joystick.h"
#include "platform/ui/Icons.h"
#include "platform/ui/Widgets.h"

namespace ts::uikit {

// The match is exact and case-sensitive, which is why "Next" and "Next Level" each need an entry;
// "next" would find nothing.
char32_t iconFor(std::string_view caption) {
    struct Entry {
        std::string_view caption;
        char32_t icon;
    };
    static constexpr Entry kIcons[] = {{"II", icons::kPause},
                                       {"Pause", icons::kPause},
                                       {"Resume", icons::kPlay},
                                       {"Restart", icons::kReplay},
                                       {"Reset", icons::kReplay},
                                       {"Next", icons::kSkipNext},
                                       {"Next Level", icons::kSkipNext},
                                       {"Menu", icons::kHome},
                                       {"Main Menu", icons::kHome},
                                       {"Light", icons::kLightbulb},
                                       {"View", icons::kVideocam},
                                       {"Fire", icons::kGpsFixed},
                                       {"Gun", icons::kTrackChanges},
                                       {"Car", icons::kDirectionsCar},
                                       {"Robot", icons::kSmartToy},
                                       {"Lift", icons::kDoubleArrowUp},
                                       {"Shark", icons::kSportsEsports}};
    for (const Entry& e : kIcons)
        if (e.caption == caption) return e.icon;
    // Zero tests as false in button(), which then keeps the plain text layout.
    return 0;
}

// Anchor and pivot are the same point, so with anchor x = 1 the element's right edge sits on its
// parent's right edge and a position x of -20 pulls it 20 units inward.
GameObject* element(World& w, const std::string& name, GameObject* parent, Vec2 anchor, Vec2 position,
                    Vec2 size) {
    GameObject* o = w.createObject(name, parent);
    auto* r = o->addComponent<UiRect>();
    r->anchorMin = anchor;
    r->anchorMax = anchor;
    r->pivot = anchor;
    r->anchoredPosition = position;
    r->size = size;
    return o;
}

GameObject* stretched(World& w, const std::string& name, GameObject* parent) {
    GameObject* o = w.createObject(name, parent);
    auto* r = o->addComponent<UiRect>();
    r->anchorMin = Vec2(0.0f);
    r->anchorMax = Vec2(1.0f);
    // With the anchors at opposite corners, size is what is added to the parent's own: zero
    // matches it exactly, a negative value leaves a margin.
    r->size = Vec2(0.0f);
    return o;
}

Text* label(World& w, const std::string& name, GameObject* parent, Vec2 anchor, Vec2 position, Vec2 size,
            const std::string& text, float fontSize, TextAnchor alignment) {
    auto* t = element(w, name, parent, anchor, position, size)->addComponent<Text>();
    t->text = text;
    t->fontSize = fontSize;
    t->alignment = alignment;
    t->color = kHudTextColour;
    return t;
}

Button* button(World& w, const std::string& name, GameObject* parent, Vec2 anchor, Vec2 position, Vec2 size,
               const std::string& caption, const char* control) {
    GameObject* o = element(w, name, parent, anchor, position, size);
    if (control) o->addComponent<ControlName>(control);
    auto* image = o->addComponent<Image>();
    image->color = kButtonColour;
    image->cornerRadius = size.y * 0.25f;
    auto* b = o->addComponent<Button>();
    // The caption lives on its own child, so its rectangle can shrink without changing the face or
    // the area of the button.
    GameObject* c = stretched(w, "Label", o);
    auto* t = c->addComponent<Text>();
    t->text = caption;
    t->fontSize = size.y < 150.0f ? 32.0f : 40.0f;
    t->color = kCaptionColour;
    // The icon in the middle, the caption small under it; a sign that says it all ("II") shows
    // only its icon.
    if (char32_t icon = iconFor(caption)) {
        // The shorter side sets the scale, so a wide button's icon still fits: 300 x 120 gives
        // side 120, an icon of 50.4 raised by 12, and a caption of 20.4.
        const float side = std::min(size.x, size.y);
        const bool alone = caption == "II";
        Text* glyph =
            ui::addIcon(w, o, icon, side * (alone ? 0.5f : 0.42f), Vec2(0.0f, alone ? 0.0f : side * 0.1f));
        glyph->color = kCaptionColour;
        // The limits keep captions readable on small buttons and modest on large ones: side 100
        // gives 18 instead of 17, side 200 gives 30 instead of 34.
        t->fontSize = std::clamp(side * 0.17f, 18.0f, 30.0f);
        t->alignment = TextAnchor::LowerCenter;
        // The text is only made invisible; the component still holds "II".
        if (alone) t->color.a = 0.0f;
        auto* r = c->getComponent<UiRect>();
        r->size = Vec2(-side * 0.1f);  // a margin inside the face
    }
    return b;
}

Button* clickButton(World& w, const std::string& name, GameObject* parent, Vec2 anchor, Vec2 position,
                    Vec2 size, const std::string& caption, Component* target, const char* operation,
                    const char* control) {
    Button* b = button(w, name, parent, anchor, position, size, caption, control);
    // The operation is passed as a string, so the compiler can't catch a misspelt or renamed one.
    b->bind(target, operation);
    return b;
}

Button* pressButton(World& w, const std::string& name, GameObject* parent, Vec2 anchor, Vec2 position,
                    Vec2 size, const std::string& caption, Component* target, const char* pressOperation,
                    const char* releaseOperation, const char* control) {
    Button* b = button(w, name, parent, anchor, position, size, caption, control);
    b->onPressed.push_back({Ref<Component>(target), pressOperation, {}});
    // A null release operation adds no entry, leaving a button that acts on the press alone.
    if (releaseOperation) b->onReleased.push_back({Ref<Component>(target), releaseOperation, {}});
    return b;
}

Joystick* joystick(World& w, const std::string& name, GameObject* parent, Vec2 anchor, Vec2 position,
                   float diameter) {
    GameObject* o = element(w, name, parent, anchor, position, Vec2(diameter));
    auto* stick = o->addComponent<Joystick>();
    // A stick 200 across gets a radius of 70, inside its half-width of 100.
    stick->radius = diameter * 0.35f;
    return stick;
}

}  // namespace ts::uikit
