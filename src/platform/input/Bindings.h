#pragma once
// Keyboard and game controller bindings onto the on-screen controls a finger uses. The table is
// data (data/config/bindings.toml); a binding names its control the way scenes name them, so one
// table serves every scene. A bound key presses a button only when a finger could.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Object.h"
#include "platform/input/GamePad.h"
#include "platform/input/Input.h"

namespace ts {

class World;
class Button;
class Component;

// The window keeps F11 (fullscreen) and F12 (screenshot) before any binding sees them, so they
// are never offered.
inline bool isBindableKey(Key key) {
    return key != Key::F11 && key != Key::F12 && key != Key::Unknown;
}

// A controller button, or an axis read as a button past half travel.
struct PadInput {
    std::optional<PadButton> button;
    std::optional<PadAxis> axis;
    float direction = 1.0f;  // for axes: which way counts
    bool held() const;
    static std::optional<PadInput> fromName(std::string_view name);  // "A", "TriggerRight", "-LeftY"
    std::string name() const;                                        // the name fromName() reads back
    bool operator==(const PadInput&) const = default;
};

struct ButtonBinding {
    std::string control;
    std::vector<Key> keys;
    std::vector<PadInput> pad;
};

struct AxisBinding {
    enum class Target { Joystick, Touch };
    Target target = Target::Joystick;
    std::string control;  // joystick control name, or touch axis name
    int component = 0;    // joystick: 0 horizontal, 1 vertical
    std::vector<Key> positive, negative;
    std::optional<PadAxis> padAxis;
    bool invert = false;
    float scale = 1.0f;
    float deadZone = 0.2f;
};

// Moving a highlight between pressable buttons and pressing it: how menus work without a pointer.
struct FocusBinding {
    std::vector<Key> next, previous, press;
    std::vector<PadInput> padNext, padPrevious, padPress;
};

struct BindingTable {
    std::vector<ButtonBinding> buttons;
    std::vector<AxisBinding> axes;
    FocusBinding focus;

    static BindingTable defaults();
    // Parses TOML text; on a fault returns nothing and sets `error` to one line naming the source,
    // the line and the fix.
    static std::optional<BindingTable> parse(std::string_view text, std::string_view sourceName,
                                             std::string* error);
    // Reads the file; a missing or broken file is reported once and the built-in table is used.
    static BindingTable load(const std::string& path);
};

// Applies a table each frame, after the devices have fed Input and GamePad.
class InputBindings {
public:
    explicit InputBindings(BindingTable table = BindingTable::defaults())
        : base_(table), table_(std::move(table)) {}
    // The shipped table; the player's remaps (applyRemaps) go over it.
    void setTable(BindingTable table);
    const BindingTable& table() const { return table_; }
    const BindingTable& shippedTable() const { return base_; }
    void setRemapped(BindingTable table);

    // While a menu waits for the key or button a player is binding, no binding acts on it.
    static void setCapturing(bool capturing) { capturing_ = capturing; }
    static bool capturing() { return capturing_; }

    void update(World& world);
    // The button the focus keys have highlighted, if any.
    Button* focused() const;

private:
    struct HeldButton {
        std::size_t binding;
        Ref<Button> button;
    };
    bool bindingHeld(const ButtonBinding& b) const;
    void updateFocus(World& world, bool claimedPress);
    void moveFocus(World& world, int step);

    static inline bool capturing_ = false;
    BindingTable base_;
    BindingTable table_;
    std::vector<bool> wasHeld_;
    std::vector<HeldButton> holding_;
    std::vector<bool> axisWasActive_;
    bool focusNextHeld_ = false, focusPrevHeld_ = false, focusPressHeld_ = false;
    Ref<Button> focus_;
    Ref<Button> focusPressed_;
};

}  // namespace ts
