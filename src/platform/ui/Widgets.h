#pragma once
// The game's look, as builders of UI objects: full-screen canvases, dark translucent panels with a
// title in the display face, rounded buttons with an icon and a short label, and text labels.
// Screens are put together from these so every menu and overlay shares one style.
//
// An icon on a button:   ui::button(w, parent, "Pause", {.pos = {...}, .size = {120, 120},
//                                                        .icon = icons::kPause});
// An icon on an existing button object:   ui::addIcon(w, buttonObject, icons::kPause, 64.0f);
#include <string>

#include "platform/core/GameObject.h"
#include "platform/ui/Icons.h"
#include "platform/ui/Ui.h"

namespace ts {

class World;
class GameObject;

namespace ui {

inline const Vec4 kPanelColor{8.0f / 255.0f, 24.0f / 255.0f, 40.0f / 255.0f, 0.72f};
inline const Vec4 kButtonColor{0.09f, 0.29f, 0.42f, 0.86f};
inline const Vec4 kPrimaryColor{0.05f, 0.55f, 0.72f, 0.92f};
inline const Vec4 kDangerColor{1.0f, 0.30f, 0.30f, 0.9f};  // #FF4D4D
inline const Vec4 kAccent{0.247f, 0.816f, 1.0f, 1.0f};     // #3FD0FF
inline const Vec4 kGold{1.0f, 0.788f, 0.251f, 1.0f};       // #FFC940
inline const Vec4 kTextColor{0.93f, 0.97f, 1.0f, 1.0f};
inline constexpr float kPanelRadius = 16.0f;

// A root canvas over the whole window; higher sortOrder draws on top.
GameObject* canvas(World& w, const std::string& name, int sortOrder = 0);
// An element `size` big at `pos` from the anchor point of its parent (0..1 on each axis).
GameObject* rect(World& w, GameObject* parent, const std::string& name, Vec2 pos, Vec2 size,
                 Vec2 anchor = Vec2(0.5f));
// Stretched over its parent, `inset` in from every side.
GameObject* fill(World& w, GameObject* parent, const std::string& name, float inset = 0.0f);

Text* label(World& w, GameObject* parent, const std::string& name, const std::string& text, Vec2 pos,
            Vec2 size, float fontSize = 40.0f, TextAnchor align = TextAnchor::MiddleCenter,
            FontFace face = FontFace::Body);

// A panel with its title along the top (no title when empty); `focus` makes it a FocusScope.
GameObject* panel(World& w, GameObject* parent, const std::string& name, Vec2 pos, Vec2 size,
                  const std::string& title = "", bool focus = false, Vec2 anchor = Vec2(0.5f));

struct ButtonSpec {
    Vec2 pos{0.0f};
    Vec2 size{320.0f, 110.0f};
    char32_t icon = 0;  // centred, or left of the label when both are given
    std::string label;  // short; under the icon on tall square buttons
    Vec4 color = kButtonColor;
    float radius = -1.0f;  // < 0: a third of the height; half the height makes it round
    float fontSize = 40.0f;
    Vec2 anchor{0.5f};
};
Button* button(World& w, GameObject* parent, const std::string& name, const ButtonSpec& desc);
// An icon child centred on `parent` (a button, a badge); returns its text.
Text* addIcon(World& w, GameObject* parent, char32_t icon, float size, Vec2 offset = Vec2(0.0f));

}  // namespace ui

// A list wider than its viewport that scrolls sideways: dragged by a finger or the mouse on its
// drag area, and brought round to whichever of its buttons holds the keyboard focus. Items that
// leave the viewport fade out at its edges.
class ScrollList : public Behaviour {
    TS_COMPONENT(ScrollList)
public:
    Ref<DragArea> area;
    Ref<UiRect> content;  // a child of this object, centred on it
    float contentWidth = 0.0f;
    float offset = 0.0f;  // canvas units the content is moved to the right

    void onUpdate() override;
    float maxOffset() const;
};

}  // namespace ts
