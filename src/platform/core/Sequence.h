#pragma once
// Timed sequences: C++20 coroutines owned by a behaviour and resumed by the world after the
// frame's updates. They wait in game time (frozen while the time scale is 0), in real time, or
// for the next frame, and end with their owner's deactivation or destruction, with the scene, or
// when the owner stops them.
#include <coroutine>
#include <exception>
#include <utility>

namespace ts {

class Behaviour;
struct SequenceEntry;

class Sequence {
public:
    struct promise_type {
        SequenceEntry* entry = nullptr;
        Sequence get_return_object() {
            return Sequence(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };
    using Handle = std::coroutine_handle<promise_type>;

    Sequence() = default;
    explicit Sequence(Handle h) : handle_(h) {}
    Sequence(Sequence&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Sequence& operator=(Sequence&& other) noexcept {
        if (this != &other) {
            reset();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    Sequence(const Sequence&) = delete;
    Sequence& operator=(const Sequence&) = delete;
    ~Sequence() { reset(); }

    Handle release() { return std::exchange(handle_, {}); }

private:
    void reset() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }
    Handle handle_;
};

// What a suspended sequence waits for.
struct WaitSpec {
    enum class Kind { GameTime, GameTimeAt, RealTime, NextFrame };
    Kind kind = Kind::NextFrame;
    double seconds = 0.0;
};

struct SequenceAwaiter {
    WaitSpec wait;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle h) const;
    void await_resume() const noexcept {}
};

// co_await waitSeconds(1.0f): resumes on the first frame whose game time has moved on by 1 s.
inline SequenceAwaiter waitSeconds(double seconds) {
    return {{WaitSpec::Kind::GameTime, seconds}};
}
// Unaffected by the time scale.
inline SequenceAwaiter waitRealSeconds(double seconds) {
    return {{WaitSpec::Kind::RealTime, seconds}};
}
// Resumes once game time reaches `when` (keeps repeating calls on schedule without drift).
inline SequenceAwaiter waitUntilGameTime(double when) {
    return {{WaitSpec::Kind::GameTimeAt, when}};
}
inline SequenceAwaiter nextFrame() {
    return {{WaitSpec::Kind::NextFrame, 0.0}};
}

}  // namespace ts
