#pragma once
// UI elements are components on scene objects laid out in a 1920x1080 reference canvas that is
// scaled to the window. Canvas units have their origin at the bottom-left corner, y up.
#include <functional>
#include <string>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Types.h"

namespace ts {

inline constexpr float kCanvasWidth = 1920.0f;
inline constexpr float kCanvasHeight = 1080.0f;

struct UiRectArea {
    Vec2 min{0.0f};
    Vec2 max{0.0f};
    bool contains(Vec2 p) const { return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y; }
    Vec2 size() const { return max - min; }
    Vec2 center() const { return (min + max) * 0.5f; }
};

// Marks the root of a UI tree; children with a UiRect are laid out inside it.
class Canvas : public Behaviour {
    TS_COMPONENT(Canvas)
public:
    int sortOrder = 0;  // higher draws on top and is hit first
};

// Where an element sits within its parent's rectangle: anchors are fractions of the parent,
// offsets are canvas units from the anchor points (the usual anchor-and-offset layout).
class UiRect : public Behaviour {
    TS_COMPONENT(UiRect)
public:
    Vec2 anchorMin{0.5f};
    Vec2 anchorMax{0.5f};
    Vec2 pivot{0.5f};
    Vec2 anchoredPosition{0.0f};
    Vec2 size{100.0f};  // extra size beyond the anchored span

    // Rectangle in canvas units.
    UiRectArea area() const;
    // Canvas scaling: canvas units to screen pixels for a window of w x h (matches width and
    // height half and half, so the HUD keeps its proportions on any window).
    static float canvasScale(int w, int h);
    static Vec2 canvasToScreen(Vec2 canvas, int w, int h);
    static Vec2 screenToCanvas(Vec2 screen, int w, int h);
    static UiRectArea canvasArea(int w, int h);  // the visible canvas, which grows on wide windows
};

// Anything drawn: colour, hit testing, and an opacity fade.
class Graphic : public Behaviour {
public:
    Vec4 color{1.0f};
    bool raycastTarget = true;

    // Fades the drawn opacity to `alpha` over `duration` seconds of game time (real time when
    // ignoreTimeScale). The colour's own alpha is kept; the fade multiplies it. Hiding the
    // element ends the fade at its target.
    void crossFadeAlpha(float alpha, float duration, bool ignoreTimeScale);
    float fadeAlpha() const { return fadeAlpha_; }
    float drawnAlpha() const { return color.a * fadeAlpha_; }
    // Advances every running fade; the UI system calls this once per frame.
    static void advanceFades(float gameDt, float realDt);

    void onDisable() override;

private:
    float fadeAlpha_ = 1.0f;
    float fadeFrom_ = 1.0f, fadeTo_ = 1.0f, fadeDuration_ = 0.0f, fadeElapsed_ = 0.0f;
    bool fadeRealTime_ = false;
    bool fading_ = false;
};

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

// Body text, titles in the display face, or icons of the icon font (see Icons.h).
enum class FontFace { Body, Title, Icons };

class Text : public Graphic {
    TS_COMPONENT(Text)
public:
    std::string text;  // UTF-8; "\n" and "\r\n" break lines
    float fontSize = 40.0f;
    TextAnchor alignment = TextAnchor::MiddleCenter;
    bool bold = false;
    FontFace face = FontFace::Body;
    Text() { raycastTarget = false; }
};

enum class FillMethod { None, Horizontal, Vertical, Radial360 };

class Image : public Graphic {
    TS_COMPONENT(Image)
public:
    std::string texture;  // name of a procedural texture; empty draws a plain rectangle
    FillMethod fillMethod = FillMethod::None;
    int fillOrigin = 0;  // horizontal: 0 left, 1 right; radial: 0 bottom, 1 right, 2 top, 3 left
    bool fillClockwise = true;
    float cornerRadius = 0.0f;  // canvas units; round buttons and rings
    float outlineWidth = 0.0f;  // canvas units; > 0 draws a rounded frame of `outlineColor`
    Vec4 outlineColor{1.0f};

    float fillAmount() const { return fillAmount_; }
    void setFillAmount(float v) { fillAmount_ = v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : (v == v ? v : 0.0f)); }

private:
    float fillAmount_ = 1.0f;
};

// A bound operation: content binds buttons to behaviours' operations by name.
struct UiBinding {
    Ref<Component> target;
    std::string operation;
    OpArg arg;
    bool invoke() const;
};

class Button : public Behaviour {
    TS_COMPONENT(Button)
public:
    bool interactable = true;
    std::vector<UiBinding> onClick;     // on release over the button (a click)
    std::vector<UiBinding> onPressed;   // pointer went down on it
    std::vector<UiBinding> onReleased;  // pointer went up, wherever it is
    std::vector<std::function<void()>> clickCallbacks;
    // Tints of the button's own image: hovered a little lighter, pressed brighter, disabled faint.
    Vec4 normalColor{1.0f}, highlightedColor{1.12f, 1.12f, 1.12f, 1.0f}, pressedColor{1.3f, 1.3f, 1.3f, 1.0f},
        disabledColor{1.0f, 1.0f, 1.0f, 0.4f};
    float pressedScale = 0.94f;  // the face shrinks a little while held

    // A finger or the mouse could reach it: active, enabled and interactable.
    bool canPress() const { return isActiveAndEnabled() && interactable; }
    // Press and release in one go, as a tap does. Returns false when it cannot be pressed.
    bool click();
    void pointerDown();
    void pointerUp(bool over);
    bool held() const { return held_; }
    // Automation (recordings of a game) hears of every press and release, whoever makes it.
    using PressObserver = std::function<void(Button&, bool down, bool over)>;
    static void setPressObserver(PressObserver observer);
    bool hovered = false;
    bool focused() const;  // holds the keyboard and controller focus

    // Adds a click binding. A target without that operation is refused at once with one message
    // naming this button and the operation (false), rather than failing on every press.
    bool bind(Component* target, std::string operation, OpArg arg = {});
    void onDisable() override { held_ = false; }

private:
    bool held_ = false;
};

// A touch area that reports how far the finger moved over it this frame (canvas units).
class DragArea : public Behaviour {
    TS_COMPONENT(DragArea)
public:
    float sensitivity = 1.0f;
    // When set, the horizontal drag of each frame also feeds this touch-input axis (x axisScale).
    std::string touchAxis;
    float touchAxisScale = 1.0f;
    Vec2 dragAmount() const { return frameDrag_ * sensitivity; }
    bool touching() const { return touching_; }

    // Device side.
    void addDrag(Vec2 d) { pending_ += d; }
    void setTouching(bool on) { touching_ = on; }
    // At frame start: what was gathered becomes this frame's amount.
    void latch();
    // Every drag area that has come to life, so the frame start need not walk the scene.
    static const std::vector<DragArea*>& all();

    void onCreate() override;
    void onDestroy() override;

private:
    Vec2 pending_{0.0f};
    Vec2 frameDrag_{0.0f};
    bool touching_ = false;
    bool axisFed_ = false;
};

// Marks a screen whose buttons the keyboard and a game controller walk: Tab and Shift+Tab, the
// arrows, the d-pad and the left stick move the focus; Return, Space and pad A press the focused
// button; pad B acts as the back key (Escape). Of several active scopes the last drawn one holds
// the focus (a confirmation panel over its menu). Screens without a scope (the gameplay HUD) keep
// these keys for their own bindings.
class FocusScope : public Behaviour {
    TS_COMPONENT(FocusScope)
public:
    // Focused first when the scope comes up (null: the first button in draw order).
    Ref<Button> firstFocus;
};

class UiFocus {
public:
    // Reads this frame's keys and pad; called once per frame before updates.
    static void update();
    static Button* focused();
    static void setFocus(Button* b);
    // The buttons the focus walks now, in draw order, and their scope (null when none is active).
    static std::vector<Button*> focusable(FocusScope** scope = nullptr);
    enum class Move { Next, Previous, Up, Down, Left, Right };
    static void move(Move m);
    static void reset();
};

// Everything on screen and in play that the UI system walks: kept by the system, not scripts.
class UiSystem {
public:
    // Latches drags, advances fades; call once per frame before updates.
    static void beginFrame(float gameDt, float realDt);
    // Hit test in canvas units: the top-most active, raycast-target element under the point.
    static Component* hitTest(Vec2 canvasPoint);
    // Every active UI element in draw order (first drawn first): graphics, drag areas, joysticks.
    static std::vector<Component*> drawOrder();
};

}  // namespace ts
