/*
 * Sends each log line to a bounded history in memory, to a file when one is open, and to stderr
 * when the console settings let it through. The info and error calls funnel into one write, which
 * numbers the line and delivers it under a single lock, so the outputs agree on the order. The
 * history and the file keep the text raw; just the console copy is made printable.
 */
#include "platform/log/Log.h"

#include <cstdio>
#include <ctime>
#include <mutex>

namespace ts {
namespace {
struct LogState {
    std::mutex mutex;  // lines may come from worker threads (loaders, the settings' opening)
    std::deque<LogLine> lines;
    std::uint64_t seq = 0;
    LogLevel consoleLevel = LogLevel::Error;
    bool consoleEnabled = true;
    std::FILE* file = nullptr;
};
// Built on the first call, so code that logs while other statics are being set up finds it ready.
LogState& state() {
    static LogState s;
    return s;
}
}  // namespace

void Log::info(std::string_view text) {
    write(LogLevel::Info, text);
}
void Log::error(std::string_view text) {
    write(LogLevel::Error, text);
}

void Log::write(LogLevel level, std::string_view text) {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    // Numbering under the lock keeps seq rising from front to back, which containsSince relies on
    // to stop early.
    s.lines.push_back(LogLine{level, std::string(text), ++s.seq});
    if (s.lines.size() > kHistory) s.lines.pop_front();
    if (s.file) {
        // Every line, with the time; errors reach the disk at once, in case the game dies next.
        char stamp[32] = "";
        std::time_t now = std::time(nullptr);
        std::tm tm{};
        if (localtime_r(&now, &tm)) std::strftime(stamp, sizeof stamp, "%H:%M:%S ", &tm);
        std::fprintf(s.file, "%s%s%.*s\n", stamp, level == LogLevel::Error ? "[error] " : "",
                     static_cast<int>(text.size()), text.data());
        if (level == LogLevel::Error) std::fflush(s.file);
    }
    if (s.consoleEnabled && static_cast<int>(level) >= static_cast<int>(s.consoleLevel)) {
        const std::string shown = printableText(text, true);
        std::fprintf(stderr, "%s%.*s\n", level == LogLevel::Error ? "[error] " : "",
                     static_cast<int>(shown.size()), shown.data());
    }
}

bool Log::openFile(const std::string& path) {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    if (s.file) std::fclose(s.file);
    // Mode w empties an existing file. On failure the pointer is null, and write then skips the
    // file.
    s.file = std::fopen(path.c_str(), "w");
    return s.file != nullptr;
}

void Log::closeFile() {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    if (s.file) std::fclose(s.file);
    s.file = nullptr;
}

void Log::setConsoleLevel(LogLevel level) {
    std::lock_guard lock(state().mutex);
    state().consoleLevel = level;
}
void Log::setConsoleEnabled(bool enabled) {
    std::lock_guard lock(state().mutex);
    state().consoleEnabled = enabled;
}
const std::deque<LogLine>& Log::history() {
    return state().lines;
}
std::uint64_t Log::lastSeq() {
    std::lock_guard lock(state().mutex);
    return state().seq;
}

bool Log::containsSince(std::string_view text, std::uint64_t afterSeq) {
    std::lock_guard lock(state().mutex);
    const auto& lines = state().lines;
    // Goes from the newest line back and stops at the first with seq at or below afterSeq. Lines
    // already dropped or cleared are not found.
    for (auto it = lines.rbegin(); it != lines.rend() && it->seq > afterSeq; ++it) {
        if (it->text == text) return true;
    }
    return false;
}

void Log::clearHistory() {
    std::lock_guard lock(state().mutex);
    // The counter is left alone, so a number taken from lastSeq before the clear still works.
    state().lines.clear();
}

std::string printableText(std::string_view text, bool keepTabsAndNewlines) {
    std::string out;
    out.reserve(text.size());
    auto hex = [&](unsigned char b) {
        static constexpr char kDigits[] = "0123456789abcdef";
        out += "\\x";
        out += kDigits[b >> 4];
        out += kDigits[b & 0xF];
    };
    for (std::size_t i = 0; i < text.size();) {
        const auto b = static_cast<unsigned char>(text[i]);
        if (b < 0x80) {
            if (keepTabsAndNewlines && (b == '\t' || b == '\n')) {
                out += static_cast<char>(b);
            } else if (b < 0x20 || b == 0x7F) {
                hex(b);
            } else {
                out += static_cast<char>(b);
            }
            ++i;
            continue;
        }
        // A well-formed UTF-8 sequence stays, unless it encodes a C1 control (U+0080..U+009F).
        const std::size_t len = (b >> 5) == 0x6 ? 2 : (b >> 4) == 0xE ? 3 : (b >> 3) == 0x1E ? 4 : 0;
        // A length of 0 means b cannot start a sequence; the size test keeps the loop below inside
        // the text.
        bool ok = len != 0 && i + len <= text.size();
        for (std::size_t k = 1; ok && k < len; ++k)
            ok = (static_cast<unsigned char>(text[i + k]) & 0xC0) == 0x80;
        // C2 85 is U+0085, a control, so it is escaped; C2 A0 and up stay.
        if (ok && b == 0xC2 && static_cast<unsigned char>(text[i + 1]) < 0xA0) ok = false;
        if (!ok) {
            // Just this byte is escaped and the scan resumes at the next, so E2 41 gives \xe2
            // followed by A.
            hex(b);
            ++i;
            continue;
        }
        out.append(text.substr(i, len));
        i += len;
    }
    return out;
}

}  // namespace ts
