#pragma once
// Remapping controls in the game: the actions a player can rebind, derived from the bindings
// table, the player's remaps applied over the shipped table, and conflicts between keys.
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/input/Bindings.h"

namespace ts {

// One row of the controls list. Bindings whose shipped keys and pad inputs are the same (pause
// and resume share P and Start) are one action, so they stay together when remapped.
struct RemapAction {
    std::string id;     // the first member's binding id; the options file stores remaps under it
    std::string label;  // "Fire", "Forward", ...
    std::string group;  // where the action is used ("Play", "Garage"): keys repeat only between groups
    std::vector<std::string> members;
    std::vector<Key> keys;  // as the table has them now
    std::vector<PadInput> pad;
};

using RemapNames = std::map<std::string, std::vector<std::string>>;

// "FireButton"; "Joystick1.vertical+" / "horizontalTouch-" for the two ways of an axis.
std::string bindingId(const ButtonBinding& b);
std::string bindingId(const AxisBinding& a, bool positive);

std::vector<RemapAction> remapActions(const BindingTable& table);
// The shipped table with the player's remaps (key names and pad names by action id). Unknown
// ids and names are skipped, each named once in `problems` if given; F11 is never taken.
BindingTable remapped(const BindingTable& base, const RemapNames& keys, const RemapNames& pad,
                      std::vector<std::string>* problems = nullptr);
// The label of another action of the same group that already uses `key`, if one does.
std::optional<std::string> keyConflict(const BindingTable& table, const std::string& actionId, Key key);
std::optional<std::string> padConflict(const BindingTable& table, const std::string& actionId,
                                       const PadInput& input);

}  // namespace ts
