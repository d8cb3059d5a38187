#include "app/Scenario.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <ostream>
#include <sstream>

#include "platform/core/World.h"
#include "platform/files/GameFiles.h"
#include "platform/headless/HeadlessDevice.h"
#include "platform/joystick/Joystick.h"
#include "platform/log/Log.h"
#include "platform/settings/Settings.h"
#include "platform/touch/TouchInput.h"
#include "platform/ui/Ui.h"

namespace ts {
namespace {

// Shared by the frames step, validate and the clamp in execute. The value is exact as a double, so
// comparing it with the result of framesFor loses nothing.
constexpr long long kMaxFrames = 100'000'000;
// A touch axis reads what a finger or a scaled binding gives it, a joystick -1..1, a drag a
// distance on the 1920x1080 canvas; far beyond those a value only breaks what it moves.
constexpr double kMaxAxisValue = 100.0;
constexpr double kMaxDrag = 100'000.0;
// The world's time scale is a float and the expected value a double, so an exact comparison would
// fail for a number like 0.1, which the two types round differently.
constexpr double kTimeScaleTolerance = 1e-4;

// ---------------------------------------------------------------- text helpers

std::string trim(std::string_view s) {
    // Removing '\r' lets a file with CRLF line ends read the same as one with plain newlines,
    // since lines are cut at '\n' only.
    std::size_t b = s.find_first_not_of(" \t\r");
    // Without this test an all-blank string would pass npos to substr, which throws
    // std::out_of_range.
    if (b == std::string_view::npos) return {};
    std::size_t e = s.find_last_not_of(" \t\r");
    return std::string(s.substr(b, e - b + 1));
}

// The forms written for a quote, a backslash, a newline and a tab are the ones tokenize reads, so
// such text from a dump or a failure message can be copied into a quoted argument.
std::string escape(std::string_view s) {
    std::string out;
    for (char c : s) {
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                out += c;
        }
    }
    // Any other control byte would act on the terminal the line is shown in.
    return printableText(out);
}

// The quotes make leading and trailing blanks visible in messages and dumps, where a mismatch may
// come down to one blank.
std::string quote(std::string_view s) {
    return "\"" + escape(s) + "\"";
}

// %g keeps six significant digits: a float 0.1 widened to double prints as 0.1 rather than
// 0.10000000149, while 1234567 prints as 1.23457e+06. The longest %g result is far shorter than
// the 32 bytes of the buffer.
std::string number(double v) {
    if (v == 0.0) v = 0.0;  // no "-0"
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", v);
    return buf;
}

// Splits a line into words; a word in double quotes may hold blanks and escapes. A '#' at the
// start of a word begins a comment unless a path segment follows it (like "#2/Label").
bool tokenize(std::string_view line, std::vector<std::string>& words, std::string& source,
              std::string& error) {
    std::size_t i = 0, n = line.size();
    // Where the comment begins, or the end of the line if there is none; source is cut here, so
    // error messages show the step without its comment.
    std::size_t end = n;
    while (i < n) {
        while (i < n && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
        if (i >= n) break;
        // The test is made at the start of a word only, so a '#' inside a word is kept. In "press
        // #2/Label" the '#' is followed by '2' and a word came before it, so it begins a path. "#
        // note" and "##" begin comments anywhere, and "#note" does so as the first thing on a
        // line, where a verb would have to stand.
        if (line[i] == '#' && (i + 1 >= n || line[i + 1] == ' ' || line[i + 1] == '\t' ||
                               line[i + 1] == '#' || words.empty() || line[i + 1] == '\r')) {
            end = i;
            break;
        }
        std::string word;
        // A quote opens quoted text only as the first character of a word; further in, it is an
        // ordinary character of an unquoted word.
        if (line[i] == '"') {
            ++i;
            bool closed = false;
            while (i < n) {
                char c = line[i++];
                if (c == '"') {
                    closed = true;
                    break;
                }
                if (c != '\\') {
                    word += c;
                    continue;
                }
                // A backslash as the last character leaves the loop with closed still false, so it
                // is reported as unclosed text instead of reading past the line.
                if (i >= n) break;
                char e = line[i++];
                switch (e) {
                    case 'n':
                        word += '\n';
                        break;
                    case 't':
                        word += '\t';
                        break;
                    case '"':
                        word += '"';
                        break;
                    case '\\':
                        word += '\\';
                        break;
                    default:
                        error = std::string("unknown escape \\") + e +
                                " in quoted text (use \\n, \\t, \\\" or \\\\)";
                        return false;
                }
            }
            if (!closed) {
                error = "quoted text is not closed; add the closing \"";
                return false;
            }
            // Otherwise "a"b would silently become the two words a and b.
            if (i < n && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') {
                error = "put a blank after the closing \"";
                return false;
            }
        } else {
            while (i < n && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') word += line[i++];
        }
        // Pushed even when empty, so that "" counts as an argument: expect text PATH "" checks for
        // an empty label.
        words.push_back(std::move(word));
    }
    // Set on success only; when tokenize fails, parseScenario shows the trimmed raw line instead.
    source = trim(line.substr(0, end));
    return true;
}

// The whole string has to be the number: from_chars stops at the first character it cannot use, so
// "12x" leaves p short of the end and is rejected. Leading blanks and a plus sign are refused too,
// and a number too large for the type gives an error code instead of wrapping.
bool toLong(const std::string& s, long long& v) {
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    return !s.empty() && ec == std::errc() && p == s.data() + s.size();
}

// Same rules as toLong with the range of int, so 2147483648 is rejected rather than cut down.
bool toInt(const std::string& s, int& v) {
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    return !s.empty() && ec == std::errc() && p == s.data() + s.size();
}

// from_chars reads "inf" and "nan" as valid doubles; isfinite keeps them out, since a NaN would
// pass range tests written as "less than" or "greater than".
bool toDouble(const std::string& s, double& v) {
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    return !s.empty() && ec == std::errc() && p == s.data() + s.size() && std::isfinite(v);
}

// ---------------------------------------------------------------- parsing

struct LineParser {
    // Both references belong to the caller and must outlive the parser. w must hold at least one
    // word, because parse reads w[0] unasked. When a method returns false, error says why and step
    // may be half filled, so the caller has to drop it.
    const std::vector<std::string>& w;
    ScenarioStep& step;
    std::string error;

    // min and max count the verb as well: "press PATH" is 2 words. With an unquoted name such as
    // press My Button, w[2] is the first word too many, and the message shows "Button" with the
    // advice to quote.
    bool arity(std::size_t min, std::size_t max, const char* usage) {
        if (w.size() < min) {
            error = "missing argument; write: " + std::string(usage);
            return false;
        }
        if (w.size() > max) {
            error = "too many arguments (\"" + w[max] + "\"); write: " + usage +
                    " and quote text that has blanks";
            return false;
        }
        return true;
    }
    // Checks the form only. Whether the object exists is found out when the step runs, since an
    // earlier step may load the scene that holds it.
    bool path(const std::string& p) {
        std::string why;
        if (!validPathSyntax(p, &why)) {
            error = "bad object path \"" + p + "\": " + why;
            return false;
        }
        step.path = p;
        return true;
    }
    bool real(const std::string& s, double& v, const char* what) {
        if (!toDouble(s, v)) {
            error = std::string(what) + " must be a number, got \"" + s + "\"";
            return false;
        }
        return true;
    }
    // A number the game takes as a float, within the range the control it feeds can mean.
    bool realIn(const std::string& s, double& v, const char* what, double limit) {
        // The limit is inclusive on both sides. It is applied before execute narrows the value to
        // float, so that conversion cannot overflow.
        if (!real(s, v, what)) return false;
        if (std::fabs(v) > limit) {
            error = std::string(what) + " must be from " + number(-limit) + " to " + number(limit) +
                    ", got \"" + s + "\"";
            return false;
        }
        return true;
    }
    bool settingValue(const std::string& s) {
        if (!toInt(s, step.value)) {
            error = "a setting value is a whole number from -2147483648 to 2147483647, got \"" + s + "\"";
            return false;
        }
        return true;
    }

    bool parse() {
        using K = ScenarioStep::Kind;
        const std::string& verb = w[0];
        if (verb == "frames") {
            step.kind = K::Frames;
            if (!arity(2, 2, "frames N")) return false;
            // Zero is allowed and passes no frame: nextFrame finds framesLeft_ still 0 and goes on
            // to the next step at once.
            if (!toLong(w[1], step.frames) || step.frames < 0 || step.frames > kMaxFrames) {
                error = "frames takes a whole number from 0 to " + std::to_string(kMaxFrames) + ", got \"" +
                        w[1] + "\"";
                return false;
            }
            return true;
        }
        if (verb == "seconds") {
            step.kind = K::Seconds;
            if (!arity(2, 2, "seconds S")) return false;
            if (!real(w[1], step.x, "seconds")) return false;
            // This bound does not depend on the frame time. How many frames the seconds come to is
            // known only with the device, so validate checks that later.
            if (step.x < 0.0 || step.x > 1e6) {
                error = "seconds takes a number from 0 to 1000000, got \"" + w[1] + "\"";
                return false;
            }
            return true;
        }
        if (verb == "load") {
            step.kind = K::Load;
            if (!arity(2, 2, "load SCENE")) return false;
            // Any name is accepted here because the parser has no world to ask; validate compares
            // it with the world's scenes.
            step.path = w[1];
            return true;
        }
        if (verb == "press") {
            step.kind = K::Press;
            return arity(2, 2, "press PATH") && path(w[1]);
        }
        if (verb == "call") {
            step.kind = K::Call;
            if (!arity(3, 4, "call PATH Type.Operation [ARG]") || !path(w[1])) return false;
            // Split at the first dot: "Door.Open.Fast" gives component "Door" and operation
            // "Open.Fast". A dot at either end would leave one of the two empty and is refused.
            auto dot = w[2].find('.');
            if (dot == std::string::npos || dot == 0 || dot + 1 == w[2].size()) {
                error = "name the operation as Type.Operation, got \"" + w[2] + "\"";
                return false;
            }
            step.component = w[2].substr(0, dot);
            step.operation = w[2].substr(dot + 1);
            if (w.size() == 4) {
                step.arg = w[3];
                // Kept apart from arg because an empty string is a possible argument: call PATH
                // Type.Operation "" passes one, while leaving the word out passes none.
                step.hasArg = true;
            }
            return true;
        }
        if (verb == "key") {
            step.kind = K::Key;
            if (!arity(3, 3, "key down|up|held NAME")) return false;
            if (w[1] == "down") {
                step.keyAction = ScenarioStep::KeyAction::Down;
            } else if (w[1] == "up") {
                step.keyAction = ScenarioStep::KeyAction::Up;
            } else if (w[1] == "held") {
                step.keyAction = ScenarioStep::KeyAction::Held;
            } else {
                error = "key takes down, up or held, got \"" + w[1] + "\"";
                return false;
            }
            auto k = keyFromName(w[2]);
            if (!k) {
                error = "unknown key name \"" + w[2] +
                        "\" (names like Escape, Space, Return, A, Num1, Left, F11)";
                return false;
            }
            step.key = *k;
            return true;
        }
        if (verb == "axis") {
            step.kind = K::Axis;
            if (!arity(3, 3, "axis NAME VALUE")) return false;
            // An axis name is not an object path, so it skips the path check although it is stored
            // in the same field.
            step.path = w[1];
            return realIn(w[2], step.x, "the axis value", kMaxAxisValue);
        }
        if (verb == "drag" || verb == "joystick") {
            // Both verbs take a path and two amounts and differ in the limit: a joystick's parts
            // stay within -1 to 1, while a drag is a distance and gets the wider kMaxDrag.
            step.kind = verb == "drag" ? K::Drag : K::Joystick;
            const char* usage = verb == "drag" ? "drag PATH DX DY" : "joystick PATH H V";
            const double limit = verb == "drag" ? kMaxDrag : 1.0;
            return arity(4, 4, usage) && path(w[1]) && realIn(w[2], step.x, "the first amount", limit) &&
                   realIn(w[3], step.y, "the second amount", limit);
        }
        if (verb == "set") {
            step.kind = K::Set;
            if (!arity(3, 3, "set KEY VALUE")) return false;
            step.path = w[1];
            return settingValue(w[2]);
        }
        if (verb == "dump") {
            step.kind = K::Dump;
            if (!arity(2, 2, "dump settings|objects|log")) return false;
            if (w[1] == "settings") {
                step.dump = ScenarioStep::DumpWhat::Settings;
            } else if (w[1] == "objects") {
                step.dump = ScenarioStep::DumpWhat::Objects;
            } else if (w[1] == "log") {
                step.dump = ScenarioStep::DumpWhat::Log;
            } else {
                error = "dump takes settings, objects or log, got \"" + w[1] + "\"";
                return false;
            }
            return true;
        }
        if (verb == "screenshot") {
            step.kind = K::Screenshot;
            if (!arity(2, 2, "screenshot FILE.png")) return false;
            // Quoted empty text passes the word count, so it needs a test of its own.
            if (w[1].empty()) {
                error = "screenshot needs a file name, e.g. screenshot panel.png";
                return false;
            }
            step.path = w[1];
            return true;
        }
        if (verb == "expect") return parseExpect();
        error =
            "unknown step \"" + verb +
            "\" (steps: frames, seconds, load, press, call, key, axis, drag, joystick, set, expect, dump)";
        return false;
    }

    // Called by parse once w[0] is "expect", so the check's name is w[1] and its arguments start
    // at w[2]. The counts given to arity include both of those words.
    bool parseExpect() {
        using K = ScenarioStep::Kind;
        if (w.size() < 2) {
            error = "missing argument; write: expect setting|log|scene|active|text|timescale ...";
            return false;
        }
        const std::string& what = w[1];
        if (what == "setting") {
            step.kind = K::ExpectSetting;
            if (!arity(4, 4, "expect setting KEY VALUE")) return false;
            step.path = w[2];
            return settingValue(w[3]);
        }
        if (what == "log") {
            step.kind = K::ExpectLog;
            if (!arity(3, 3, "expect log \"TEXT\"")) return false;
            step.text = w[2];
            return true;
        }
        if (what == "scene") {
            step.kind = K::ExpectScene;
            if (!arity(3, 3, "expect scene NAME")) return false;
            step.path = w[2];
            return true;
        }
        if (what == "active") {
            step.kind = K::ExpectActive;
            if (!arity(4, 4, "expect active PATH yes|no") || !path(w[2])) return false;
            if (w[3] != "yes" && w[3] != "no") {
                error = "expect active takes yes or no, got \"" + w[3] + "\"";
                return false;
            }
            // Anything but yes or no was refused above, so false here can only mean "no".
            step.yes = w[3] == "yes";
            return true;
        }
        if (what == "text") {
            step.kind = K::ExpectText;
            if (!arity(4, 4, "expect text PATH \"TEXT\"") || !path(w[2])) return false;
            step.text = w[3];
            return true;
        }
        if (what == "timescale") {
            step.kind = K::ExpectTimescale;
            // No limit is set because the number is only compared with the world's scale and never
            // handed to the game.
            return arity(3, 3, "expect timescale V") && real(w[2], step.x, "the time scale");
        }
        error =
            "unknown check \"expect " + what + "\" (checks: setting, log, scene, active, text, timescale)";
        return false;
    }
};

// Picks out the kinds whose path field holds a scene name, so that validate does not look up
// object paths, setting keys or file names as scenes.
bool sceneStep(const ScenarioStep& s) {
    return s.kind == ScenarioStep::Kind::Load || s.kind == ScenarioStep::Kind::ExpectScene;
}

// Prefers the first active object of that name and falls back to the first inactive one. With an
// inactive "Panel" followed by an active "Panel", the second is returned; were both inactive, the
// first. Destroyed objects are passed over, and the result is null when nothing matches.
GameObject* byName(const std::vector<GameObject*>& candidates, std::string_view name) {
    GameObject* any = nullptr;
    for (GameObject* o : candidates) {
        if (o->destroyed() || o->name() != name) continue;
        if (o->activeInHierarchy()) return o;
        if (!any) any = o;
    }
    return any;
}

}  // namespace

// Stops at the first bad line. out is assigned only after the whole text has parsed, so on failure
// the caller's scenario is unchanged.
bool parseScenario(std::string_view text, std::string name, Scenario& out, std::string& error) {
    Scenario result;
    result.name = std::move(name);
    int lineNo = 0;
    std::size_t pos = 0;
    // For "a\nb" the first pass takes "a" and moves pos to 2; the second finds no newline, takes
    // "b" and sets pos to 4, past the size of 3, which ends the loop. Text ending in a newline
    // gives one more empty line, which is skipped below.
    while (pos <= text.size()) {
        std::size_t nl = text.find('\n', pos);
        std::string_view line =
            text.substr(pos, nl == std::string_view::npos ? std::string_view::npos : nl - pos);
        pos = nl == std::string_view::npos ? text.size() + 1 : nl + 1;
        // Counted before blank and comment lines are skipped, so that the numbers in messages
        // match those in an editor.
        ++lineNo;
        std::vector<std::string> words;
        ScenarioStep step;
        step.line = lineNo;
        std::string why;
        if (!tokenize(line, words, step.source, why)) {
            error =
                printableText(result.name + ":" + std::to_string(lineNo) + ": " + why + ": " + trim(line));
            return false;
        }
        // Also keeps LineParser's rule that there is at least one word.
        if (words.empty()) continue;
        LineParser p{words, step, {}};
        if (!p.parse()) {
            error = printableText(result.name + ":" + std::to_string(lineNo) + ": " + p.error + ": " +
                                  step.source);
            return false;
        }
        // p still refers to the step, but is not used again after this move.
        result.steps.push_back(std::move(step));
    }
    out = std::move(result);
    return true;
}

// The file's path becomes the scenario's name and so leads each message about one of its lines.
bool loadScenarioFile(const std::filesystem::path& file, Scenario& out, std::string& error) {
    std::string text, why;
    if (!GameFiles::readFile(file.string(), text, why)) {
        error = "cannot read the scenario file " + file.string() + "; check the path given to --scenario";
        return false;
    }
    return parseScenario(text, file.string(), out, error);
}

// ---------------------------------------------------------------- paths

bool validPathSyntax(std::string_view path, std::string* why) {
    // Returns false whatever the message, so a check can report and leave in one statement; why
    // may be null when the caller only wants the answer.
    auto say = [&](std::string m) {
        if (why) *why = std::move(m);
        return false;
    };
    if (path.empty()) return say("the path is empty");
    std::size_t pos = 0;
    bool first = true;
    while (true) {
        std::size_t slash = path.find('/', pos);
        std::string_view seg =
            path.substr(pos, slash == std::string_view::npos ? std::string_view::npos : slash - pos);
        // Catches a leading, a trailing and a doubled slash alike, since each leaves nothing
        // between two cuts. It also makes the front() calls below and in resolvePath valid.
        if (seg.empty()) return say("it has an empty segment; write names between single slashes");
        if (seg.front() == '#') {
            long long idx = 0;
            std::string digits(seg.substr(1));
            // A lone "#" fails because toLong refuses empty text, and "#1x" because it needs the
            // whole string. An accepted index fits in a long long, so the std::stoull calls in
            // resolvePath neither throw nor wrap. A name that itself begins with '#' can be
            // reached by its index only.
            if (!toLong(digits, idx) || idx < 0)
                return say("#" + digits + " is not a child index; write #0, #1, ...");
        } else if (seg.starts_with("tag:") || seg.starts_with("type:")) {
            // These forms search the whole world, so they have no meaning below a parent already
            // chosen.
            if (!first) return say("tag: and type: can only start a path");
            // 4 and 5 are the lengths of "tag:" and "type:", so a segment of exactly that size has
            // nothing after the colon.
            if (seg.size() == (seg.starts_with("tag:") ? 4u : 5u))
                return say("name the tag or type after the colon");
        }
        if (slash == std::string_view::npos) break;
        pos = slash + 1;
        first = false;
    }
    return true;
}

// Finds the object for the first segment, then goes down one child per segment. Returns null on
// any failure and, if why is given, puts there the segment that could not be followed. The syntax
// is checked here as well, so a caller may pass a string that did not come from the parser.
GameObject* resolvePath(const World& world, std::string_view path, std::string* why) {
    auto say = [&](std::string m) -> GameObject* {
        if (why) *why = std::move(m);
        return nullptr;
    };
    std::string syntax;
    if (!validPathSyntax(path, &syntax)) return say(syntax);

    std::vector<std::string_view> segs;
    for (std::size_t pos = 0;;) {
        std::size_t slash = path.find('/', pos);
        segs.push_back(
            path.substr(pos, slash == std::string_view::npos ? std::string_view::npos : slash - pos));
        if (slash == std::string_view::npos) break;
        pos = slash + 1;
    }

    GameObject* cur = nullptr;
    std::string_view head = segs[0];
    if (head.starts_with("tag:")) {
        cur = world.findWithTag(head.substr(4));
        if (!cur) return say("no active object has the tag \"" + std::string(head.substr(4)) + "\"");
    } else if (head.starts_with("type:")) {
        std::string_view type = head.substr(5);
        world.forEachObject(
            [&](GameObject& o) {
                // The callback has no way to end the walk, so !cur keeps the first match and
                // ignores the later ones.
                if (!cur && !o.destroyed() && o.activeInHierarchy() && o.getComponentByTypeName(type))
                    cur = &o;
            },
            false);
        if (!cur) return say("no active object carries a " + std::string(type));
    } else {
        std::vector<GameObject*> roots;
        // Destroyed roots are left out before counting, so a root index refers to the living roots
        // and does not count one that is on its way out.
        for (auto& r : world.roots())
            if (!r->destroyed()) roots.push_back(r.get());
        if (head.front() == '#') {
            std::size_t idx = std::stoull(std::string(head.substr(1)));
            if (idx >= roots.size())
                return say("there is no root object #" + std::to_string(idx) + " (the scene has " +
                           std::to_string(roots.size()) + ")");
            cur = roots[idx];
        } else {
            cur = byName(roots, head);
            if (!cur) return say("no root object is named \"" + std::string(head) + "\"");
        }
    }

    // cur is not null here: each branch above returned when it found nothing, and the loop body
    // does the same before it moves on.
    for (std::size_t i = 1; i < segs.size(); ++i) {
        std::string_view seg = segs[i];
        GameObject* next = nullptr;
        if (seg.front() == '#') {
            std::size_t idx = std::stoull(std::string(seg.substr(1)));
            next = cur->child(idx);
            if (!next)
                return say(cur->path() + " has no child #" + std::to_string(idx) + " (it has " +
                           std::to_string(cur->childCount()) + ")");
        } else {
            std::vector<GameObject*> children;
            for (std::size_t c = 0; c < cur->childCount(); ++c) children.push_back(cur->child(c));
            // The choice at each level is final. If two siblings are named "Panel", only the one
            // byName picks is searched for the rest of the path, even if the wanted child is under
            // the other; use an index there.
            next = byName(children, seg);
            if (!next) return say(cur->path() + " has no child named \"" + std::string(seg) + "\"");
        }
        cur = next;
    }
    return cur;
}

// ---------------------------------------------------------------- dumps

void dumpObjects(const World& world, std::ostream& out) {
    // Writes one line per object, with the optional parts in a fixed order, for example: PATH
    // active pos=10,0,0 text="Play" alpha=1. A part that does not apply is left out, so a line
    // without interactable=no belongs either to an object with no Button or to one whose button is
    // interactable.
    world.forEachObject(
        [&](GameObject& o) {
            if (o.destroyed()) return;
            out << o.path() << (o.activeInHierarchy() ? " active" : " inactive");
            if (!o.tag().empty()) out << " tag=" << o.tag();
            Vec3 p = o.transform().position();
            out << " pos=" << number(p.x) << "," << number(p.y) << "," << number(p.z);
            // Quoting turns a line break in a label into \n, which keeps each object on one line.
            if (auto* t = o.getComponent<Text>()) out << " text=" << quote(t->text);
            if (auto* img = o.getComponent<Image>(); img && img->fillMethod != FillMethod::None)
                out << " fill=" << number(img->fillAmount());
            if (auto* g = o.getComponent<Graphic>()) out << " alpha=" << number(g->drawnAlpha());
            if (auto* b = o.getComponent<Button>(); b && !b->interactable) out << " interactable=no";
            out << "\n";
        },
        true);
}

// ---------------------------------------------------------------- running

ScenarioRunner::ScenarioRunner(Scenario scenario, ScenarioDevice& device, std::ostream& out,
                               std::ostream& err)
    : scenario_(std::move(scenario)), device_(device), out_(out), err_(err) {
    // Marks the log as it stands when the runner is built. Lines logged before that are left out
    // of dump log and cannot satisfy an expect log.
    startSeq_ = Log::lastSeq();
    logMark_ = startSeq_;
}

// Run before the first frame, so that a misspelled scene near the end of a long scenario is
// reported at once. It also covers expect scene, where the wrong name could never match.
bool ScenarioRunner::validate(const World& world, std::string& error) const {
    for (const auto& s : scenario_.steps) {
        if (!sceneStep(s) || world.hasScene(s.path)) continue;
        std::string names;
        for (const auto& n : world.sceneNames()) names += (names.empty() ? "" : ", ") + n;
        error = printableText(scenario_.name + ":" + std::to_string(s.line) + ": no scene is named \"" +
                              s.path + "\" (scenes: " + names + "): " + s.source);
        return false;
    }
    // A number of seconds is run as whole frames of the run's frame time, within the cap frames have.
    for (const auto& s : scenario_.steps) {
        // The count is compared as a double, before any conversion to an integer. At a frame time
        // of 0.005 s, seconds 1000000 comes to 200,000,000 frames and is refused.
        if (s.kind != ScenarioStep::Kind::Seconds || framesFor(s.x) <= kMaxFrames) continue;
        error = printableText(scenario_.name + ":" + std::to_string(s.line) + ": seconds " + number(s.x) +
                              " at a frame time of " + number(device_.frameSeconds()) + " s is more than " +
                              std::to_string(kMaxFrames) +
                              " frames; use fewer seconds or a longer --dt: " + s.source);
        return false;
    }
    return true;
}

// Part of a frame counts as a whole one: 1 s at 0.3 s per frame is 3.33 and gives 4. The small
// amount taken off absorbs rounding in the division, so a quotient of 3.0000000000000004 gives 3
// and not 4. Zero seconds gives no frames.
double ScenarioRunner::framesFor(double seconds) const {
    return std::ceil(seconds / device_.frameSeconds() - 1e-9);
}

// Returns false in all cases, so execute can report and stop in one statement. The text goes
// through printableText because found may hold text taken from the game.
bool ScenarioRunner::fail(const ScenarioStep& step, const std::string& found) {
    err_ << printableText(scenario_.name + ":" + std::to_string(step.line) + ": failed: " + step.source +
                          " (" + found + ")")
         << "\n";
    failed_ = true;
    return false;
}

bool ScenarioRunner::nextFrame(World& world) {
    if (failed_) return false;
    while (framesLeft_ == 0) {
        if (next_ >= scenario_.steps.size()) {
            // A picture asked for last is of a frame still to come: that one frame is drawn.
            if (!pictureLine_) return false;
            framesLeft_ = 1;
            break;
        }
        if (!execute(world, scenario_.steps[next_++])) return false;
    }
    --framesLeft_;
    ++framesRun_;
    pictureLine_ = 0;
    device_.beginFrame();
    return true;
}

void ScenarioRunner::finish(World& world) {
    if (!failed_ && (framesLeft_ > 0 || next_ < scenario_.steps.size())) {
        // The game quit first: what is left can still be checked, but no more frames pass.
        err_ << scenario_.name << ": the game quit after frame " << framesRun_
             << "; the remaining steps run without frames\n";
        framesLeft_ = 0;
        while (!failed_ && next_ < scenario_.steps.size()) {
            execute(world, scenario_.steps[next_++]);
            framesLeft_ = 0;
        }
    }
    if (!failed_ && pictureLine_) {
        err_ << scenario_.name << ":" << pictureLine_
             << ": failed: no screenshot: the game quit before the frame it was to be of\n";
        failed_ = true;
    }
    if (!failed_)
        out_ << scenario_.name << ": passed (" << scenario_.steps.size() << " steps, " << framesRun_
             << " frames)\n";
}

bool ScenarioRunner::execute(World& world, const ScenarioStep& s) {
    using K = ScenarioStep::Kind;
    std::string why;
    auto object = [&](GameObject*& o) {
        o = resolvePath(world, s.path, &why);
        return o != nullptr;
    };
    GameObject* o = nullptr;
    switch (s.kind) {
        case K::Frames:
            framesLeft_ = s.frames;
            return true;
        case K::Seconds:
            framesLeft_ =
                static_cast<long long>(std::clamp(framesFor(s.x), 0.0, static_cast<double>(kMaxFrames)));
            return true;
        case K::Load:
            world.loadScene(s.path);
            return true;
        case K::Press: {
            if (!object(o)) return fail(s, why);
            auto* b = o->getComponent<Button>();
            if (!b) return fail(s, o->path() + " has no Button");
            if (!o->activeInHierarchy()) return fail(s, "the button is inactive");
            if (!b->enabled()) return fail(s, "the button is disabled");
            if (!b->interactable) return fail(s, "the button is not interactable");
            if (!b->click()) return fail(s, "the button cannot be pressed");
            return true;
        }
        case K::Call: {
            if (!object(o)) return fail(s, why);
            Component* c = o->getComponentByTypeName(s.component);
            if (!c) {
                std::string have;
                for (auto& comp : o->components())
                    have += (have.empty() ? "" : ", ") + std::string(comp->typeName());
                return fail(
                    s, o->path() + " has no " + s.component + (have.empty() ? "" : " (it has " + have + ")"));
            }
            std::string err;
            if (!c->invokeOperation(s.operation, s.hasArg ? OpArg::parse(s.arg) : OpArg::none(), &err)) {
                std::string names;
                for (auto& n : c->operationNames()) names += (names.empty() ? "" : ", ") + n;
                return fail(s, err + (names.empty() ? "" : " (operations: " + names + ")"));
            }
            return true;
        }
        case K::Key: {
            using A = ScenarioStep::KeyAction;
            using E = HeadlessDevice::KeyEvent;
            device_.queueKey(s.key, s.keyAction == A::Down   ? E::Tap
                                    : s.keyAction == A::Held ? E::Press
                                                             : E::Release);
            return true;
        }
        case K::Axis:
            TouchInput::setAxis(s.path, static_cast<float>(s.x));
            return true;
        case K::Drag: {
            if (!object(o)) return fail(s, why);
            auto* d = o->getComponent<DragArea>();
            if (!d) return fail(s, o->path() + " has no DragArea");
            if (!d->isActiveAndEnabled()) return fail(s, "the drag area is inactive");
            d->addDrag(Vec2(static_cast<float>(s.x), static_cast<float>(s.y)));
            return true;
        }
        case K::Joystick: {
            if (!object(o)) return fail(s, why);
            auto* j = o->getComponent<Joystick>();
            if (!j) return fail(s, o->path() + " has no Joystick");
            if (!j->isActiveAndEnabled()) return fail(s, "the joystick is inactive");
            j->setValue(Vec2(static_cast<float>(s.x), static_cast<float>(s.y)));
            return true;
        }
        case K::Set:
            Settings::setInt(s.path, s.value);
            return true;
        case K::ExpectSetting: {
            int v = Settings::getInt(s.path);
            if (v != s.value) return fail(s, "found " + std::to_string(v));
            return true;
        }
        case K::ExpectLog: {
            std::uint64_t since = logMark_;
            logMark_ = Log::lastSeq();
            if (!Log::containsSince(s.text, since)) {
                std::string found = since == startSeq_ ? "no such line since the start"
                                                       : "no such line since the previous expect log";
                const auto& h = Log::history();
                if (!h.empty() && h.back().seq > since) found += "; newest line " + quote(h.back().text);
                return fail(s, found);
            }
            return true;
        }
        case K::ExpectScene:
            if (world.activeSceneName() != s.path)
                return fail(s,
                            "found \"" + world.activeSceneName() + "\"" +
                                (world.sceneLoadPending() ? "; a load is pending: run a frame first" : ""));
            return true;
        case K::ExpectActive: {
            if (!object(o)) return fail(s, why);
            bool on = o->activeInHierarchy();
            if (on != s.yes) {
                std::string found = on ? "found active" : "found inactive";
                if (!on && o->activeSelf()) found += " (an ancestor is inactive)";
                return fail(s, found);
            }
            return true;
        }
        case K::ExpectText: {
            if (!object(o)) return fail(s, why);
            auto* t = o->getComponent<Text>();
            if (!t) return fail(s, o->path() + " has no Text");
            if (t->text != s.text) return fail(s, "found " + quote(t->text));
            return true;
        }
        case K::ExpectTimescale: {
            float v = world.timeScale();
            if (std::fabs(v - s.x) > kTimeScaleTolerance) return fail(s, "found " + number(v));
            return true;
        }
        case K::Dump:
            switch (s.dump) {
                case ScenarioStep::DumpWhat::Settings:
                    for (auto& [k, v] : Settings::all()) out_ << printableText(k) << "=" << v << "\n";
                    break;
                case ScenarioStep::DumpWhat::Objects:
                    dumpObjects(world, out_);
                    break;
                case ScenarioStep::DumpWhat::Log:
                    for (const auto& l : Log::history())
                        if (l.seq > startSeq_)
                            out_ << (l.level == LogLevel::Error ? "[error] " : "") << printableText(l.text)
                                 << "\n";
                    break;
            }
            out_.flush();
            return true;
        case K::Screenshot: {
            // The picture is of the next frame drawn. Without a window the same scenario still runs.
            std::string why;
            if (!device_.screenshot(s.path, why))
                out_ << scenario_.name << ":" << s.line << ": no screenshot: " << why << "\n";
            else
                pictureLine_ = s.line;
            return true;
        }
    }
    return true;
}

}  // namespace ts
