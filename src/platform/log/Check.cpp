/*
 * Turns a failed invariant into one error line in the log, then either goes back to the caller,
 * with at most one line per flag, or ends the process.
 */
#include "platform/log/Check.h"

#include <cstdlib>
#include <string>

#include "platform/log/Log.h"

namespace ts {

namespace {

std::string failedCheckLine(std::string_view condition, std::string_view message, std::string_view file,
                            int line) {
    const auto slash = file.find_last_of('/');
    const std::string_view where = slash == std::string_view::npos ? file : file.substr(slash + 1);
    return "check failed: " + std::string(condition) + " (" + std::string(where) + ":" +
           std::to_string(line) + "): " + std::string(message);
}

}  // namespace

void reportFailedCheck(std::atomic<bool>& once, std::string_view condition, std::string_view message,
                       std::string_view file, int line) {
    // Setting and reading the flag in one atomic step lets just one thread log when several fail
    // here together.
    if (once.exchange(true)) return;
    Log::error(failedCheckLine(condition, message, file, line));
}

void abortOnFailedCheck(std::string_view condition, std::string_view message, std::string_view file,
                        int line) {
    // The console may have been switched off, and this last line must still reach stderr.
    Log::setConsoleEnabled(true);
    Log::error(failedCheckLine(condition, message, file, line));
    std::abort();
}

}  // namespace ts
