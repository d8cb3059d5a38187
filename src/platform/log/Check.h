#pragma once
// Invariant checks that stay on in every build. When the condition does not hold, the check logs
// one error for that place (the condition, where, and the message, which should name the fix)
// and returns from the calling function, so the step that met the broken state does nothing:
//   TS_CHECK(it != children.end(), "the child list lost this object; reparent through setParent");
//   TS_CHECK(body, "no rigid body; add one before the collider", false);   // returns false
// Later failures at the same place stay quiet, so a check in a per-frame path cannot flood the log.
// TS_CHECK_OR_ABORT is for the few places with no step to skip (a getter that must return a
// reference): it logs the same line and stops the process.
#include <atomic>
#include <string_view>

namespace ts {

// Writes the one line for a failed check; `once` is the place's own flag.
[[noreturn]] void abortOnFailedCheck(std::string_view condition, std::string_view message,
                                     std::string_view file, int line);
void reportFailedCheck(std::atomic<bool>& once, std::string_view condition, std::string_view message,
                       std::string_view file, int line);

}  // namespace ts

#define TS_CHECK(condition, message, ...)                                                         \
    do {                                                                                          \
        if (!(condition)) [[unlikely]] {                                                          \
            static std::atomic<bool> tsCheckReported_{false};                                     \
            ::ts::reportFailedCheck(tsCheckReported_, #condition, (message), __FILE__, __LINE__); \
            return __VA_ARGS__;                                                                   \
        }                                                                                         \
    } while (false)

#define TS_CHECK_OR_ABORT(condition, message)                                    \
    do {                                                                         \
        if (!(condition)) [[unlikely]]                                           \
            ::ts::abortOnFailedCheck(#condition, (message), __FILE__, __LINE__); \
    } while (false)
