#pragma once
// Base of the game's scripts. A behaviour joins the per-frame, late and physics walks only if its
// type overrides that hook (decided when it is added, see frameHooksOf), and leaves them while
// disabled. An override that calls the base hook stays in its walk.
#include <functional>
#include <string_view>

#include "platform/core/Component.h"
#include "platform/core/Contact.h"
#include "platform/core/Sequence.h"

namespace ts {

class Collider;

class Behaviour : public Component {
public:
    Behaviour() = default;
    Behaviour(const Behaviour& other) : Component(other) {}

    virtual void onStart() {}
    virtual void onUpdate() {}
    virtual void onLateUpdate() {}
    virtual void onPhysicsStep() {}
    virtual void onContactBegin(const Contact&) {}
    virtual void onTriggerEnter(const Collider&) {}

    // Runs the sequence at once up to its first wait.
    void startSequence(Sequence seq);
    void stopAllSequences();
    // Calls fn after `delay` seconds of game time; as a sequence of this behaviour.
    void invoke(std::function<void()> fn, double delay);
    // Calls fn after `delay`, then every `period` seconds of game time.
    void invokeRepeating(std::function<void()> fn, double delay, double period);

    bool started() const { return started_; }

private:
    friend class World;
    bool started_ = false;
    int listSlot_[3] = {-1, -1, -1};
    bool pendingStart_ = false;
};

}  // namespace ts
