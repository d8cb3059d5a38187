#pragma once
// Debug log: lines at normal (info) or error level. The console shows errors by default and
// everything at Info; every line is also kept in a bounded in-memory history that tests and
// scenarios read (several behaviours write a line every frame, so the history is a ring).
// Any thread may write; history() is for the game's thread while no worker is writing.
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>

namespace ts {

enum class LogLevel { Info, Error };

struct LogLine {
    LogLevel level = LogLevel::Info;
    std::string text;
    std::uint64_t seq = 0;  // 1-based, increasing for the life of the process
};

class Log {
public:
    static void info(std::string_view text);
    static void error(std::string_view text);
    static void write(LogLevel level, std::string_view text);

    // Lowest level that reaches stderr; Error by default.
    static void setConsoleLevel(LogLevel level);
    static void setConsoleEnabled(bool enabled);
    // Also writes every line, with its time, to a file (the game's log in $XDG_STATE_HOME).
    static bool openFile(const std::string& path);
    static void closeFile();

    // History of the newest lines (at most kHistory); `seq` lets readers ask for "since".
    static constexpr std::size_t kHistory = 200000;
    static const std::deque<LogLine>& history();
    static std::uint64_t lastSeq();
    // True when a line equal to `text` was written with seq > `afterSeq`.
    static bool containsSince(std::string_view text, std::uint64_t afterSeq);
    static void clearHistory();
};

// The text with every byte a terminal could act on (control characters, C1 controls, bytes that
// are not UTF-8) written as \xHH, so echoing outside input cannot move the cursor, ring or clear.
// With `keepTabsAndNewlines` those two stay as they are.
std::string printableText(std::string_view text, bool keepTabsAndNewlines = false);

}  // namespace ts
