#pragma once
// Building blocks for the screens content builds (the gameplay HUD, the garage's overlays):
// anchored elements, labels, round buttons bound to operations by name (on click, or on press and
// release for fire buttons), joysticks and the touch strip. Buttons and sticks carry the control
// names the key and game-controller bindings look for.
#include <string>
#include <string_view>

#include "platform/core/Types.h"
#include "platform/ui/Ui.h"

namespace ts {

class Component;
class GameObject;
class Joystick;
class World;

namespace uikit {

inline const Vec4 kPanelColour{0.02f, 0.10f, 0.18f, 0.88f};
inline const Vec4 kButtonColour{0.85f, 0.92f, 1.0f, 1.0f};
inline const Vec4 kCaptionColour{0.05f, 0.10f, 0.20f, 1.0f};
inline const Vec4 kHudTextColour{0.90f, 0.97f, 1.0f, 1.0f};

// A UI element placed by one anchor point; the pivot sits on the anchor.
GameObject* element(World& w, const std::string& name, GameObject* parent, Vec2 anchor, Vec2 position,
                    Vec2 size);
// Fills its parent.
GameObject* stretched(World& w, const std::string& name, GameObject* parent);
Text* label(World& w, const std::string& name, GameObject* parent, Vec2 anchor, Vec2 position, Vec2 size,
            const std::string& text, float fontSize, TextAnchor alignment = TextAnchor::MiddleCenter);

// The icon shown on a button with this caption; 0 when it has none.
char32_t iconFor(std::string_view caption);
// A button with a caption (and the caption's icon); `control` (may be null) is the name the bindings know it
// by.
Button* button(World& w, const std::string& name, GameObject* parent, Vec2 anchor, Vec2 position, Vec2 size,
               const std::string& caption, const char* control);
// The same, its click bound to `operation` of `target`.
Button* clickButton(World& w, const std::string& name, GameObject* parent, Vec2 anchor, Vec2 position,
                    Vec2 size, const std::string& caption, Component* target, const char* operation,
                    const char* control = nullptr);
// The same, bound to the press (and, when given, the release) instead of the click.
Button* pressButton(World& w, const std::string& name, GameObject* parent, Vec2 anchor, Vec2 position,
                    Vec2 size, const std::string& caption, Component* target, const char* pressOperation,
                    const char* releaseOperation, const char* control = nullptr);

// An on-screen stick named `name` (the bindings know it by that name) with a ring and a knob.
Joystick* joystick(World& w, const std::string& name, GameObject* parent, Vec2 anchor, Vec2 position,
                   float diameter);

}  // namespace uikit
}  // namespace ts
