#pragma once
// A check of a data file's text before the TOML reader sees it. The reader we build on (toml++
// 3.3) has faults that a few byte sequences reach: some non-ASCII characters where it expects
// whitespace run into code it assumes cannot be reached, and a table header that opens with
// anything but a key fails an internal assertion. Such text is refused here with a message, so
// a damaged or hostile file is reported like any other bad file instead of crashing the game.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace ts {

struct TomlTextFault {
    std::size_t line = 1;
    std::string message;  // what is wrong and how to fix it, without the file name
};

// nullopt when the text can be given to the TOML reader. Well-formed TOML is always accepted;
// some malformed text is refused here rather than by the reader.
std::optional<TomlTextFault> checkTomlText(std::string_view text);

}  // namespace ts
