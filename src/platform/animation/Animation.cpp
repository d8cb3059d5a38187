/*
 * Animates objects in the late update, either through an Animator driven by a controller or
 * through a ClipPlayer holding named clips. The Animator lets its controller choose a state from
 * the stored parameters, advances the time in that state and has the controller pose the object.
 * The ClipPlayer advances one clip's time and passes it to that clip's pose function.
 */
#include "platform/animation/Animation.h"

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/World.h"

namespace ts {

void Animator::play(std::string_view state) {
    // Scripts ask for the state they want every frame; only a change starts it from the top.
    if (state == state_) return;
    state_ = std::string(state);
    timeInState_ = 0.0;
    ++playCount_;
}

bool Animator::getBool(std::string_view name) const {
    auto it = bools_.find(name);
    // A parameter that was never set reads as false, and getFloat likewise gives 0, so controllers
    // can query names freely.
    return it != bools_.end() && it->second;
}

float Animator::getFloat(std::string_view name) const {
    auto it = floats_.find(name);
    return it != floats_.end() ? it->second : 0.0f;
}

// Reading a trigger removes it, so one setting drives one transition; hasTrigger looks without
// removing.
bool Animator::consumeTrigger(std::string_view name) {
    auto it = triggers_.find(name);
    if (it == triggers_.end()) return false;
    triggers_.erase(it);
    return true;
}

bool Animator::hasTrigger(std::string_view name) const {
    return triggers_.find(name) != triggers_.end();
}

void Animator::onEnable() {
    // A model that becomes active plays its default state from the start.
    if (controller) {
        state_ = controller->defaultState();
        timeInState_ = 0.0;
    }
}

void Animator::onLateUpdate() {
    if (!controller) return;
    // Transitions may change the state, so the old name is copied to detect it and restart the
    // clock before this frame's time is added.
    std::string before = state_;
    controller->transitions(*this);
    if (state_ != before) {
        timeInState_ = 0.0;
        ++playCount_;
    }
    timeInState_ += static_cast<double>(time::deltaTime()) * speed;
    controller->pose(*this, gameObject(), timeInState_);
}

bool ClipPlayer::play(std::string_view name) {
    auto it = clips.find(name);
    // The name and count are recorded even for an unknown clip, while the clip already playing
    // carries on.
    lastPlayed_ = std::string(name);
    ++playCount_;
    if (it == clips.end()) return false;
    playing_ = it->second;
    t_ = 0.0;
    // Posing at once avoids showing the old pose until the next late update.
    if (playing_->pose) playing_->pose(gameObject(), 0.0);
    return true;
}

void ClipPlayer::onStart() {
    if (!playOnStart.empty()) play(playOnStart);
}

void ClipPlayer::onLateUpdate() {
    if (!playing_) return;
    t_ += time::deltaTime();
    double t = t_;
    if (t >= playing_->length) {
        // The length test keeps fmod from dividing by zero. A looping clip of 2 s at 2.3 s
        // continues from 0.3, keeping the overshoot; one that doesn't loop is held at its last
        // pose.
        if (playing_->loop && playing_->length > 0) {
            t_ = t = std::fmod(t_, playing_->length);
        } else {
            t = playing_->length;
        }
    }
    if (playing_->pose) playing_->pose(gameObject(), t);
    // The clip is dropped only after its final pose has been applied, so the object rests exactly
    // at the end.
    if (!playing_->loop && t_ >= playing_->length) playing_.reset();
}

}  // namespace ts
