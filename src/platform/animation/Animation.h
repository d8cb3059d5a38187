#pragma once
// Animation: an Animator plays named states and holds bool/float parameters and triggers; a
// ClipPlayer plays named clips. What a state or clip does to the model's parts is a pose
// function supplied by content (procedural animation).
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "platform/core/Behaviour.h"

namespace ts {

class Animator;

// Content's description of a model's animations.
class AnimatorController {
public:
    virtual ~AnimatorController() = default;
    // Called each frame while the animator is enabled: may change state from parameters.
    virtual void transitions(Animator&) {}
    // Poses the model for the current state and time in it.
    virtual void pose(Animator&, GameObject& model, double secondsInState) = 0;
    virtual std::string defaultState() const { return "Idle"; }
};

class Animator : public Behaviour {
    TS_COMPONENT(Animator)
public:
    std::shared_ptr<AnimatorController> controller;
    float speed = 1.0f;

    // Switches to `state` from its start; the state already playing carries on where it is.
    void play(std::string_view state);
    void setBool(std::string_view name, bool v) { bools_[std::string(name)] = v; }
    void setFloat(std::string_view name, float v) { floats_[std::string(name)] = v; }
    void setTrigger(std::string_view name) { triggers_[std::string(name)] = true; }
    void resetTrigger(std::string_view name) { triggers_.erase(std::string(name)); }
    bool getBool(std::string_view name) const;
    float getFloat(std::string_view name) const;
    // Reads and clears a trigger (controllers consume them in transitions()).
    bool consumeTrigger(std::string_view name);
    bool hasTrigger(std::string_view name) const;

    const std::string& state() const { return state_; }
    double timeInState() const { return timeInState_; }
    unsigned playCount() const { return playCount_; }  // how many times play() or a transition changed state

    void onEnable() override;
    void onLateUpdate() override;

private:
    std::string state_;
    double timeInState_ = 0.0;
    unsigned playCount_ = 0;
    std::map<std::string, bool, std::less<>> bools_;
    std::map<std::string, float, std::less<>> floats_;
    std::map<std::string, bool, std::less<>> triggers_;
};

struct AnimationClip {
    std::string name;
    double length = 1.0;
    bool loop = false;
    std::function<void(GameObject& model, double t)> pose;  // t in seconds since the clip started
};

class ClipPlayer : public Behaviour {
    TS_COMPONENT(ClipPlayer)
public:
    std::map<std::string, std::shared_ptr<const AnimationClip>, std::less<>> clips;
    std::string playOnStart;

    // Starts the clip from its beginning; an unknown name does nothing.
    bool play(std::string_view name);
    bool isPlaying() const { return playing_ != nullptr; }
    const std::string& lastPlayed() const { return lastPlayed_; }
    unsigned playCount() const { return playCount_; }

    void onStart() override;
    void onLateUpdate() override;

private:
    std::shared_ptr<const AnimationClip> playing_;
    double t_ = 0.0;
    std::string lastPlayed_;
    unsigned playCount_ = 0;
};

}  // namespace ts
