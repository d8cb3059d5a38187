/*
 * Translates between Key values and the names used for them in text, in both directions, over a
 * single table. Reading ignores ASCII case and accepts two aliases; writing gives the table's own
 * spelling, so the aliases are never written back.
 */
#include "platform/input/Input.h"

#include <array>
#include <string>

namespace ts {
namespace {
// Indexed by the Key value, so the order must follow the enum exactly: a name inserted in one
// place only would shift every later key.
constexpr std::array<std::string_view, static_cast<std::size_t>(Key::Count)> kNames = {
    "Unknown", "A",         "B",          "C",        "D",         "E",         "F",        "G",    "H",
    "I",       "J",         "K",          "L",        "M",         "N",         "O",        "P",    "Q",
    "R",       "S",         "T",          "U",        "V",         "W",         "X",        "Y",    "Z",
    "0",       "1",         "2",          "3",        "4",         "5",         "6",        "7",    "8",
    "9",       "Escape",    "Return",     "Space",    "Tab",       "Backspace", "Up",       "Down", "Left",
    "Right",   "LeftShift", "RightShift", "LeftCtrl", "RightCtrl", "LeftAlt",   "RightAlt", "F1",   "F2",
    "F3",      "F4",        "F5",         "F6",       "F7",        "F8",        "F9",       "F10",  "F11",
    "F12",     "PageUp",    "PageDown",   "Home",     "End",       "Plus",      "Minus"};

bool equalsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
        if (x != y) return false;
    }
    return true;
}
}  // namespace

std::optional<Key> keyFromName(std::string_view name) {
    // Starts at 1 so that the text "Unknown" yields nothing instead of Key::Unknown.
    for (std::size_t i = 1; i < kNames.size(); ++i)
        if (equalsIgnoreCase(kNames[i], name)) return static_cast<Key>(i);
    if (equalsIgnoreCase(name, "Back")) return Key::Escape;  // the phone's back key
    if (equalsIgnoreCase(name, "Enter")) return Key::Return;
    return std::nullopt;
}

// Key::Count or anything beyond it reads as "Unknown".
std::string_view keyName(Key key) {
    auto i = static_cast<std::size_t>(key);
    return i < kNames.size() ? kNames[i] : kNames[0];
}

}  // namespace ts
