#pragma once
// Routes pointers (the mouse and each finger) to the UI element under them: buttons get pressed
// and released, drag areas gather drags, joysticks follow the finger. Points are screen pixels,
// origin bottom-left; each pointer keeps the element it went down on until it goes up.
#include <vector>

#include "platform/core/Object.h"
#include "platform/core/Types.h"

namespace ts {

class Button;
class DragArea;
class Joystick;

class PointerInput {
public:
    static constexpr long long kMouse = -1;

    void down(long long id, Vec2 screen, int screenW, int screenH);
    void move(long long id, Vec2 screen, int screenW, int screenH);
    void up(long long id, Vec2 screen, int screenW, int screenH);
    // The mouse moving with no button down: highlights the button under it.
    void hover(Vec2 screen, int screenW, int screenH);
    // Lets go of everything without clicking (focus lost, window hidden).
    void cancelAll();
    std::size_t activeCount() const { return pointers_.size(); }

private:
    struct Pointer {
        long long id = 0;
        Ref<Button> button;
        Ref<DragArea> drag;
        Ref<Joystick> stick;
        Vec2 last{0.0f};  // canvas units
    };
    Pointer* find(long long id);
    void setHovered(Button* b);

    std::vector<Pointer> pointers_;
    Ref<Button> hovered_;
};

}  // namespace ts
