/*
 * Holds one process-wide record of controller state behind static calls: device code writes it
 * with setButton and setAxis, and readers poll button and axis. It stores levels, not edges, so a
 * value stays until the next write or reset, and a reader that needs the moment of a press must
 * remember the previous state itself.
 */
#pragma once
// Game controller state as the bindings see it: buttons held and axes in -1..1 (sticks: +X right,
// +Y up; triggers 0..1). Every connected controller feeds the same state.
#include <array>
#include <bitset>
#include <optional>
#include <string_view>

namespace ts {

// The values index the bitset in GamePad, so Count must stay last.
enum class PadButton {
    A,
    B,
    X,
    Y,
    Back,
    Guide,
    Start,
    LeftStick,
    RightStick,
    LeftShoulder,
    RightShoulder,
    DpadUp,
    DpadDown,
    DpadLeft,
    DpadRight,
    Count
};
enum class PadAxis { LeftX, LeftY, RightX, RightY, TriggerLeft, TriggerRight, Count };

std::optional<PadButton> padButtonFromName(std::string_view name);
std::optional<PadAxis> padAxisFromName(std::string_view name);

class GamePad {
public:
    static constexpr std::size_t kButtons = static_cast<std::size_t>(PadButton::Count);
    static constexpr std::size_t kAxes = static_cast<std::size_t>(PadAxis::Count);

    static bool button(PadButton b) {
        return b < PadButton::Count && state().buttons[static_cast<std::size_t>(b)];
    }
    static float axis(PadAxis a) {
        return a < PadAxis::Count ? state().axes[static_cast<std::size_t>(a)] : 0.0f;
    }
    static void setButton(PadButton b, bool down) {
        if (b < PadButton::Count) state().buttons[static_cast<std::size_t>(b)] = down;
    }
    // Clamps to -1..1: a raw -32768 divided by 32767 gives about -1.00003 and is stored as -1.
    static void setAxis(PadAxis a, float v) {
        if (a < PadAxis::Count)
            state().axes[static_cast<std::size_t>(a)] = v < -1.0f ? -1.0f : (v > 1.0f ? 1.0f : v);
    }
    static void reset() { state() = State{}; }

private:
    struct State {
        std::bitset<kButtons> buttons;
        std::array<float, kAxes> axes{};
    };
    // Built on first use, so calls made during static initialisation work too.
    static State& state() {
        static State s;
        return s;
    }
};

}  // namespace ts
