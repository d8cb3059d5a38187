#pragma once
// Players besides the autoplay, for the play checks: one that plays at random but plausibly (the
// sticks held a moment, fire, transform, the other on-screen buttons now and then), from a seed
// so a run repeats; and one that tries each on-screen button and bound key in turn and checks
// that it changes something.
#include <cstdint>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/input/Bindings.h"

namespace ts {

class Button;
class Joystick;
class PlayChecks;

// Buttons that leave the level (menus, restarts); a player pressing at random leaves them be.
bool leavesTheLevel(const std::string& controlName);

// The player's form in play (the robot or the car, whichever is active), or null between forms.
GameObject* playerForm(World& w);

class RandomPlayer : public FrameSystem {
public:
    RandomPlayer(std::uint64_t seed, PlayChecks* checks);
    ~RandomPlayer() override;

    void beforeUpdate(World& w) override;
    void sceneUnloaded(World& w) override;

    std::uint64_t seed() const { return seed_; }
    long long presses() const { return presses_; }

private:
    double uniform();  // [0, 1)
    double between(double a, double b) { return a + (b - a) * uniform(); }
    bool press(Button* b);
    void newSegment(double now);
    void release();

    std::uint64_t seed_;
    std::mt19937_64 rng_;
    PlayChecks* checks_;
    long long presses_ = 0;
    double segmentUntil_ = 0.0;
    double nextTransformAt_ = -1.0;
    double nextButtonAt_ = -1.0;
    double resumeAt_ = -1.0;
    float fireRate_ = 0.0f;  // presses per second in this segment
    float touch_ = 0.0f;
    Vec2 drag_{0.0f};
    std::map<const Joystick*, Vec2> stickValues_;
};

// Tries each on-screen button that can be pressed, then each key the bindings know, one at a
// time: a quiet moment once the form has come to rest, the press, a moment after; what changed in
// the scene (objects shown or hidden, texts, lights, the camera, the player's form and where its
// gun points, time scale, scene, settings) beyond what changed in the quiet moment counts as the
// press's effect. A press with none is a play check fault named "button" or "key". A bound key
// whose control is not on screen must do nothing that leaves or reloads the level.
class ButtonPlayer : public FrameSystem {
public:
    explicit ButtonPlayer(PlayChecks* checks,
                          BindingTable bindings = BindingTable::load(defaultBindingsFile()));
    ~ButtonPlayer() override;

    void beforeUpdate(World& w) override;
    void sceneUnloaded(World& w) override;

    bool done() const { return done_; }
    // What was tried and what it changed, one line each ("button HUD/GameControls/Light: 3 changes").
    const std::vector<std::string>& tried() const { return tried_; }

    static std::string defaultBindingsFile();

private:
    using Fingerprint = std::map<std::string, std::string>;
    struct Item {
        bool key = false;
        std::string name;  // button path or key name
        Ref<Button> button;
        Key k = Key::Unknown;
        bool mustChange = true;  // false: a key with no control on screen, which must leave the level be
        std::string control;
    };
    enum class Phase { Waiting, Quiet, Holding, After };

    Fingerprint fingerprint(World& w) const;
    bool nextItem(World& w);
    void sample(World& w, bool quietPhase);
    void judge(World& w);
    bool formAtRest(World& w);

    PlayChecks* checks_;
    BindingTable bindings_;
    Phase phase_ = Phase::Waiting;
    unsigned long long phaseFrame_ = 0;
    std::set<std::string> tested_;
    Item item_;
    Fingerprint before_, quiet_;
    std::set<std::string> noisy_, changed_;
    std::set<std::string> everNoisy_;  // texts that changed by themselves (clocks): never evidence
    bool unloaded_ = false;
    std::string sceneBefore_;
    std::vector<std::string> tried_;
    int waitFrames_ = 0;
    Ref<GameObject> restForm_;
    Vec3 restPosition_{0.0f};
    float restYaw_ = 0.0f;
    int stillFrames_ = 0;
    int restWaited_ = 0;
    bool leaverPressed_ = false;
    bool done_ = false;
};

}  // namespace ts
