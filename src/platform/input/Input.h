#pragma once
// Keyboard state as scripts see it: went down, was released, or is held this frame. Devices (the
// window, game controllers, scenarios) feed it; the device back key arrives as Escape.
#include <bitset>
#include <optional>
#include <string>
#include <string_view>

namespace ts {

enum class Key {
    Unknown = 0,
    A,
    B,
    C,
    D,
    E,
    F,
    G,
    H,
    I,
    J,
    K,
    L,
    M,
    N,
    O,
    P,
    Q,
    R,
    S,
    T,
    U,
    V,
    W,
    X,
    Y,
    Z,
    Num0,
    Num1,
    Num2,
    Num3,
    Num4,
    Num5,
    Num6,
    Num7,
    Num8,
    Num9,
    Escape,
    Return,
    Space,
    Tab,
    Backspace,
    Up,
    Down,
    Left,
    Right,
    LeftShift,
    RightShift,
    LeftCtrl,
    RightCtrl,
    LeftAlt,
    RightAlt,
    F1,
    F2,
    F3,
    F4,
    F5,
    F6,
    F7,
    F8,
    F9,
    F10,
    F11,
    F12,
    PageUp,
    PageDown,
    Home,
    End,
    Plus,
    Minus,
    Count
};

std::optional<Key> keyFromName(std::string_view name);  // "Escape", "C", "Left", "F11", ...
std::string_view keyName(Key key);

class Input {
public:
    static bool getKeyDown(Key k) { return state().down[idx(k)]; }
    static bool getKeyUp(Key k) { return state().up[idx(k)]; }
    static bool getKey(Key k) { return state().held[idx(k)]; }
    // Notches the mouse wheel turned this frame: positive away from the player.
    static float mouseWheel() { return state().wheel; }

    // Device side. beginFrame() clears this frame's edges; press/release record new ones.
    static void beginFrame() {
        state().down.reset();
        state().up.reset();
        state().wheel = 0.0f;
    }
    static void addMouseWheel(float notches) { state().wheel += notches; }
    static void press(Key k) {
        if (!state().held[idx(k)]) state().down[idx(k)] = true;
        state().held[idx(k)] = true;
    }
    static void release(Key k) {
        if (state().held[idx(k)]) state().up[idx(k)] = true;
        state().held[idx(k)] = false;
    }
    static void releaseAll() {
        for (std::size_t i = 0; i < kCount; ++i)
            if (state().held[i]) release(static_cast<Key>(i));
    }
    static void reset() { state() = State{}; }

    // What the player's keyboard prints on a key, for menus ("Z" for Key::W on AZERTY): the
    // device's layout once it has told one (setKeyLabeler), the position's name until then.
    using KeyLabeler = std::string (*)(Key);
    static void setKeyLabeler(KeyLabeler labeler) { labeler_ = labeler; }
    static std::string keyLabel(Key k) { return labeler_ ? labeler_(k) : std::string(keyName(k)); }

private:
    static constexpr std::size_t kCount = static_cast<std::size_t>(Key::Count);
    static std::size_t idx(Key k) {
        return static_cast<std::size_t>(k) < kCount ? static_cast<std::size_t>(k) : 0;
    }
    struct State {
        std::bitset<kCount> down, up, held;
        float wheel = 0.0f;
    };
    static inline KeyLabeler labeler_ = nullptr;
    static State& state() {
        static State s;
        return s;
    }
};

}  // namespace ts
