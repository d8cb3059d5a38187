/*
 * Writes a game's input to a text file frame by frame and feeds it back later. While recording,
 * Recorder wraps the platform to catch frame times, screen sizes and keys, and its First and Last
 * systems mark where the players' turn begins and ends, so each button press is stored with the
 * stage it came from. Replayer gives keys and early presses back in beginFrame(), and the players'
 * presses, sticks, touch axes and drags in beforeUpdate(). Two platforms drive a replay: one
 * without a window, and one that shows it at the recorded pace.
 */
#include "app/Recording.h"

#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <thread>

#include "app/Scenario.h"
#include "platform/joystick/Joystick.h"
#include "platform/render/Screen.h"
#include "platform/touch/TouchInput.h"
#include "platform/ui/Ui.h"

namespace ts {

namespace {

// The first line of a file has to equal this text exactly, or load() refuses the file.
constexpr const char* kMagic = "tideshift recording 1";
constexpr const char* kTouchAxis = "horizontalTouch";
constexpr std::size_t kKeys = static_cast<std::size_t>(Key::Count);

// 17 significant digits are enough to read back the very same double, so a replay steps time by
// exactly the recorded amounts. A float needs 9.
std::string exact(double v) {
    char buf[40];
    std::snprintf(buf, sizeof buf, "%.17g", v);
    return buf;
}

std::string exact(float v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.9g", static_cast<double>(v));
    return buf;
}

// Paths and names are written as one quoted word.
std::string quoted(const std::string& s) {
    // Quotes and backslashes get a backslash in front, so a"b is written as "a\"b" and words() can
    // undo it.
    std::string q = "\"";
    for (char c : s) {
        if (c == '"' || c == '\\') q += '\\';
        q += c;
    }
    return q + "\"";
}

// Splits a line into words; "quoted words" may hold blanks.
std::vector<std::string> words(const std::string& line) {
    std::vector<std::string> out;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
        if (i >= line.size()) break;
        std::string w;
        // A quoted word counts even when it is empty, so the number of words on the line stays
        // right for load().
        if (line[i] == '"') {
            ++i;
            while (i < line.size() && line[i] != '"') {
                // The character after a backslash is taken as it is, so an escaped quote does not
                // end the word.
                if (line[i] == '\\' && i + 1 < line.size()) ++i;
                w += line[i++];
            }
            ++i;
        } else {
            while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') w += line[i++];
        }
        out.push_back(std::move(w));
    }
    return out;
}

// The whole word has to be a number that fits the type: "12x", an empty word and a value out of
// range all fail. The language settings of the machine play no part.
template <class T>
bool number(const std::string& s, T& v) {
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    return !s.empty() && ec == std::errc() && p == s.data() + s.size();
}

// The events of one key this frame, from what Input shows after them and before them.
std::string keyEvents(bool down, bool up, bool heldAfter, bool heldBefore) {
    if (down && !up) return "d";
    if (up && !down) return "u";
    // Here the key went both down and up within one frame. The first letter follows from the state
    // before and the last from the state after: held before and after gives "ud", and up before
    // but held after needs "dud".
    if (heldAfter) return heldBefore ? "ud" : "dud";
    return heldBefore ? "udu" : "du";
}

}  // namespace

// ---------------------------------------------------------------- the file

bool Recording::save(const std::string& file, std::string& error) const {
    // Binary mode keeps the line ends the same on every system.
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    if (!out) {
        error = "cannot write the recording " + file + "; check that the folder exists and is writable";
        return false;
    }
    out << kMagic << "\n";
    out << "seed " << seed << "\n";
    out << "platform " << (android ? "android" : "desktop") << "\n";
    out << "start " << quoted(startScene) << "\n";
    out << "level " << level << "\n";
    for (const auto& [k, v] : settings) out << "setting " << quoted(k) << " " << v << "\n";
    for (const RecordedFrame& f : frames) {
        out << "frame " << exact(f.dt) << " " << f.width << " " << f.height << "\n";
        for (const auto& [key, events] : f.keys) out << "key " << keyName(key) << " " << events << "\n";
        // A press down is written without "over", because load() takes that as given; only a
        // release can differ.
        for (const auto* list : {&f.pre, &f.presses})
            for (const RecordedPress& p : *list)
                out << (list == &f.pre ? "pre " : "press ") << (p.down ? "down " : "up ") << quoted(p.path)
                    << (p.down || !p.over ? "" : " over") << "\n";
        for (const auto& [path, v] : f.sticks)
            out << "stick " << quoted(path) << " " << exact(v.x) << " " << exact(v.y) << "\n";
        for (const auto& [name, v] : f.touch) out << "touch " << quoted(name) << " " << exact(v) << "\n";
        for (const auto& d : f.drags)
            out << "drag " << quoted(d.path) << " " << exact(d.amount.x) << " " << exact(d.amount.y) << " "
                << (d.touching ? "touching" : "lifted") << "\n";
    }
    // Text may still wait in the buffer, so it is pushed out before the check; a full disk would
    // otherwise go unnoticed.
    out.flush();
    if (!out) {
        error = "cannot write the recording " + file + " (disk full?)";
        return false;
    }
    return true;
}

std::optional<Recording> Recording::load(const std::string& file, std::string& error) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = "cannot read the recording " + file + "; check the path given to --replay";
        return std::nullopt;
    }
    Recording r;
    std::string line;
    int lineNo = 0;
    // Sets the error with file and line number and returns the empty result, so each caller can
    // return it directly.
    auto bad = [&](const std::string& why) {
        error = file + ":" + std::to_string(lineNo) + ": " + why + "; record the game again with --record";
        return std::nullopt;
    };
    if (!std::getline(in, line) || (++lineNo, line != kMagic)) return bad("not a tideshift recording");
    RecordedFrame* f = nullptr;
    while (std::getline(in, line)) {
        ++lineNo;
        const std::vector<std::string> w = words(line);
        if (w.empty()) continue;
        const std::string& verb = w[0];
        // The word count must match exactly. A known verb with a wrong count falls through the
        // later tests and is refused at the end of the chain.
        auto need = [&](std::size_t n) { return w.size() == n; };
        if (verb == "seed" && need(2)) {
            if (!number(w[1], r.seed)) return bad("a bad seed");
        } else if (verb == "platform" && need(2)) {
            r.android = w[1] == "android";
        } else if (verb == "start" && need(2)) {
            r.startScene = w[1];
        } else if (verb == "level" && need(2)) {
            if (!number(w[1], r.level)) return bad("a bad level");
        } else if (verb == "setting" && need(3)) {
            int v = 0;
            if (!number(w[2], v)) return bad("a bad setting value");
            r.settings[w[1]] = v;
        } else if (verb == "frame" && need(4)) {
            RecordedFrame fr;
            // The last test is written as "not at least zero" so that it also refuses a time that
            // is not a number, which would pass a plain "below zero".
            if (!number(w[1], fr.dt) || !number(w[2], fr.width) || !number(w[3], fr.height) ||
                !(fr.dt >= 0.0))
                return bad("a bad frame line");
            r.frames.push_back(std::move(fr));
            // Growing the list may move all frames, so the pointer is taken again after each one
            // is added.
            f = &r.frames.back();
        } else if (!f) {
            // All lines below belong to a frame; past this test f is not null.
            return bad("\"" + verb + "\" before the first frame");
        } else if (verb == "key" && need(3)) {
            auto k = keyFromName(w[1]);
            if (!k || w[2].find_first_not_of("du") != std::string::npos) return bad("a bad key line");
            f->keys.emplace_back(*k, w[2]);
        } else if ((verb == "pre" || verb == "press") && (need(3) || need(4))) {
            RecordedPress p;
            p.down = w[1] == "down";
            p.path = w[2];
            // A press down counts as over the button, while a release does so only with the fourth
            // word.
            p.over = p.down || (w.size() == 4 && w[3] == "over");
            (verb == "pre" ? f->pre : f->presses).push_back(std::move(p));
        } else if (verb == "stick" && need(4)) {
            Vec2 v;
            if (!number(w[2], v.x) || !number(w[3], v.y)) return bad("a bad stick line");
            f->sticks.emplace_back(w[1], v);
        } else if (verb == "touch" && need(3)) {
            float v = 0.0f;
            if (!number(w[2], v)) return bad("a bad touch line");
            f->touch.emplace_back(w[1], v);
        } else if (verb == "drag" && need(5)) {
            RecordedFrame::Drag d;
            d.path = w[1];
            if (!number(w[2], d.amount.x) || !number(w[3], d.amount.y)) return bad("a bad drag line");
            d.touching = w[4] == "touching";
            f->drags.push_back(std::move(d));
        } else {
            return bad("an unknown line \"" + line + "\"");
        }
    }
    return r;
}

// ---------------------------------------------------------------- recording

Recorder::Recorder(Recording header) : recording_(std::move(header)), held_(kKeys, false) {
    wrapper_.r = this;
    first_.r = this;
    last_.r = this;
    // The parts and this observer hold the recorder's address, so it must stay where it is while
    // they are in use. The destructor takes the observer away again.
    Button::setPressObserver([this](Button& b, bool down, bool over) { pressed(b, down, over); });
}

Recorder::~Recorder() {
    Button::setPressObserver(nullptr);
}

Platform& Recorder::wrap(Platform& inner) {
    // The inner platform is not owned here and has to live as long as the wrapper is used.
    wrapper_.inner = &inner;
    return wrapper_;
}

void Recorder::pressed(Button& b, bool down, bool over) {
    // A press before the first frame has no frame to belong to.
    if (recording_.frames.empty()) return;
    RecordedFrame& f = recording_.frames.back();
    RecordedPress p{down, over, b.gameObject().path()};
    // The phase decides when a replay repeats the press: those from the devices in beginFrame(),
    // those from the players in beforeUpdate().
    if (phase_ == Phase::Devices) f.pre.push_back(std::move(p));
    if (phase_ == Phase::Players) f.presses.push_back(std::move(p));
    // Presses the game's own scripts make happen again on their own in a replay.
}

void Recorder::recordKeys() {
    RecordedFrame& f = recording_.frames.back();
    for (std::size_t i = 1; i < kKeys; ++i) {
        const Key k = static_cast<Key>(i);
        const bool down = Input::getKeyDown(k), up = Input::getKeyUp(k), held = Input::getKey(k);
        if (down || up) f.keys.emplace_back(k, keyEvents(down, up, held, held_[i]));
        // Updated for each key, with or without an event, because keyEvents() needs the state from
        // the frame before.
        held_[i] = held;
    }
}

bool Recorder::Wrapper::beginFrame(World& w) {
    // The frame is added before the inner platform runs, so that presses made during its input
    // handling have a place to go. If that platform then ends the game, the empty frame is taken
    // out again.
    r->recording_.frames.emplace_back();
    r->phase_ = Phase::Devices;
    const bool go = inner->beginFrame(w);
    if (!go) {
        r->recording_.frames.pop_back();
        r->phase_ = Phase::Outside;
        return false;
    }
    RecordedFrame& f = r->recording_.frames.back();
    f.width = Screen::width();
    f.height = Screen::height();
    // The keys are read after the inner platform has handled its input, so they show what happened
    // in this frame.
    r->recordKeys();
    r->phase_ = Phase::Outside;
    return true;
}

double Recorder::Wrapper::frameSeconds() {
    const double dt = inner->frameSeconds();
    // The time becomes known after beginFrame() and is filled into the frame that one added.
    if (!r->recording_.frames.empty()) r->recording_.frames.back().dt = dt;
    return dt;
}

void Recorder::First::beforeUpdate(World&) {
    // First has to run before the players and Last after them; presses made in between are stored
    // as the players' own.
    r->phase_ = Phase::Players;
}

void Recorder::Last::beforeUpdate(World& w) {
    r->phase_ = Phase::Scripts;
    if (r->recording_.frames.empty()) return;
    RecordedFrame& f = r->recording_.frames.back();
    std::map<std::string, int> seen;
    w.forEachObject(
        [&](GameObject& o) {
            if (o.destroyed()) return;
            for (Joystick* j : o.getComponents<Joystick>()) {
                const std::string path = o.path();
                if (seen[path]++) continue;  // one stick per path
                auto it = r->sticks_.find(path);
                // Only changes are written, and the first sight of a stick counts as one. A replay
                // therefore depends on a stick keeping its value until it is set again.
                if (it != r->sticks_.end() && it->second == j->value()) continue;
                r->sticks_[path] = j->value();
                f.sticks.emplace_back(path, j->value());
            }
        },
        true);
    std::vector<std::string> axes{kTouchAxis};
    for (DragArea* d : DragArea::all())
        if (!d->touchAxis.empty()) axes.push_back(d->touchAxis);
    for (const std::string& name : axes) {
        const float v = TouchInput::getAxis(name);
        auto it = r->touch_.find(name);
        // An axis that is listed twice is caught here as well, since its value was stored on the
        // first pass.
        if (it != r->touch_.end() && it->second == v) continue;
        // An axis not yet recorded that reads zero is left out, so unused axes take no space in
        // the file.
        if (it == r->touch_.end() && v == 0.0f) continue;
        r->touch_[name] = v;
        f.touch.emplace_back(name, v);
    }
}

void Recorder::Last::afterLateUpdate(World&) {
    r->phase_ = Phase::Outside;
    if (r->recording_.frames.empty()) return;
    RecordedFrame& f = r->recording_.frames.back();
    // What each drag area gathered this frame, as the frame start latched it.
    for (DragArea* d : DragArea::all()) {
        if (!d->isActiveAndEnabled()) continue;
        // The replay hands this to addDrag(), so the sensitivity is divided out again: 6 at a
        // sensitivity of 2 is stored as 3. With a sensitivity of zero the drag cannot be worked
        // back and is stored as zero.
        const Vec2 amount = d->sensitivity != 0.0f ? d->dragAmount() / d->sensitivity : Vec2(0.0f);
        if (amount == Vec2(0.0f) && !d->touching()) continue;
        f.drags.push_back({d->gameObject().path(), amount, d->touching()});
    }
}

// ---------------------------------------------------------------- replaying

Replayer::Replayer(Recording recording) : recording_(std::move(recording)), held_(kKeys, false) {}

Replayer::~Replayer() = default;

bool Replayer::beginFrame(World& w) {
    // Running out of frames ends the replay. The index moves on at once, so messages that use it
    // later count frames from 1.
    if (next_ >= recording_.frames.size()) return false;
    current_ = &recording_.frames[next_++];
    if (current_->width > 0 && current_->height > 0) Screen::setSize(current_->width, current_->height);
    // Input opens its new frame before the keys are applied, so that their events count for this
    // one.
    Input::beginFrame();
    applyKeys(*current_);
    for (const RecordedPress& p : current_->pre) press(w, p);
    return true;
}

// Presses the keys that the recording holds at this point. WindowReplay needs it after it has
// wiped the input state, and before beginFrame() starts the next frame.
void Replayer::restoreHeld() {
    for (std::size_t i = 1; i < kKeys; ++i)
        if (held_[i]) Input::press(static_cast<Key>(i));
}

double Replayer::frameSeconds() const {
    return current_ ? current_->dt : 0.0;
}

void Replayer::applyKeys(const RecordedFrame& f) {
    for (const auto& [key, events] : f.keys) {
        // The letters are played in order, so "dud" is a press, a release and a press again.
        // load() lets no letters but these two through.
        for (char c : events) {
            if (c == 'd')
                Input::press(key);
            else
                Input::release(key);
        }
        held_[static_cast<std::size_t>(key)] = Input::getKey(key);
    }
}

void Replayer::press(World& w, const RecordedPress& p) {
    GameObject* o = resolvePath(w, p.path);
    Button* b = o ? o->getComponent<Button>() : nullptr;
    if (!b) {
        // A button that cannot be found is noted and the replay goes on, so one difference does
        // not stop the run.
        misses_.push_back("frame " + std::to_string(next_) + ": no button " + p.path);
        return;
    }
    if (p.down)
        b->pointerDown();
    else
        b->pointerUp(p.over);
}

void Replayer::beforeUpdate(World& w) {
    if (!current_) return;
    // The presses come first, so a press that changes the scene's objects has done so before the
    // sticks and drag areas are looked up.
    for (const RecordedPress& p : current_->presses) press(w, p);
    for (const auto& [path, v] : current_->sticks) {
        GameObject* o = resolvePath(w, path);
        Joystick* j = o ? o->getComponent<Joystick>() : nullptr;
        if (j)
            j->setValue(v);
        else
            misses_.push_back("frame " + std::to_string(next_) + ": no stick " + path);
    }
    for (const auto& [name, v] : current_->touch) TouchInput::setAxis(name, v);
    for (const auto& d : current_->drags) {
        GameObject* o = resolvePath(w, d.path);
        DragArea* area = o ? o->getComponent<DragArea>() : nullptr;
        if (!area) continue;
        area->addDrag(d.amount);
        area->setTouching(d.touching);
    }
}

namespace {

class HeadlessReplay : public Platform {
public:
    // config() is static, so it can be used here while the object is still being built.
    explicit HeadlessReplay(Replayer& r) : r_(r), device_(config(r)) {}
    bool beginFrame(World& w) override { return r_.beginFrame(w); }
    double frameSeconds() override { return r_.frameSeconds(); }
    void endFrame(World&) override {}

private:
    static HeadlessConfig config(const Replayer& r) {
        HeadlessConfig c;
        // Without frames, or without a width in the first one, the default screen size stays.
        if (!r.recording().frames.empty() && r.recording().frames.front().width > 0) {
            c.screenWidth = r.recording().frames.front().width;
            c.screenHeight = r.recording().frames.front().height;
        }
        return c;
    }
    Replayer& r_;
    HeadlessDevice device_;  // no window, no sound, a clean keyboard
};

class WindowReplay : public Platform {
public:
    WindowReplay(Replayer& r, std::unique_ptr<Platform> window) : r_(r), window_(std::move(window)) {}
    bool beginFrame(World& w) override {
        // The window's own events keep it drawn and let it be closed; the recording is the input.
        if (!window_->beginFrame(w)) return false;
        // Throws away what the real keyboard did and puts the recorded held keys back. Without the
        // second step a key held over many frames would be lost, since the file lists it only when
        // it changes.
        Input::reset();
        r_.restoreHeld();
        return r_.beginFrame(w);
    }
    double frameSeconds() override {
        // The window's own time is asked for but not used; the game gets the recorded one.
        window_->frameSeconds();
        const double dt = r_.frameSeconds();
        // At the pace it was played.
        const auto now = std::chrono::steady_clock::now();
        const auto due = last_ + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                     std::chrono::duration<double>(dt));
        // With the last frame at 1.000 seconds and a step of 0.020, it sleeps until 1.020. The
        // first frame has no earlier one to count from and does not wait.
        if (last_.time_since_epoch().count() != 0 && due > now) std::this_thread::sleep_until(due);
        // Counted from the real time and not from the due time, so after a slow frame the replay
        // does not rush to catch up.
        last_ = std::chrono::steady_clock::now();
        return dt;
    }
    void endFrame(World& w) override { window_->endFrame(w); }
    void finish(World& w) override { window_->finish(w); }
    int exitCode() const override { return window_->exitCode(); }

private:
    Replayer& r_;
    std::unique_ptr<Platform> window_;
    std::chrono::steady_clock::time_point last_{};
};

}  // namespace

// The platform keeps a reference to this replayer, which has to outlive it.
std::unique_ptr<Platform> Replayer::headlessPlatform() {
    return std::make_unique<HeadlessReplay>(*this);
}

// The window passes into the new platform's ownership, while the replayer is only referred to and
// must live longer.
std::unique_ptr<Platform> Replayer::windowPlatform(std::unique_ptr<Platform> window) {
    return std::make_unique<WindowReplay>(*this, std::move(window));
}

}  // namespace ts
