/*
 * Runs delayed and repeating calls as sequences that the world drives for a behaviour, so they
 * stop along with its other sequences.
 */
#include "platform/core/Behaviour.h"

#include "platform/core/World.h"

namespace ts {

void Behaviour::startSequence(Sequence seq) {
    if (owner()) world().startSequence(*this, std::move(seq));
}

void Behaviour::stopAllSequences() {
    if (owner()) world().stopSequences(*this);
}

namespace {
Sequence invokeOnce(std::function<void()> fn, double delay) {
    co_await waitSeconds(delay);
    fn();
}
Sequence invokeEvery(std::function<void()> fn, double delay, double period) {
    double next = World::current().gameTime() + delay;
    co_await waitUntilGameTime(next);
    for (;;) {
        fn();
        if (period <= 0.0) co_return;
        // Counts from the last due time, not from now, so lateness does not add up: delay 2 and
        // period 0.5 from time 10 give 12, 12.5, 13.
        next += period;
        co_await waitUntilGameTime(next);
    }
}
}  // namespace

void Behaviour::invoke(std::function<void()> fn, double delay) {
    startSequence(invokeOnce(std::move(fn), delay));
}

void Behaviour::invokeRepeating(std::function<void()> fn, double delay, double period) {
    startSequence(invokeEvery(std::move(fn), delay, period));
}

}  // namespace ts
