/*
 * Logs an exception that escapes a sequence instead of passing it on to whoever resumed it, and
 * hands a suspending sequence to its world together with its wait.
 */
#include "platform/core/Sequence.h"

#include <string>

#include "platform/core/World.h"
#include "platform/log/Log.h"

namespace ts {

void Sequence::promise_type::unhandled_exception() {
    try {
        throw;
    } catch (const std::exception& e) {
        Log::error(std::string("a sequence stopped on an exception: ") + e.what());
    } catch (...) {
        Log::error("a sequence stopped on an unknown exception");
    }
}

void SequenceAwaiter::await_suspend(Sequence::Handle h) const {
    // Without an entry, nothing is scheduled here.
    if (SequenceEntry* e = h.promise().entry) e->world->suspendCurrent(h, wait);
}

}  // namespace ts
