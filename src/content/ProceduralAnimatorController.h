#pragma once
// An animator controller made of plain functions, for models posed in code: content says how
// parameters change the state and how each state moves the model's parts.
#include <functional>
#include <string>
#include <utility>

#include "platform/animation/Animation.h"

namespace ts {

class ProceduralAnimatorController : public AnimatorController {
public:
    using Transitions = std::function<void(Animator&)>;
    using Pose = std::function<void(Animator&, GameObject& model, double secondsInState)>;

    ProceduralAnimatorController(std::string defaultState, Pose pose, Transitions transitions = {})
        : default_(std::move(defaultState)), pose_(std::move(pose)), transitions_(std::move(transitions)) {}

    void transitions(Animator& a) override {
        if (transitions_) transitions_(a);
    }
    void pose(Animator& a, GameObject& model, double secondsInState) override {
        if (pose_) pose_(a, model, secondsInState);
    }
    std::string defaultState() const override { return default_; }

private:
    std::string default_;
    Pose pose_;
    Transitions transitions_;
};

}  // namespace ts
