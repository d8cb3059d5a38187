/*
 * Turns a binding table into the list of actions a player can rebind, writes the player's choices
 * back into a copy of the table, and finds clashes. Everything goes through slots(), which
 * flattens axis directions and buttons into one list of ids with pointers to their keys.
 * remapActions() merges slots with equal inputs into actions, and remapped() and the two conflict
 * checks look actions up by any member's id.
 */
#include "platform/input/Remap.h"

#include <algorithm>

namespace ts {
namespace {

struct Label {
    const char* id;
    const char* label;
    const char* group;
};

// Names for the shipped controls, and where each is used: keys may repeat between groups (the
// garage's arrows are the drive's) but not within one. A new control shows its id until it gets
// a line here.
constexpr Label kLabels[] = {
    {"Joystick1.vertical+", "Forward", "Play"},
    {"Joystick1.vertical-", "Back", "Play"},
    {"Joystick1.horizontal-", "Left", "Play"},
    {"Joystick1.horizontal+", "Right", "Play"},
    {"Joystick2.vertical+", "Up", "Play"},
    {"Joystick2.vertical-", "Down", "Play"},
    {"horizontalTouch-", "Turn left", "Play"},
    {"horizontalTouch+", "Turn right", "Play"},
    {"FireButton", "Fire", "Play"},
    {"TransformButton", "Transform", "Play"},
    {"PauseButton", "Pause / resume", "Play"},
    {"RestartButton", "Restart", "Play"},
    {"NextLevelButton", "Next level", "Play"},
    {"MainMenuButton", "Main menu", "Play"},
    {"LightButton", "Light", "Play"},
    {"CameraButton", "Camera view", "Play"},
    {"ResetButton", "Reset the vehicle", "Play"},
    {"RefreshButton", "Refresh", "Play"},
    {"PreviousVehicleButton", "Previous vehicle", "Garage"},
    {"NextVehicleButton", "Next vehicle", "Garage"},
    {"BuyVehicleButton", "Buy vehicle", "Garage"},
    {"SelectVehicleButton", "Select vehicle", "Garage"},
    {"GarageBackButton", "Leave the garage", "Garage"},
    {"WatchVideoButton", "Watch a video", "Garage"},
};

// Null for a control without a line in the table; remapActions() then falls back to the id.
const Label* labelOf(const std::string& id) {
    for (const Label& l : kLabels)
        if (id == l.id) return &l;
    return nullptr;
}

// Every binding's keys, by id, in table order; pad inputs of buttons.
struct Slot {
    std::string id;
    std::vector<Key>* keys;
    std::vector<PadInput>* pad;  // null for axis directions
};

// The slots point into `t`, so the table must outlive them and its button and axis lists must not
// grow or shrink meanwhile. Axes come before buttons, and this order decides which member gives a
// merged action its id, label and group.
std::vector<Slot> slots(BindingTable& t) {
    std::vector<Slot> out;
    for (auto& a : t.axes) {
        out.push_back({bindingId(a, true), &a.positive, nullptr});
        out.push_back({bindingId(a, false), &a.negative, nullptr});
    }
    for (auto& b : t.buttons) out.push_back({bindingId(b), &b.keys, &b.pad});
    return out;
}

// Matches any member, not just the first, so an id of a merged binding still finds its action. The
// result points into `actions`, which must stay alive and unchanged while it is used.
const RemapAction* actionOf(const std::vector<RemapAction>& actions, const std::string& id) {
    for (const auto& a : actions)
        if (a.id == id || std::find(a.members.begin(), a.members.end(), id) != a.members.end()) return &a;
    return nullptr;
}

}  // namespace

std::string bindingId(const ButtonBinding& b) {
    return b.control;
}

// Only joystick axes carry a component suffix, where 0 is horizontal and any other value vertical.
// A touch axis is its bare control name plus the sign.
std::string bindingId(const AxisBinding& a, bool positive) {
    std::string id = a.target == AxisBinding::Target::Joystick
                         ? a.control + (a.component == 0 ? ".horizontal" : ".vertical")
                         : a.control;
    return id + (positive ? "+" : "-");
}

std::vector<RemapAction> remapActions(const BindingTable& table) {
    // Slots hold writable pointers, which a const table can't give, so they are taken from a copy.
    BindingTable copy = table;
    std::vector<RemapAction> out;
    for (const Slot& s : slots(copy)) {
        std::vector<PadInput> pad = s.pad ? *s.pad : std::vector<PadInput>{};
        auto same = std::find_if(out.begin(), out.end(), [&](const RemapAction& a) {
            // Bindings without keys are never merged: two unbound controls would otherwise look
            // equal and become one action. Key order counts too, so {A, B} and {B, A} stay
            // separate.
            return !s.keys->empty() && a.keys == *s.keys && a.pad == pad;
        });
        if (same != out.end()) {
            same->members.push_back(s.id);
            continue;
        }
        const Label* l = labelOf(s.id);
        // An unlabelled control is its own group, so it shares none with the labelled actions in
        // the conflict checks.
        out.push_back({s.id, l ? l->label : s.id, l ? l->group : s.id, {s.id}, *s.keys, pad});
    }
    return out;
}

BindingTable remapped(const BindingTable& base, const RemapNames& keys, const RemapNames& pad,
                      std::vector<std::string>* problems) {
    BindingTable t = base;
    // Grouping comes from the base table and not from `t`, which changes below. Otherwise giving
    // Fire the same keys as another action could merge the two halfway through, and a later remap
    // of one would move both.
    const std::vector<RemapAction> actions = remapActions(base);
    auto problem = [&](std::string p) {
        if (problems) problems->push_back(std::move(p));
    };
    auto members = [&](const std::string& id) -> const RemapAction* {
        const RemapAction* a = actionOf(actions, id);
        if (!a) problem("no control is called \"" + id + "\"");
        return a;
    };
    for (const auto& [id, names] : keys) {
        const RemapAction* a = members(id);
        if (!a) continue;
        std::vector<Key> list;
        for (const auto& n : names) {
            auto k = keyFromName(n);
            if (k && isBindableKey(*k))
                list.push_back(*k);
            else
                problem("\"" + n + "\" for " + id + " is not a key that can be bound");
        }
        // The new list replaces the old keys of every member instead of adding to them, so an
        // empty list leaves the action with no keys.
        for (Slot& s : slots(t))
            if (std::find(a->members.begin(), a->members.end(), s.id) != a->members.end()) *s.keys = list;
    }
    for (const auto& [id, names] : pad) {
        const RemapAction* a = members(id);
        if (!a) continue;
        std::vector<PadInput> list;
        for (const auto& n : names) {
            if (auto p = PadInput::fromName(n))
                list.push_back(*p);
            else
                problem("\"" + n + "\" for " + id + " is not a controller input");
        }
        // Axis directions have no pad list to replace, so a pad remap passes over them even when
        // they are members of the action.
        for (Slot& s : slots(t))
            if (s.pad && std::find(a->members.begin(), a->members.end(), s.id) != a->members.end())
                *s.pad = list;
    }
    return t;
}

std::optional<std::string> keyConflict(const BindingTable& table, const std::string& actionId, Key key) {
    const auto actions = remapActions(table);
    const RemapAction* self = actionOf(actions, actionId);
    // An id that matches no action is used as the group name itself, the same fallback unlabelled
    // controls get.
    const std::string group = self ? self->group : actionId;
    for (const auto& a : actions) {
        // An action doesn't clash with itself, so choosing a key it already has is allowed.
        // Sharing across groups is allowed as well: Left in "Play" doesn't block Left in "Garage".
        if (&a == self || a.group != group) continue;
        if (std::find(a.keys.begin(), a.keys.end(), key) != a.keys.end()) return a.label;
    }
    // In play the menu keys are taken too: Tab, Backspace and Return walk the panels' buttons.
    const auto& f = table.focus;
    if (group == "Play")
        for (const auto* list : {&f.next, &f.previous, &f.press})
            if (std::find(list->begin(), list->end(), key) != list->end())
                return std::string("menu navigation");
    return std::nullopt;
}

std::optional<std::string> padConflict(const BindingTable& table, const std::string& actionId,
                                       const PadInput& input) {
    const auto actions = remapActions(table);
    const RemapAction* self = actionOf(actions, actionId);
    const std::string group = self ? self->group : actionId;
    for (const auto& a : actions) {
        if (&a == self || a.group != group) continue;
        // PadInput compares all its fields, so one axis with direction 1 and with direction -1
        // counts as two different inputs.
        if (std::find(a.pad.begin(), a.pad.end(), input) != a.pad.end()) return a.label;
    }
    return std::nullopt;
}

}  // namespace ts
