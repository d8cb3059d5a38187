/*
 * Two frame systems play the game by themselves, acting in beforeUpdate() and telling PlayChecks
 * about the input they make. RandomPlayer turns one seeded number stream into timed segments of
 * stick, touch, drag and fire values, which it writes again on every unpaused frame, and into
 * button presses at random times. ButtonPlayer is a state machine that goes through waiting,
 * quiet, holding and after for each button or key. It compares string maps of the world taken
 * before and after a press, and takes away what had changed without one. Both find their buttons
 * through the same helper, and both ask leavesTheLevel() which ones would end the level.
 */
#include "app/Players.h"

#include <algorithm>
#include <cmath>

#include "app/PlayChecks.h"
#include "platform/application/Application.h"
#include "platform/files/GameFiles.h"
#include "platform/input/ControlName.h"
#include "platform/joystick/Joystick.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/settings/Settings.h"
#include "platform/touch/TouchInput.h"
#include "platform/ui/Ui.h"
#include "vehicle/HurdleDetection.h"
#include "weapons/PlyerBulletController.h"

namespace ts {

namespace {

constexpr const char* kTouchAxis = "horizontalTouch";
// The touch axis is drawn between minus this and plus this, and then held for a whole segment.
constexpr float kTouchMax = 10.0f;
constexpr float kDragMax = 12.0f;  // canvas units a frame

// The on-screen buttons a finger could press now, in scene order.
std::vector<Button*> pressableButtons(World& w) {
    std::vector<Button*> out;
    w.forEachObject(
        [&](GameObject& o) {
            // The walk can still reach objects already marked as destroyed, and a button on one of
            // them must not be offered.
            if (o.destroyed()) return;
            if (auto* b = o.getComponent<Button>(); b && b->canPress()) out.push_back(b);
        },
        false);
    return out;
}

// Gives the nearest whole number of steps, so that tiny movements do not count as changes. With a
// step of 0.5, 1.3 gives 3 and 1.2 gives 2. A value close to a border can still flip between two
// numbers, which is why fingerprint() also keeps coarser copies of some values.
long quantize(float v, float step) {
    return std::lround(v / step);
}

}  // namespace

GameObject* playerForm(World& w) {
    GameObject* form = nullptr;
    w.forEachObject(
        [&](GameObject& o) {
            // The first object found with the component wins, and later ones are passed over.
            if (!form && o.getComponent<HurdleDetection>()) form = &o;
        },
        false);
    return form;
}

// The names must match exactly. ButtonPlayer keeps such a button for its very last press, because
// its run ends there.
bool leavesTheLevel(const std::string& controlName) {
    return controlName == "MainMenuButton" || controlName == "RestartButton" ||
           controlName == "NextLevelButton";
}

// ---------------------------------------------------------------- random player

RandomPlayer::RandomPlayer(std::uint64_t seed, PlayChecks* checks)
    : seed_(seed), rng_(seed), checks_(checks) {}

// The touch axis is shared state outside this object, so a value still held has to be put back to
// zero when the player goes.
RandomPlayer::~RandomPlayer() {
    release();
}

// The shift leaves 53 bits, which a double holds exactly, and the factor divides by 2 to the 53rd.
// The largest result is therefore just below 1, and beforeUpdate() relies on that when it turns a
// draw into a list index.
double RandomPlayer::uniform() {
    // The top 53 bits: the same numbers from every standard library.
    return static_cast<double>(rng_() >> 11) * (1.0 / 9007199254740992.0);
}

// The button is asked again whether it can be pressed, because the caller's list was built at the
// start of the frame and an earlier press may have changed things since. Only a click the button
// accepted is counted and noted as input.
bool RandomPlayer::press(Button* b) {
    if (!b || !b->canPress() || !b->click()) return false;
    ++presses_;
    if (checks_) checks_->noteInput();
    return true;
}

void RandomPlayer::release() {
    for (auto& [stick, value] : stickValues_) value = Vec2(0.0f);
    drag_ = Vec2(0.0f);
    if (TouchInput::getAxis(kTouchAxis) != 0.0f) TouchInput::setAxis(kTouchAxis, 0.0f);
    touch_ = 0.0f;
}

// Draws what the player holds until the segment ends, 0.3 to 2 seconds of game time later. How
// many numbers are used depends on the values drawn: a rest skips many draws. Moving, adding or
// swapping a test here therefore changes everything a seed does afterwards.
void RandomPlayer::newSegment(double now) {
    segmentUntil_ = now + between(0.3, 2.0);
    // Now and then a rest, so the form is also seen standing still.
    const bool rest = uniform() < 0.2;
    for (auto& [stick, value] : stickValues_) {
        // During a rest the axis is zero without a draw. Otherwise it is zero three times in ten,
        // so the form also moves straight along one axis, and anywhere from -1 to 1 the rest of
        // the time.
        auto axis = [&] {
            if (rest || uniform() < 0.3) return 0.0f;
            return static_cast<float>(between(-1.0, 1.0));
        };
        // One draw per statement: the order of a call's arguments is the compiler's choice, and a
        // seed must play the same game from every build. (y first: the order the seeds were tuned in.)
        const float y = axis();
        const float x = axis();
        value = Vec2(x, y);
    }
    // The condition is the whole "rest or below 0.7". Eight segments in ten are no rest and three
    // in ten of those use the touch axis, so about 24 in 100 segments have a value here.
    touch_ = rest || uniform() < 0.7 ? 0.0f : static_cast<float>(between(-kTouchMax, kTouchMax));
    // A finger dragging across a drag area (the gun run's turret), now and then.
    if (rest || uniform() < 0.5) {
        drag_ = Vec2(0.0f);
    } else {
        const auto dy = static_cast<float>(between(-kDragMax, kDragMax));
        const auto dx = static_cast<float>(between(-kDragMax, kDragMax));
        drag_ = Vec2(dx, dy);
    }
    // Half of the segments that are no rest fire, at 0.5 to 4 presses a second. Zero turns firing
    // off in beforeUpdate().
    fireRate_ = rest ? 0.0f : static_cast<float>(uniform() < 0.5 ? between(0.5, 4.0) : 0.0);
}

void RandomPlayer::beforeUpdate(World& w) {
    const double now = w.gameTime();
    const double realNow = w.realTime();
    // Built once and used for every press of this frame; press() checks each button again before
    // it clicks.
    std::vector<Button*> buttons = pressableButtons(w);
    if (w.timeScale() <= 0.0f) {
        // Paused (by the player's own press, or a panel): resume a moment later if that is offered.
        if (resumeAt_ < 0.0) resumeAt_ = realNow + between(0.5, 2.0);
        if (realNow >= resumeAt_) {
            for (Button* b : buttons)
                if (ControlName::of(b->gameObject()) == "ResumeButton" && press(b)) break;
            // Cleared even if no resume button took the press, so the next paused frame draws a
            // new wait and tries again later.
            resumeAt_ = -1.0;
        }
        return;
    }
    resumeAt_ = -1.0;

    // The sticks a finger could hold now.
    std::vector<Joystick*> sticks;
    w.forEachObject(
        [&](GameObject& o) {
            for (Joystick* j : o.getComponents<Joystick>())
                if (j->isActiveAndEnabled()) sticks.push_back(j);
        },
        false);
    // The map is keyed by plain pointers, so sticks that are gone or switched off are dropped
    // before anything is written to them. Only the addresses are compared, and an old stick is not
    // touched.
    std::erase_if(stickValues_, [&](const auto& entry) {
        return std::find(sticks.begin(), sticks.end(), entry.first) == sticks.end();
    });
    // A stick already known keeps its value for the rest of the segment, while a new one starts
    // centred.
    for (Joystick* j : sticks) stickValues_.try_emplace(j, Vec2(0.0f));
    // The times are drawn on the first unpaused frame of a scene, counted from now.
    // sceneUnloaded() sets the first one back to a negative value, which makes both be drawn
    // again.
    if (nextTransformAt_ < 0.0) {
        nextTransformAt_ = now + between(4.0, 15.0);
        nextButtonAt_ = now + between(3.0, 10.0);
    }
    // This has to come after new sticks have joined the map, because newSegment() gives values
    // only to sticks it finds there.
    if (now >= segmentUntil_) newSegment(now);
    // Sticks, touch axis and drag are written on every frame, as a held finger would do, and not
    // just when a segment begins.
    for (Joystick* j : sticks) j->setValue(stickValues_[j]);
    TouchInput::setAxis(kTouchAxis, touch_);
    for (DragArea* d : DragArea::all()) {
        if (!d->isActiveAndEnabled()) continue;
        d->setTouching(drag_ != Vec2(0.0f));
        if (drag_ != Vec2(0.0f)) d->addDrag(drag_);
    }

    // Presses one of the buttons whose name the test accepts, each with the same chance. With
    // three candidates a draw of 0.5 gives 1.5, cut down to index 1. With no candidate it returns
    // before drawing a number.
    auto pressNamed = [&](auto pick) {
        std::vector<Button*> choice;
        for (Button* b : buttons)
            if (pick(ControlName::of(b->gameObject()))) choice.push_back(b);
        if (choice.empty()) return false;
        return press(choice[static_cast<std::size_t>(uniform() * static_cast<double>(choice.size()))]);
    };
    // Rate times frame time is the chance for this one frame: 3 presses a second at 1/60 second a
    // frame gives 0.05. The average rate thus stays about the same at other frame times.
    if (fireRate_ > 0.0f && uniform() < fireRate_ * w.frameTime())
        pressNamed([](const std::string& n) { return n == "FireButton"; });
    if (now >= nextTransformAt_) {
        pressNamed([](const std::string& n) { return n == "TransformButton"; });
        // The next time is set whether or not a button was there to press, so a missing one is not
        // tried again on each frame.
        nextTransformAt_ = now + between(6.0, 20.0);
    }
    if (now >= nextButtonAt_) {
        pressNamed([](const std::string& n) {
            return n != "FireButton" && n != "TransformButton" && !leavesTheLevel(n);
        });
        nextButtonAt_ = now + between(4.0, 15.0);
    }
}

// The stick pointers belong to the scene that is going away, so they are dropped. The two times
// make the next unpaused frame draw new button times and a new segment.
void RandomPlayer::sceneUnloaded(World&) {
    stickValues_.clear();
    nextTransformAt_ = -1.0;
    segmentUntil_ = 0.0;
}

// ---------------------------------------------------------------- button player

namespace {

// Lengths in frames at 60 frames a second; a run at another frame time scales them (`frames`).
constexpr unsigned long long kQuietFrames = 70;  // longer than a second: the timer ticks in it
constexpr unsigned long long kHoldFrames = 20;
constexpr unsigned long long kAfterFrames = 40;
// Looking every few frames catches a change that comes and goes again before the phase is over.
constexpr unsigned long long kSampleFrames = 5;
constexpr int kSettleFrames = 30;
constexpr int kTransformSettleFrames = 420;  // the longest change of form, and a little
constexpr double kIntroSeconds = 6.0;        // the controls come back after the introduction
// The form is at rest when it moves slower than this for a while; a form that never settles (a
// current, a slope) is tried after a few seconds all the same.
constexpr float kRestSpeed = 0.3f;      // units per second
constexpr float kRestTurnSpeed = 3.0f;  // degrees per second
// This many still frames in a row are needed; a single moving frame starts the count again.
constexpr int kRestFrames = 10;
constexpr int kMaxRestWaitFrames = 300;

// So many frames at 60 a second, in frames of this run.
unsigned long long frames(unsigned long long at60, const World& w) {
    const double dt = w.unscaledFrameTime();
    // A frame time of zero, or one that is not a number, leaves the length as it is and avoids the
    // division below.
    if (!(dt > 0.0)) return at60;
    // 70 frames at 1/30 second a frame become 35. Very long frames could round to 0, so the result
    // is at least 1; the sampling code uses it as a divisor and would otherwise divide by zero.
    return std::max<unsigned long long>(1, std::llround(static_cast<double>(at60) / 60.0 / dt));
}

}  // namespace

ButtonPlayer::ButtonPlayer(PlayChecks* checks, BindingTable bindings)
    : checks_(checks), bindings_(std::move(bindings)) {}

ButtonPlayer::~ButtonPlayer() {
    // Holding is the one phase in which the key is down. Ending there without a release would
    // leave it pressed in the shared input state.
    if (item_.key && item_.k != Key::Unknown && phase_ == Phase::Holding) Input::release(item_.k);
}

std::string ButtonPlayer::defaultBindingsFile() {
    return GameFiles::dataPath("config/bindings.toml");
}

// Describes the world as a map from a named property to a text value, so that any two moments can
// be compared key by key. The first word of a key tells its kind, and sample() relies on that to
// recognise texts.
ButtonPlayer::Fingerprint ButtonPlayer::fingerprint(World& w) const {
    Fingerprint f;
    std::map<std::string, int> seen;
    w.forEachObject(
        [&](GameObject& o) {
            if (o.destroyed()) return;
            std::string path = o.path();
            // Objects may share a path. The first keeps it and the next ones get "#1", "#2" and so
            // on in the order of the walk, so that they do not overwrite each other's entries.
            const int n = seen[path]++;
            if (n > 0) path += "#" + std::to_string(n);
            // This is the object's own switch and not the state it gets from its parents, so
            // hiding a panel is one change and not one for each child.
            f["active " + path] = o.activeSelf() ? "yes" : "no";
            for (const auto& c : o.components()) {
                if (auto* b = dynamic_cast<Behaviour*>(c.get()))
                    f["enabled " + path + " " + std::string(b->typeName())] = b->enabled() ? "yes" : "no";
            }
            if (auto* t = o.getComponent<Text>()) f["text " + path] = t->text;
            if (auto* l = o.getComponent<Light>())
                f["light " + path] = l->shining() ? std::to_string(quantize(l->intensity, 0.1f)) : "off";
        },
        true);
    // The number of objects on a path shows that one was added or removed, even if the others look
    // the same.
    for (const auto& [path, count] : seen) f["count " + path] = std::to_string(count);
    f["time scale"] = std::to_string(w.timeScale());
    f["scene"] = w.activeSceneName() + (w.sceneLoadPending() ? " (loading)" : "");
    for (const auto& [k, v] : Settings::all()) f["setting " + k] = std::to_string(v);
    // Without a form the entries below are missing, and sample() treats a missing entry as a value
    // of its own. A form that appears or goes away is therefore seen as a change.
    GameObject* form = playerForm(w);
    if (form) {
        const Transform& t = form->transform();
        const Vec3 p = t.position(), fw = t.forward();
        // Zero degrees is along +z and 90 degrees along +x.
        const float yaw = glm::degrees(std::atan2(fw.x, fw.z));
        f["form"] = form->path();
        f["form position"] = std::to_string(quantize(p.x, 0.5f)) + " " + std::to_string(quantize(p.z, 0.5f)) +
                             " " + std::to_string(quantize(p.y, 0.5f));
        // The coarse copy backs up the fine one. A form that sways a little in the quiet moment
        // makes the fine entry useless as evidence, but a real move still changes this one.
        f["form position coarse"] = std::to_string(quantize(p.x, 2.0f)) + " " +
                                    std::to_string(quantize(p.z, 2.0f)) + " " +
                                    std::to_string(quantize(p.y, 2.0f));
        f["form heading"] = std::to_string(quantize(yaw, 2.0f));
        f["form heading coarse"] = std::to_string(quantize(yaw, 10.0f));
        // Where the form's gun points (the gun run's turret turns on the car).
        if (auto* shots = w.findComponent<PlyerBulletController>()) {
            for (const Ref<GameObject>& m : shots->carspos) {
                if (!m || !m->activeInHierarchy()) continue;
                // The direction is turned into the form's own frame, so turning the whole car does
                // not look like turning the gun.
                const Vec3 aim = glm::inverse(t.rotation()) * m->transform().forward();
                f["gun aim"] = std::to_string(quantize(aim.x, 0.1f)) + " " +
                               std::to_string(quantize(aim.y, 0.1f)) + " " +
                               std::to_string(quantize(aim.z, 0.1f));
                break;
            }
        }
        if (Camera* cam = Camera::main()) {
            // Place and direction are measured from the form, so a camera that simply follows it
            // stays the same here, and a change of view shows.
            const Vec3 rel = t.inverseTransformPoint(cam->transform().position());
            const Vec3 look = glm::inverse(t.rotation()) * cam->transform().forward();
            f["camera"] = cam->gameObject().path();
            f["camera place"] = std::to_string(quantize(rel.x, 1.0f)) + " " +
                                std::to_string(quantize(rel.y, 1.0f)) + " " +
                                std::to_string(quantize(rel.z, 1.0f));
            f["camera look"] = std::to_string(quantize(look.x, 0.1f)) + " " +
                               std::to_string(quantize(look.y, 0.1f)) + " " +
                               std::to_string(quantize(look.z, 0.1f));
        }
    }
    return f;
}

// Fills item_ with the next thing to try: buttons on screen first, then keys of button bindings,
// then axis keys, and last one button that leaves the level. The buttons are listed anew on each
// call, so one that appears later still gets its turn. False means that nothing is left.
bool ButtonPlayer::nextItem(World& w) {
    item_ = Item{};
    const std::vector<Button*> buttons = pressableButtons(w);
    Button* leaver = nullptr;
    for (Button* b : buttons) {
        const std::string path = b->gameObject().path();
        if (tested_.count("button " + path)) continue;
        if (leavesTheLevel(ControlName::of(b->gameObject()))) {
            // Only remembered for now, because pressing it would end the run before the keys had
            // their turn.
            if (!leaver) leaver = b;
            continue;
        }
        item_.name = path;
        item_.button = b;
        item_.control = ControlName::of(b->gameObject());
        return true;
    }
    // Keys, once every button on screen has been tried.
    auto controlOnScreen = [&](const std::string& control) {
        return std::any_of(buttons.begin(), buttons.end(),
                           [&](Button* b) { return ControlName::of(b->gameObject()) == control; });
    };
    // Takes the key unless it has been tried before. A key bound to several controls is tried
    // once, for the first binding that reaches it.
    auto tryKey = [&](Key k, std::string control, bool mustChange) {
        const std::string name(keyName(k));
        if (tested_.count("key " + name)) return false;
        item_.key = true;
        item_.k = k;
        item_.name = name;
        item_.control = std::move(control);
        item_.mustChange = mustChange;
        return true;
    };
    for (const ButtonBinding& b : bindings_.buttons) {
        // A key that leaves the level is skipped while its button is on screen, since it would cut
        // the run short. Without its button it is tried, and then it must not leave the level.
        if (b.keys.empty() || (leavesTheLevel(b.control) && controlOnScreen(b.control))) continue;
        if (tryKey(b.keys.front(), b.control, controlOnScreen(b.control))) return true;
    }
    // One way along each axis: the other may be barred by the seabed (down) or mirror it.
    // A stick's keys must move something while the stick is on screen.
    auto stickOnScreen = [&](const std::string& control) {
        bool on = false;
        w.forEachObject(
            [&](GameObject& o) {
                if (!on && ControlName::of(o) == control)
                    if (auto* j = o.getComponent<Joystick>(); j && j->isActiveAndEnabled()) on = true;
            },
            false);
        return on;
    };
    for (const AxisBinding& a : bindings_.axes) {
        const bool stick = a.target == AxisBinding::Target::Joystick;
        if (stick && !stickOnScreen(a.control)) continue;
        if (!a.positive.empty() && tryKey(a.positive.front(), a.control, true)) return true;
    }
    if (leaver && !leaverPressed_) {
        item_.name = leaver->gameObject().path();
        item_.button = leaver;
        item_.control = ControlName::of(leaver->gameObject());
        leaverPressed_ = true;
        return true;
    }
    return false;
}

// In the quiet phase the world is compared with before_ and differences go into noisy_. Later it
// is compared with quiet_ and they go into changed_. Both sets only grow during one try, so a
// light that flashes on and off again is still remembered.
void ButtonPlayer::sample(World& w, bool quietPhase) {
    const Fingerprint now = fingerprint(w);
    auto value = [](const Fingerprint& f, const std::string& k) {
        auto it = f.find(k);
        return it == f.end() ? std::string("(none)") : it->second;
    };
    const Fingerprint& against = quietPhase ? before_ : quiet_;
    std::set<std::string> keys;
    // Keys from both sides are needed: one that exists on one side only is an object or property
    // that appeared or vanished.
    for (const auto& [k, v] : against) keys.insert(k);
    for (const auto& [k, v] : now) keys.insert(k);
    for (const std::string& k : keys) {
        if (value(against, k) == value(now, k)) continue;
        if (!quietPhase) {
            changed_.insert(k);
            continue;
        }
        noisy_.insert(k);
        // noisy_ is emptied for each new item, but a text that changed by itself once is ignored
        // for the rest of the run. A clock may happen to stand still in one quiet moment and tick
        // in the next.
        if (k.starts_with("text ")) everNoisy_.insert(k);
    }
}

void ButtonPlayer::judge(World& w) {
    sample(w, false);
    std::vector<std::string> changes;
    // What changed by itself in the quiet moment says nothing about the press.
    for (const std::string& k : changed_)
        if (!noisy_.count(k) && !everNoisy_.count(k)) changes.push_back(k);
    // A reload ends in a scene of the same name, so the name alone would miss it; the pending load
    // and the unload flag catch that case.
    const bool left = w.activeSceneName() != sceneBefore_ || w.sceneLoadPending() || unloaded_;
    if (left) changes.push_back("scene");
    const std::string what = (item_.key ? "key " : "button ") + item_.name;
    std::string summary = what + ": " + std::to_string(changes.size()) + " changes";
    if (!changes.empty()) summary += " (" + changes.front() + (changes.size() > 1 ? ", ..." : "") + ")";
    tried_.push_back(summary);
    if (!checks_) return;
    if (item_.mustChange && changes.empty() && !left) {
        checks_->report(w, item_.key ? "key" : "button", item_.button ? &item_.button->gameObject() : nullptr,
                        what + (item_.control.empty() ? "" : " (" + item_.control + ")") +
                            " was pressed and nothing changed");
    } else if (!item_.mustChange && (left || std::count(changes.begin(), changes.end(), "scene"))) {
        // Only keys get here, because buttons keep mustChange at its default of true.
        checks_->report(
            w, "key", nullptr,
            what + " has no control on screen (" + item_.control + ") but left or reloaded the level");
    }
}

bool ButtonPlayer::formAtRest(World& w) {
    GameObject* form = playerForm(w);
    // With no form, or with time standing still, there is no movement to wait for, and the speeds
    // below could not be divided by a zero frame time.
    if (!form || w.timeScale() <= 0.0f || w.frameTime() <= 0.0f) return true;
    const Transform& t = form->transform();
    const Vec3 p = t.position(), fw = t.forward();
    const float yaw = std::atan2(fw.x, fw.z);
    // The distance since the last call over the frame time is a speed: 0.004 units in 1/60 second
    // is 0.24 units a second, which still counts as rest.
    const float moved = glm::length(p - restPosition_) / w.frameTime();
    float turned = std::abs(yaw - restYaw_);
    // Takes the shorter way round. From 179 to -179 degrees the plain difference is 358, but the
    // form turned by only 2.
    turned = std::min(turned, 2.0f * glm::pi<float>() - turned) / w.frameTime();
    // After a change of form the stored place belongs to another object, so that frame cannot
    // count as still.
    const bool still = restForm_.get() == form && moved < kRestSpeed && turned < glm::radians(kRestTurnSpeed);
    restForm_ = form;
    restPosition_ = p;
    restYaw_ = yaw;
    stillFrames_ = still ? stillFrames_ + 1 : 0;
    if (stillFrames_ >= static_cast<int>(frames(kRestFrames, w)) ||
        ++restWaited_ > static_cast<int>(frames(kMaxRestWaitFrames, w))) {
        // Both counters start again, whether the form came to rest or the wait ran out, so the
        // next item gets a full wait of its own.
        stillFrames_ = 0;
        restWaited_ = 0;
        return true;
    }
    return false;
}

void ButtonPlayer::beforeUpdate(World& w) {
    if (done_ || !checks_) return;
    const unsigned long long frame = w.frameCount();
    switch (phase_) {
        case Phase::Waiting:
            if (checks_->levelSeconds(w) < kIntroSeconds) return;
            if (waitFrames_ > 0) {
                --waitFrames_;
                return;
            }
            // The form glides on after a drive or a climb: the quiet moment starts once it has come
            // to rest, or what the next press moves would count as moving by itself.
            if (!formAtRest(w)) return;
            // A press that paused the game is undone once the resume button has had its own try.
            if (w.timeScale() <= 0.0f && tested_.size() > 1) {
                for (Button* b : pressableButtons(w)) {
                    if (ControlName::of(b->gameObject()) != "ResumeButton" ||
                        !tested_.count("button " + b->gameObject().path()))
                        continue;
                    // A plain click is enough, as this press is not judged. The game then gets a
                    // moment to settle before the next item.
                    b->click();
                    checks_->noteInput();
                    waitFrames_ = static_cast<int>(frames(kSettleFrames, w));
                    return;
                }
            }
            if (!nextItem(w)) {
                done_ = true;
                Application::quit();
                return;
            }
            // Marked before the press, so an item that reloads the level or does nothing is not
            // picked again.
            tested_.insert((item_.key ? "key " : "button ") + item_.name);
            // The starting point for the quiet phase. The sets and the unload flag are cleared
            // with it, so that nothing from the last item counts for this one.
            before_ = fingerprint(w);
            noisy_.clear();
            changed_.clear();
            unloaded_ = false;
            sceneBefore_ = w.activeSceneName();
            phase_ = Phase::Quiet;
            phaseFrame_ = frame;
            return;
        case Phase::Quiet:
            if ((frame - phaseFrame_) % frames(kSampleFrames, w) == 0) sample(w, true);
            if (frame - phaseFrame_ < frames(kQuietFrames, w)) return;
            // Taken just before the press, this is what the world is compared with while the
            // button or key is held and afterwards.
            quiet_ = fingerprint(w);
            if (item_.key) {
                Input::press(item_.k);
            } else if (Button* b = item_.button.get()) {
                // The button may be gone by the end of the quiet moment, so the reference is
                // checked first.
                b->pointerDown();
            }
            checks_->noteInput();
            phase_ = Phase::Holding;
            phaseFrame_ = frame;
            return;
        case Phase::Holding:
            checks_->noteInput();
            if ((frame - phaseFrame_) % frames(kSampleFrames, w) == 0) sample(w, false);
            if (frame - phaseFrame_ < frames(kHoldFrames, w)) return;
            if (item_.key) {
                Input::release(item_.k);
            } else if (Button* b = item_.button.get()) {
                // The release is reported as over the button, like a finger that did not slide
                // off.
                b->pointerUp(true);
            }
            phase_ = Phase::After;
            phaseFrame_ = frame;
            return;
        case Phase::After:
            if ((frame - phaseFrame_) % frames(kSampleFrames, w) == 0) sample(w, false);
            if (frame - phaseFrame_ < frames(kAfterFrames, w)) return;
            judge(w);
            // A change of form gets 420 frames, 7 seconds at 60 a second, where other items get
            // half a second.
            waitFrames_ = static_cast<int>(frames(item_.control == "TransformButton" || item_.name == "T"
                                                      ? kTransformSettleFrames
                                                      : kSettleFrames,
                                                  w));
            phase_ = Phase::Waiting;
            if (leaverPressed_) {
                done_ = true;
                Application::quit();
            }
            return;
    }
}

void ButtonPlayer::sceneUnloaded(World&) {
    // A press that reloaded the level is judged by this; what was planned goes on in the new scene.
    unloaded_ = true;
}

}  // namespace ts
