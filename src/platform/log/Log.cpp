#include "platform/log/Log.h"

#include <cstdio>
#include <ctime>

namespace ts {
namespace {
struct LogState {
    std::deque<LogLine> lines;
    std::uint64_t seq = 0;
    LogLevel consoleLevel = LogLevel::Error;
    bool consoleEnabled = true;
    std::FILE* file = nullptr;
};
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
        std::fprintf(stderr, "%s%.*s\n", level == LogLevel::Error ? "[error] " : "",
                     static_cast<int>(text.size()), text.data());
    }
}

bool Log::openFile(const std::string& path) {
    closeFile();
    state().file = std::fopen(path.c_str(), "w");
    return state().file != nullptr;
}

void Log::closeFile() {
    if (state().file) std::fclose(state().file);
    state().file = nullptr;
}

void Log::setConsoleLevel(LogLevel level) {
    state().consoleLevel = level;
}
void Log::setConsoleEnabled(bool enabled) {
    state().consoleEnabled = enabled;
}
const std::deque<LogLine>& Log::history() {
    return state().lines;
}
std::uint64_t Log::lastSeq() {
    return state().seq;
}

bool Log::containsSince(std::string_view text, std::uint64_t afterSeq) {
    const auto& lines = state().lines;
    for (auto it = lines.rbegin(); it != lines.rend() && it->seq > afterSeq; ++it) {
        if (it->text == text) return true;
    }
    return false;
}

void Log::clearHistory() {
    state().lines.clear();
}

}  // namespace ts
