#pragma once
// Base of the game's scripts. A behaviour joins the per-frame, late and physics walks only if its
// type overrides that hook (decided when it is added, see frameHooksOf), and leaves them while
// disabled. An override that calls the base hook stays in its walk.
#include <cstddef>
#include <functional>
#include <string_view>
#include <vector>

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

namespace detail {
// One hook over a stretch of behaviours of type T. The list is read afresh at every step: a hook
// may add behaviours (the list grows, maybe moves) or take some out (their slots read null).
// An override T keeps out of view is called through the virtual hook instead.
template <class T, unsigned Hook>
void runHook(std::vector<Behaviour*>& items, std::size_t begin, std::size_t end) {
    for (std::size_t i = begin; i < end; ++i) {
        Behaviour* b = items[i];
        if (!b || !b->started()) continue;
        T& t = static_cast<T&>(*b);
        if constexpr (Hook == kUpdateHook) {
            if constexpr (requires { &T::onUpdate; })
                t.T::onUpdate();
            else
                b->onUpdate();
        } else if constexpr (Hook == kLateUpdateHook) {
            if constexpr (requires { &T::onLateUpdate; })
                t.T::onLateUpdate();
            else
                b->onLateUpdate();
        } else {
            if constexpr (requires { &T::onPhysicsStep; })
                t.T::onPhysicsStep();
            else
                b->onPhysicsStep();
        }
    }
}
}  // namespace detail

template <class T>
const HookRun* hookRunsOf() {
    static constexpr HookRun runs[3] = {&detail::runHook<T, kUpdateHook>,
                                        &detail::runHook<T, kLateUpdateHook>,
                                        &detail::runHook<T, kPhysicsStepHook>};
    return runs;
}

}  // namespace ts
