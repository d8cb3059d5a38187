/*
 * Turns a TOML table of controls into button presses, stick values, touch axes and keyboard focus.
 * BindingTable::load() reads and parses the file and falls back on the built-in table when that
 * fails; setTable() hands the result to InputBindings. Each update() then compares what is held
 * now with what was held at the last one, lets go of buttons, presses new ones, writes the axes
 * and lastly moves or presses the focus. The remembered state is indexed by position in the
 * current table, so it is cleared whenever the table is replaced.
 */
#include "platform/input/Bindings.h"

#include <toml++/toml.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "platform/core/TomlText.h"
#include "platform/core/World.h"
#include "platform/files/GameFiles.h"
#include "platform/input/ControlName.h"
#include "platform/joystick/Joystick.h"
#include "platform/log/Log.h"
#include "platform/touch/TouchInput.h"
#include "platform/ui/Ui.h"

namespace ts {

namespace {

// The shipped table, used when the file is missing or broken: data/config/bindings.toml itself,
// compiled in by the build, so the file and the fallback cannot drift apart.
constexpr std::string_view kBuiltIn =
#include "BindingsBuiltIn.inc"
    ;

// The form of std::equal that takes both ends returns false for different lengths, so a prefix
// does not match. The cast to unsigned char is needed because tolower() is undefined for negative
// char values.
bool equalsIgnoreCase(std::string_view a, std::string_view b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
    });
}

// The position in this list is the PadButton value: padButtonFromName() casts the index to the
// enum and PadInput::name() casts back. Keep the order in step with the enum. kPadAxisNames is
// tied to PadAxis in the same way.
constexpr std::string_view kPadButtonNames[] = {"A",
                                                "B",
                                                "X",
                                                "Y",
                                                "Back",
                                                "Guide",
                                                "Start",
                                                "LeftStick",
                                                "RightStick",
                                                "LeftShoulder",
                                                "RightShoulder",
                                                "DpadUp",
                                                "DpadDown",
                                                "DpadLeft",
                                                "DpadRight"};
constexpr std::string_view kPadAxisNames[] = {"LeftX",  "LeftY",       "RightX",
                                              "RightY", "TriggerLeft", "TriggerRight"};

// An axis reads -1..1; a hundredfold is far beyond any control's need and keeps positions finite.
constexpr double kMaxAxisScale = 100.0;

// Thrown by the helpers below and caught in BindingTable::parse(), which puts the source name and
// line in front. A message therefore holds only the complaint, as in "bindings.toml:12: scale must
// be a number".
struct ParseFault {
    std::size_t line;
    std::string message;
};

std::size_t lineOf(const toml::node& n) {
    return n.source().begin.line;
}

// A missing field is an empty list, not a fault. One bad entry rejects the whole table, because
// the throw leaves parseTable() altogether.
std::vector<Key> keyList(const toml::table& t, std::string_view field) {
    std::vector<Key> out;
    const toml::node* n = t.get(field);
    if (!n) return out;
    const toml::array* arr = n->as_array();
    if (!arr)
        throw ParseFault{lineOf(*n), std::string(field) + " must be a list of key names, e.g. [\"Space\"]"};
    for (const auto& e : *arr) {
        auto s = e.value<std::string>();
        // `s` is empty when the entry is not a string, such as a bare 5, and the message then says
        // "(not text)" in place of the name.
        auto k = s ? keyFromName(*s) : std::nullopt;
        if (!k)
            throw ParseFault{lineOf(e), "unknown key " + (s ? "\"" + *s + "\"" : std::string("(not text)")) +
                                            " in " + std::string(field) +
                                            "; use a key name such as Space, Return, A, Left or F10"};
        if (!isBindableKey(*k))
            throw ParseFault{lineOf(e), std::string(keyName(*k)) + " in " + std::string(field) +
                                            " is kept by the window (F11 fullscreen, F12 screenshot); "
                                            "bind another key"};
        out.push_back(*k);
    }
    return out;
}

// Works as keyList() does, but names go through PadInput::fromName(), so a signed axis such as
// "-LeftY" is accepted beside button names.
std::vector<PadInput> padList(const toml::table& t, std::string_view field) {
    std::vector<PadInput> out;
    const toml::node* n = t.get(field);
    if (!n) return out;
    const toml::array* arr = n->as_array();
    if (!arr) throw ParseFault{lineOf(*n), std::string(field) + " must be a list of pad names, e.g. [\"A\"]"};
    for (const auto& e : *arr) {
        auto s = e.value<std::string>();
        auto p = s ? PadInput::fromName(*s) : std::nullopt;
        if (!p)
            throw ParseFault{lineOf(e), "unknown pad input " +
                                            (s ? "\"" + *s + "\"" : std::string("(not text)")) + " in " +
                                            std::string(field) +
                                            "; use a pad name such as A, Start, DpadUp or TriggerRight"};
        out.push_back(*p);
    }
    return out;
}

// The readers treat a missing field as unset, so without this check a misspelt "key" for "keys"
// would quietly bind nothing. The first unknown field throws, and the message lists the allowed
// ones.
void onlyFields(const toml::table& t, std::initializer_list<std::string_view> allowed,
                std::string_view what) {
    for (const auto& [k, v] : t) {
        if (std::find(allowed.begin(), allowed.end(), k.str()) != allowed.end()) continue;
        std::string list;
        for (auto a : allowed) list += (list.empty() ? "" : ", ") + std::string(a);
        throw ParseFault{lineOf(v), "unknown field \"" + std::string(k.str()) + "\" in " + std::string(what) +
                                        "; the fields are " + list};
    }
}

// `line` is the line of the enclosing table, used when the field is missing and so has no line of
// its own.
std::string text(const toml::table& t, std::string_view field, std::size_t line, std::string_view what) {
    const toml::node* n = t.get(field);
    if (!n) throw ParseFault{line, std::string(what) + " needs " + std::string(field) + " = \"...\""};
    auto s = n->value<std::string>();
    if (!s || s->empty()) throw ParseFault{lineOf(*n), std::string(field) + " must be a non-empty text"};
    return *s;
}

// A number from min to max; with `clampToRange` a value outside is brought into it instead.
float number(const toml::table& t, std::string_view field, float fallback, double min, double max,
             bool clampToRange = false) {
    const toml::node* n = t.get(field);
    if (!n) return fallback;
    auto v = n->value<double>();
    // TOML has inf and nan as numbers. NaN must be stopped here, since both comparisons of the
    // range check below are false for it and would let it through.
    if (!v || !std::isfinite(*v)) throw ParseFault{lineOf(*n), std::string(field) + " must be a number"};
    if (clampToRange) return static_cast<float>(std::clamp(*v, min, max));
    if (*v < min || *v > max) {
        char range[64];
        std::snprintf(range, sizeof range, "%g to %g", min, max);
        throw ParseFault{lineOf(*n), std::string(field) + " must be a number from " + range};
    }
    return static_cast<float>(*v);
}

// Null means the name is absent and there is nothing to read. A non-null result holds tables only,
// which is why parseTable() may dereference as_table() on each element unchecked.
const toml::array* arrayOfTables(const toml::table& root, std::string_view name) {
    const toml::node* n = root.get(name);
    if (!n) return nullptr;
    const toml::array* arr = n->as_array();
    if (!arr || !arr->is_array_of_tables())
        throw ParseFault{lineOf(*n),
                         std::string(name) + " entries must be written as [[" + std::string(name) + "]]"};
    return arr;
}

BindingTable parseTable(const toml::table& root) {
    BindingTable table;
    onlyFields(root, {"button", "axis", "focus"}, "the table");
    if (const auto* buttons = arrayOfTables(root, "button")) {
        for (const auto& node : *buttons) {
            const auto& t = *node.as_table();
            onlyFields(t, {"control", "keys", "pad"}, "[[button]]");
            ButtonBinding b;
            b.control = text(t, "control", lineOf(node), "[[button]]");
            b.keys = keyList(t, "keys");
            b.pad = padList(t, "pad");
            table.buttons.push_back(std::move(b));
        }
    }
    if (const auto* axes = arrayOfTables(root, "axis")) {
        for (const auto& node : *axes) {
            const auto& t = *node.as_table();
            onlyFields(
                t,
                {"joystick", "touch", "axis", "positive", "negative", "pad", "invert", "scale", "deadzone"},
                "[[axis]]");
            AxisBinding a;
            // `touch` is tested first: an entry that has both becomes a touch axis, and its
            // `joystick` and `axis` fields are not read.
            if (t.contains("touch")) {
                a.target = AxisBinding::Target::Touch;
                a.control = text(t, "touch", lineOf(node), "[[axis]]");
            } else if (t.contains("joystick")) {
                a.control = text(t, "joystick", lineOf(node), "[[axis]]");
                std::string which = text(t, "axis", lineOf(node), "a joystick [[axis]]");
                // The component is an index into the stick's Vec2 in update(): 0 for x, 1 for y. A
                // full stick therefore takes two [[axis]] entries with the same joystick name.
                if (which == "horizontal")
                    a.component = 0;
                else if (which == "vertical")
                    a.component = 1;
                else
                    throw ParseFault{lineOf(*t.get("axis")), "axis must be \"horizontal\" or \"vertical\""};
            } else {
                throw ParseFault{lineOf(node), "[[axis]] needs joystick = \"Name\" or touch = \"axisName\""};
            }
            a.positive = keyList(t, "positive");
            a.negative = keyList(t, "negative");
            // This takes a plain axis name without a sign, unlike the pad lists, so "-LeftX" is
            // refused. Direction is turned with `invert` or a negative `scale`.
            if (const toml::node* p = t.get("pad")) {
                auto s = p->value<std::string>();
                std::optional<PadAxis> axis = s ? padAxisFromName(*s) : std::nullopt;
                if (!axis)
                    throw ParseFault{lineOf(*p),
                                     "pad must name a stick or trigger axis such as LeftX or RightY"};
                a.padAxis = axis;
            }
            if (const toml::node* inv = t.get("invert")) {
                auto b = inv->value<bool>();
                if (!b) throw ParseFault{lineOf(*inv), "invert must be true or false"};
                a.invert = *b;
            }
            a.scale = number(t, "scale", 1.0f, -kMaxAxisScale, kMaxAxisScale);
            // Clamped, not refused: 1.5 becomes 0.95. The upper bound matters because update()
            // divides by 1 - deadZone, which thus stays at 0.05 or more.
            a.deadZone = number(t, "deadzone", 0.2f, 0.0, 0.95, true);
            table.axes.push_back(std::move(a));
        }
    }
    if (const toml::node* f = root.get("focus")) {
        const toml::table* t = f->as_table();
        if (!t) throw ParseFault{lineOf(*f), "focus must be a [focus] table"};
        onlyFields(*t, {"next", "previous", "press", "pad_next", "pad_previous", "pad_press"}, "[focus]");
        table.focus.next = keyList(*t, "next");
        table.focus.previous = keyList(*t, "previous");
        table.focus.press = keyList(*t, "press");
        table.focus.padNext = padList(*t, "pad_next");
        table.focus.padPrevious = padList(*t, "pad_previous");
        table.focus.padPress = padList(*t, "pad_press");
    }
    return table;
}

// False for an empty list, so a binding without keys depends on its pad list alone.
bool anyKey(const std::vector<Key>& keys) {
    return std::any_of(keys.begin(), keys.end(), [](Key k) { return Input::getKey(k); });
}
bool anyPad(const std::vector<PadInput>& pad) {
    return std::any_of(pad.begin(), pad.end(), [](const PadInput& p) { return p.held(); });
}

// A key presses a button only where a finger could: the top-most element at the button's centre
// is the button or one of its own parts. A panel or a full-screen advert drawn over it hides it
// from the keys as well as from the pointer.
bool reachable(Button& b) {
    // Without a rectangle there is no centre to test, so the button counts as reachable.
    auto* rect = b.gameObject().getComponent<UiRect>();
    if (!rect) return true;
    Component* top = UiSystem::hitTest(rect->area().center());
    if (!top) return true;
    // Walks from the element that was hit up through its parents, so a label lying on the button
    // still counts as the button. Reaching the root without meeting it means something else is in
    // front.
    for (Transform* t = &top->gameObject().transform(); t; t = t->parent())
        if (t == &b.gameObject().transform()) return true;
    return false;
}

// First pressable, reachable button with this control name, in scene order.
Button* findButton(World& world, const std::string& control) {
    // The return inside the callback ends only that one visit; the walk goes on, and testing
    // `found` first keeps later objects from replacing the match. canPress() comes before
    // reachable(), which saves the hit test for buttons that could not be pressed anyway.
    Button* found = nullptr;
    world.forEachObject(
        [&](GameObject& o) {
            if (found || ControlName::of(o) != control) return;
            for (auto* b : o.getComponents<Button>())
                if (b->canPress() && reachable(*b)) {
                    found = b;
                    return;
                }
        },
        false);
    return found;
}

Joystick* findJoystick(World& world, const std::string& control) {
    Joystick* found = nullptr;
    world.forEachObject(
        [&](GameObject& o) {
            if (found || ControlName::of(o) != control) return;
            if (auto* j = o.getComponent<Joystick>(); j && j->isActiveAndEnabled()) found = j;
        },
        false);
    return found;
}

}  // namespace

std::optional<PadButton> padButtonFromName(std::string_view name) {
    for (std::size_t i = 0; i < std::size(kPadButtonNames); ++i)
        if (equalsIgnoreCase(kPadButtonNames[i], name)) return static_cast<PadButton>(i);
    return std::nullopt;
}

std::optional<PadAxis> padAxisFromName(std::string_view name) {
    for (std::size_t i = 0; i < std::size(kPadAxisNames); ++i)
        if (equalsIgnoreCase(kPadAxisNames[i], name)) return static_cast<PadAxis>(i);
    return std::nullopt;
}

bool PadInput::held() const {
    if (button) return GamePad::button(*button);
    // Multiplying by the direction lets one test serve both ways: "-LeftX" at -0.7 gives 0.7 and
    // is held, while +0.7 gives -0.7 and is not. Exactly 0.5 is not held.
    if (axis) return GamePad::axis(*axis) * direction > 0.5f;
    return false;
}

// A leading "+" is not written back, so "+LeftX" comes out as "LeftX". An input with neither
// button nor axis has an empty name.
std::string PadInput::name() const {
    if (button) return std::string(kPadButtonNames[static_cast<std::size_t>(*button)]);
    if (axis)
        return (direction < 0.0f ? "-" : "") + std::string(kPadAxisNames[static_cast<std::size_t>(*axis)]);
    return {};
}

// Buttons are tried with the whole name before a sign is taken off, so a sign can only belong to
// an axis: "-A" is left as "A", which is no axis name, and is refused.
std::optional<PadInput> PadInput::fromName(std::string_view name) {
    PadInput p;
    if (auto b = padButtonFromName(name)) {
        p.button = b;
        return p;
    }
    if (!name.empty() && (name.front() == '-' || name.front() == '+')) {
        p.direction = name.front() == '-' ? -1.0f : 1.0f;
        name.remove_prefix(1);
    }
    if (auto a = padAxisFromName(name)) {
        p.axis = a;
        return p;
    }
    return std::nullopt;
}

std::optional<BindingTable> BindingTable::parse(std::string_view source, std::string_view sourceName,
                                                std::string* error) {
    auto fail = [&](std::size_t line, const std::string& message) {
        if (error) *error = std::string(sourceName) + ":" + std::to_string(line) + ": " + message;
        return std::nullopt;
    };
    // Both this check and the two handlers below end in fail(), so callers get nullopt and a
    // "name:line: message" text for each of these faults. `error` may be null.
    if (auto fault = checkTomlText(source)) return fail(fault->line, fault->message);
    try {
        toml::table root = toml::parse(source, sourceName);
        return parseTable(root);
    } catch (const toml::parse_error& e) {
        return fail(e.source().begin.line, std::string(e.description()) +
                                               "; fix the TOML syntax (text in double quotes, lists in [ ])");
    } catch (const ParseFault& f) {
        return fail(f.line, f.message);
    }
}

// Calls parse() and not load(), since load() itself falls back on this function. If the text did
// not parse, the result would be an empty table.
BindingTable BindingTable::defaults() {
    std::string error;
    auto t = parse(kBuiltIn, "built-in bindings", &error);
    return t ? *t : BindingTable{};
}

BindingTable BindingTable::load(const std::string& path) {
    const std::string builtIn = ". Using the built-in bindings.";
    std::string text, error;
    if (!GameFiles::readFile(path, text, error)) {
        Log::error("bindings: " + path + " " + error + "; restore the file from the game's data folder" +
                   builtIn);
        return defaults();
    }
    auto t = parse(text, path, &error);
    if (!t) {
        Log::error("bindings: " + error + builtIn);
        return defaults();
    }
    // Valid TOML is not enough: an empty file, or one with only a [focus] table, also goes to the
    // built-in bindings, since it would leave the controls unbound.
    if (t->buttons.empty() && t->axes.empty()) {
        Log::error("bindings: " + path +
                   " binds no control; add [[button]] and [[axis]] entries or restore the file from the "
                   "game's data folder" +
                   builtIn);
        return defaults();
    }
    return *t;
}

void InputBindings::setTable(BindingTable table) {
    // Copied before the move below empties `table`. setRemapped() changes only table_, so base_
    // keeps the table as it was set here.
    base_ = table;
    setRemapped(std::move(table));
}

void InputBindings::setRemapped(BindingTable table) {
    table_ = std::move(table);
    // These hold positions in the old table; kept, entry 2 would speak for whatever binding is now
    // third. update() sizes the flags again, all false.
    wasHeld_.clear();
    holding_.clear();
    axisWasActive_.clear();
}

// A focused button that cannot be pressed now is reported as null here but stays in focus_ until
// updateFocus() drops it.
Button* InputBindings::focused() const {
    Button* b = focus_.get();
    return b && b->canPress() ? b : nullptr;
}

// Keys and pad inputs share one hold: pressing a second input while the first is down makes no new
// press, and the release comes when the last one is let go.
bool InputBindings::bindingHeld(const ButtonBinding& b) const {
    return anyKey(b.keys) || anyPad(b.pad);
}

void InputBindings::update(World& world) {
    // Nothing is touched while capturing, so the held flags keep their old values and the next
    // full update compares against those.
    if (capturing_) return;
    // Has an effect only after setRemapped() emptied the vectors; otherwise the sizes already
    // match and the flags stay.
    wasHeld_.resize(table_.buttons.size(), false);
    axisWasActive_.resize(table_.axes.size(), false);

    // Releases first, then presses resolved all together: a press that shows another button
    // (pause shows resume) must not reach that button in the same moment.
    std::vector<std::size_t> rose;
    for (std::size_t i = 0; i < table_.buttons.size(); ++i) {
        bool held = bindingHeld(table_.buttons[i]);
        if (held && !wasHeld_[i]) rose.push_back(i);
        if (!held && wasHeld_[i]) {
            for (auto it = holding_.begin(); it != holding_.end();) {
                if (it->binding != i) {
                    ++it;
                    continue;
                }
                // Copied out first, because the erase destroys the entry. The entry is gone from
                // holding_ before the button hears of the release.
                Ref<Button> b = it->button;
                it = holding_.erase(it);
                if (b) b->pointerUp(true);
            }
        }
        // Set even if no button is found below. A key held while its button is hidden does not
        // press it when it appears; it has to be let go and pressed again.
        wasHeld_[i] = held;
    }
    std::vector<HeldButton> pressed;
    for (std::size_t i : rose)
        if (Button* b = findButton(world, table_.buttons[i].control)) pressed.push_back({i, Ref<Button>(b)});
    for (auto& h : pressed) {
        // Tested again because the reference was taken before the presses of this loop, and an
        // earlier one may have changed the scene.
        if (!h.button) continue;
        h.button->pointerDown();
        holding_.push_back(h);
    }

    // Axes write only while they act (and once more to let go), so a finger is not overridden.
    struct StickValue {
        std::string control;
        Vec2 value{0.0f};
        bool active = false, wasActive = false;
    };
    std::vector<StickValue> sticks;
    for (std::size_t i = 0; i < table_.axes.size(); ++i) {
        const AxisBinding& a = table_.axes[i];
        // Opposite keys held together cancel to 0, which counts as not active.
        float v = (anyKey(a.positive) ? 1.0f : 0.0f) - (anyKey(a.negative) ? 1.0f : 0.0f);
        if (a.padAxis) {
            float p = GamePad::axis(*a.padAxis);
            // The range beyond the dead zone is stretched to 0..1, so the value starts from 0 at
            // its edge instead of jumping. With a dead zone of 0.2, a reading of 0.6 gives (0.6 -
            // 0.2) / 0.8 = 0.5, and copysign() restores the side.
            if (std::abs(p) > a.deadZone)
                v += std::copysign((std::abs(p) - a.deadZone) / (1.0f - a.deadZone), p);
        }
        // Clamped before scaling: a key and a fully pushed stick sum to 2, are cut to 1 and then
        // multiplied, so one entry stays within its own scale.
        v = std::clamp(v, -1.0f, 1.0f);
        if (a.invert) v = -v;
        bool active = v != 0.0f;
        bool was = axisWasActive_[i];
        axisWasActive_[i] = active;
        if (a.target == AxisBinding::Target::Touch) {
            if (active || was) TouchInput::setAxis(a.control, v * a.scale);
            continue;
        }
        // Entries for one joystick are gathered first, so that setValue() gets both components in
        // one call. Writing them singly would have the vertical entry overwrite the horizontal one
        // with 0.
        auto it = std::find_if(sticks.begin(), sticks.end(),
                               [&](const StickValue& s) { return s.control == a.control; });
        if (it == sticks.end()) it = sticks.insert(sticks.end(), StickValue{a.control});
        // Entries for the same component add up, and the sum is not clamped here: two full entries
        // of scale 1 pass on 2.
        it->value[a.component] += v * a.scale;
        it->active |= active;
        it->wasActive |= was;
    }
    for (const auto& s : sticks) {
        if (!s.active && !s.wasActive) continue;
        if (Joystick* j = findJoystick(world, s.control)) j->setValue(s.value);
    }

    // Comes last and is told whether a bound button was pressed, so that a key serving as both a
    // control and the focus press does not press two buttons at once.
    updateFocus(world, !pressed.empty());
}

void InputBindings::updateFocus(World& world, bool claimedPress) {
    const FocusBinding& f = table_.focus;
    bool next = anyKey(f.next) || anyPad(f.padNext);
    bool prev = anyKey(f.previous) || anyPad(f.padPrevious);
    bool press = anyKey(f.press) || anyPad(f.padPress);
    // Moves on the edge only: holding the key steps once. With both pressed in the same update,
    // focus goes forward and then back.
    if (next && !focusNextHeld_) moveFocus(world, 1);
    if (prev && !focusPrevHeld_) moveFocus(world, -1);
    // Checked after the moves and before the press, so a button that was disabled or hidden loses
    // its highlight.
    if (Button* b = focus_.get(); b && !b->canPress()) {
        b->hovered = false;
        focus_ = nullptr;
    }
    if (press && !focusPressHeld_ && !claimedPress) {
        if (Button* b = focused()) {
            b->pointerDown();
            focusPressed_ = b;
        }
    }
    // The release goes to the button that got the press, not to the one focused now, since focus
    // may have moved while the key was down.
    if (!press && focusPressHeld_) {
        if (Button* b = focusPressed_.get()) b->pointerUp(true);
        focusPressed_ = nullptr;
    }
    // Stored after all comparisons above, which need the previous values. A claimed press is
    // stored too, so holding the key on does not press the focused button in the next update.
    focusNextHeld_ = next;
    focusPrevHeld_ = prev;
    focusPressHeld_ = press;
}

void InputBindings::moveFocus(World&, int step) {
    // Pressable buttons in reading order: rows from the top, left to right within a row.
    struct Entry {
        Button* button;
        UiRectArea area;
    };
    std::vector<Entry> entries;
    for (Component* c : UiSystem::drawOrder()) {
        auto* b = c->gameObject().getComponent<Button>();
        auto* r = c->gameObject().getComponent<UiRect>();
        if (!b || !r || !b->canPress()) continue;
        // One button can turn up several times, once for each drawn component on its object. A
        // second entry would make focus stop there twice.
        if (std::any_of(entries.begin(), entries.end(), [&](const Entry& e) { return e.button == b; }))
            continue;
        entries.push_back({b, r->area()});
    }
    if (entries.empty()) return;
    std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
        float ay = a.area.center().y, by = b.area.center().y;
        // Centres count as one row when they differ by no more than half the smaller height, and
        // at least 1. For heights 40 and 60 the limit is 20, so a difference of 15 sorts by x and
        // one of 30 by y, larger y first.
        float rowHeight = std::max(std::min(a.area.size().y, b.area.size().y) * 0.5f, 1.0f);
        if (std::abs(ay - by) > rowHeight) return ay > by;
        return a.area.center().x < b.area.center().x;
    });
    int n = static_cast<int>(entries.size());
    // Stays -1 when nothing is focused or the focused button is not in the list; the step then
    // enters at the first button going forward and at the last going back.
    int at = -1;
    for (int i = 0; i < n; ++i)
        if (entries[static_cast<std::size_t>(i)].button == focus_.get()) at = i;
    // The added n keeps the remainder from going negative: with three buttons, stepping back from
    // 0 gives (-1 + 3) % 3 = 2, the last.
    int to = at < 0 ? (step > 0 ? 0 : n - 1) : ((at + step) % n + n) % n;
    // The old highlight is cleared before the new one is set; with a single button both are the
    // same, and this order leaves it highlighted.
    if (Button* old = focus_.get()) old->hovered = false;
    focus_ = entries[static_cast<std::size_t>(to)].button;
    focus_->hovered = true;
}

}  // namespace ts
