/*
 * One visitor class serves two purposes: a component passes its members to add(), and the mode
 * decides whether names are recorded or a single operation is run. The signature of the member
 * selects the add() overload, and the overload decides how the stored argument is converted before
 * the call. Afterwards the caller reads found(), done() and error(); found but not done, with an
 * error text, means the argument was refused.
 */
#pragma once
// Bindable operations: every public operation of a behaviour is listed by name, so content
// can bind buttons to it and scenarios can call it, with an int, float or text argument.
#include <charconv>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace ts {

struct OpArg {
    enum class Kind { None, Int, Float, Text };
    Kind kind = Kind::None;
    int i = 0;
    float f = 0.0f;
    std::string text;

    static OpArg none() { return {}; }
    static OpArg ofInt(int v) { return {Kind::Int, v, static_cast<float>(v), std::to_string(v)}; }
    // All three forms are filled so that any overload can take the value: 2.7 gives i = 2, f = 2.7
    // and text "2.700000".
    static OpArg ofFloat(float v) { return {Kind::Float, static_cast<int>(v), v, std::to_string(v)}; }
    static OpArg ofText(std::string v) { return {Kind::Text, 0, 0.0f, std::move(v)}; }
    // Scenario and data text: kept as text, converted when the operation says what it takes.
    static OpArg parse(std::string_view raw) { return ofText(std::string(raw)); }
};

// Visitor handed to Component::operations(): either collects names or calls the one asked for.
class Operations {
public:
    enum class Mode { List, Invoke };

    static Operations lister(std::vector<std::string>* out) {
        Operations ops;
        ops.mode_ = Mode::List;
        ops.names_ = out;
        return ops;
    }
    // The visitor keeps a view of the name and a pointer to the argument, so both must outlive it.
    static Operations invoker(std::string_view name, const OpArg& arg) {
        Operations ops;
        ops.mode_ = Mode::Invoke;
        ops.want_ = name;
        ops.arg_ = &arg;
        return ops;
    }

    template <class C>
    void add(C* self, std::string_view name, void (C::*fn)()) {
        if (!match(name)) return;
        // Numeric arguments carry text too, so they are refused here; an empty text counts as no
        // argument.
        if (arg_->kind != OpArg::Kind::None && !arg_->text.empty()) {
            error_ = "operation " + std::string(name) + " takes no argument";
            return;
        }
        (self->*fn)();
        done_ = true;
    }
    template <class C>
    void add(C* self, std::string_view name, void (C::*fn)(int)) {
        if (!match(name)) return;
        int v = 0;
        if (!toInt(v)) return;
        (self->*fn)(v);
        done_ = true;
    }
    template <class C>
    void add(C* self, std::string_view name, void (C::*fn)(float)) {
        if (!match(name)) return;
        float v = 0;
        if (!toFloat(v)) return;
        (self->*fn)(v);
        done_ = true;
    }
    template <class C>
    void add(C* self, std::string_view name, void (C::*fn)(std::string)) {
        // Text operations refuse nothing: ofInt(5) arrives as "5", and a missing argument as an
        // empty string.
        if (!match(name)) return;
        (self->*fn)(arg_->text);
        done_ = true;
    }
    template <class C>
    void add(C* self, std::string_view name, void (C::*fn)(const std::string&)) {
        if (!match(name)) return;
        (self->*fn)(arg_->text);
        done_ = true;
    }

    bool found() const { return found_; }
    bool done() const { return done_; }
    const std::string& error() const { return error_; }

private:
    bool match(std::string_view name) {
        if (mode_ == Mode::List) {
            // Returning false after recording makes add() stop before it reads arg_, which is null
            // in this mode.
            names_->emplace_back(name);
            return false;
        }
        // The first match wins, so a name listed twice runs only its first entry.
        if (found_ || name != want_) return false;
        found_ = true;
        return true;
    }
    bool toInt(int& v) {
        if (arg_->kind == OpArg::Kind::Int || arg_->kind == OpArg::Kind::Float) {
            // A float argument is cut to its whole part, so 2.7 passes as 2, whereas the text
            // "2.7" is refused below because parsing stops at the dot.
            v = arg_->i;
            return true;
        }
        const auto& t = arg_->text;
        auto [p, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
        // The whole text must be used up: "12a" parses 12 but leaves p at the 'a'. Values too
        // large for an int fail through ec.
        if (t.empty() || ec != std::errc() || p != t.data() + t.size()) {
            error_ = "operation " + std::string(want_) + " takes a whole number, got \"" + t + "\"";
            return false;
        }
        return true;
    }
    bool toFloat(float& v) {
        if (arg_->kind == OpArg::Kind::Int || arg_->kind == OpArg::Kind::Float) {
            v = arg_->f;
            return true;
        }
        const auto& t = arg_->text;
        auto [p, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
        if (t.empty() || ec != std::errc() || p != t.data() + t.size()) {
            error_ = "operation " + std::string(want_) + " takes a number, got \"" + t + "\"";
            return false;
        }
        return true;
    }

    Mode mode_ = Mode::List;
    std::string_view want_;
    const OpArg* arg_ = nullptr;
    std::vector<std::string>* names_ = nullptr;
    bool found_ = false;
    bool done_ = false;
    std::string error_;
};

// Inside Component::operations(Operations& ops): TS_OP(ops, CheckWin);
#define TS_OP(ops, name) (ops).add(this, #name, &std::remove_pointer_t<decltype(this)>::name)

}  // namespace ts
