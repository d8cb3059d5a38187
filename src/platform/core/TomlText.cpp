#include "platform/core/TomlText.h"

#include <cstdint>
#include <cstdio>
#include <tuple>
#include <utility>
#include <vector>

namespace ts {
namespace {

// The reader sorts U+00A0..U+FEFF into blocks of 0x3FA code points to find non-ASCII
// whitespace; in the blocks it thinks hold none it returns at once, in those it thinks hold
// some it checks a list, and in the remaining three (U+00A1..U+0499, U+2C5E..U+3057 and
// U+FB26..U+FEFE) its test for whitespace falls off its end. Those are the characters it must
// never be asked about.
bool breaksWhitespaceTest(char32_t c) {
    if (c <= 0xA0 || c > 0xFEFF) return false;
    if (c == 0x3000 || c == 0xFEFF) return false;
    const std::uint64_t block = (static_cast<std::uint64_t>(c) - 0xA0u) / 0x3FAu;
    constexpr std::uint64_t kNoWhitespace = 0x7FFFFFFFFFFFF75Eull;
    if ((1ull << block) & kNoWhitespace) return false;
    return block != 5 && block != 7;
}

// Non-ASCII characters the reader takes for horizontal whitespace.
bool readerWhitespace(char32_t c) {
    return c == 0xA0 || c == 0x1680 || c == 0x180E || (c >= 0x2000 && c <= 0x200B) || c == 0x202F ||
           c == 0x205F || c == 0x2060 || c == 0x3000 || c == 0xFEFF;
}

bool bareKeyChar(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
}

std::string codePointName(char32_t c) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "U+%04X", static_cast<unsigned>(c));
    return buf;
}

class Scanner {
public:
    explicit Scanner(std::string_view s) : s_(s) {}

    std::optional<TomlTextFault> run() {
        if (s_.starts_with("\xEF\xBB\xBF")) i_ = 3;
        bool lineStart = true;   // only blanks since the last line break
        bool valueNext = false;  // the next token is a value (after '=', in an array)
        std::vector<char> nesting;
        while (i_ < s_.size() && !fault_) {
            const char c = s_[i_];
            if (c == '\n') {
                ++line_;
                ++i_;
                lineStart = true;
                if (nesting.empty()) valueNext = false;
                continue;
            }
            if (c == ' ' || c == '\t' || c == '\r') {
                ++i_;
                continue;
            }
            if (c == '#') {
                while (i_ < s_.size() && s_[i_] != '\n') ++i_;
                continue;
            }
            const bool atLineStart = lineStart;
            lineStart = false;
            if (c == '"' || c == '\'') {
                string(c);
                valueNext = false;
                continue;
            }
            if (static_cast<unsigned char>(c) >= 0x80) {
                outsideQuotes();
                break;
            }
            if (c == '[' && nesting.empty() && atLineStart) {
                header();
                valueNext = false;
                continue;
            }
            ++i_;
            switch (c) {
                case '=':
                    valueNext = true;
                    break;
                case '[':
                case '{':
                    nesting.push_back(c);
                    valueNext = c == '[';
                    break;
                case ']':
                case '}':
                    // The reader asserts that no value in an array starts with a closing brace.
                    if (c == '}' && !nesting.empty() && nesting.back() == '[') {
                        --i_;
                        fail("a '}' stands in a list of values; close the list with ']'");
                        break;
                    }
                    if (!nesting.empty() && nesting.back() == (c == ']' ? '[' : '{')) nesting.pop_back();
                    valueNext = false;
                    break;
                case ',':
                    valueNext = !nesting.empty() && nesting.back() == '[';
                    break;
                default:
                    // A number, date or word: the reader takes everything up to the next blank,
                    // comma, bracket or '#' as one value, quotes included.
                    if (valueNext) bareValue();
                    valueNext = false;
            }
        }
        return fault_;
    }

private:
    // The code point at byte p and its length in bytes; a malformed sequence reads as one byte,
    // which the reader itself reports.
    std::pair<char32_t, std::size_t> decode(std::size_t p) const {
        const auto b0 = static_cast<unsigned char>(s_[p]);
        std::size_t len = b0 < 0x80           ? 1
                          : (b0 >> 5) == 0x6  ? 2
                          : (b0 >> 4) == 0xE  ? 3
                          : (b0 >> 3) == 0x1E ? 4
                                              : 0;
        if (len == 0 || p + len > s_.size()) return {0xFFFD, 1};
        char32_t cp = len == 1 ? b0 : len == 2 ? (b0 & 0x1F) : len == 3 ? (b0 & 0x0F) : (b0 & 0x07);
        for (std::size_t k = 1; k < len; ++k) {
            const auto b = static_cast<unsigned char>(s_[p + k]);
            if ((b & 0xC0) != 0x80) return {0xFFFD, 1};
            cp = (cp << 6) | (b & 0x3F);
        }
        return {cp, len};
    }

    void outsideQuotes() {
        fail("the character " + codePointName(decode(i_).first) +
             " stands outside quotes; only quoted text may hold characters beyond plain ASCII");
    }

    // The rest of a value that started just before i_.
    void bareValue() {
        const std::size_t start = i_ - 1;
        while (i_ < s_.size() && !fault_) {
            const char c = s_[i_];
            // After a date's ten characters the reader takes a 'T' as the start of a time.
            if (i_ - start == 10 && (c == 'T' || c == 't') &&
                (i_ + 1 >= s_.size() || s_[i_ + 1] < '0' || s_[i_ + 1] > '9')) {
                fail(
                    "a date's 'T' is followed by something other than a time; write it like "
                    "1979-05-27T07:32:00");
                return;
            }
            if (c == ' ' || c == '\t') {
                // A date and a time are one value with a blank between them. The reader asserts
                // that the time has more than one character.
                if (i_ + 1 < s_.size() && s_[i_ + 1] >= '0' && s_[i_ + 1] <= '9') {
                    if (i_ + 2 < s_.size() &&
                        std::string_view(" \t\r\n,]}#").find(s_[i_ + 2]) != std::string_view::npos) {
                        fail(
                            "a date is followed by a time of one digit; write the whole time, like 07:32:00");
                        return;
                    }
                    i_ += 2;
                    continue;
                }
                return;
            }
            if (c == '\r' || c == '\n' || c == ',' || c == ']' || c == '}' || c == '#') return;
            if (static_cast<unsigned char>(c) >= 0x80) {
                outsideQuotes();
                return;
            }
            ++i_;
        }
    }

    void fail(std::string message) {
        if (!fault_) fault_ = TomlTextFault{line_, std::move(message)};
    }

    // At a '[' that opens a line outside any value: the reader wants a key (or the second '[')
    // before anything else.
    void header() {
        std::size_t j = i_ + 1;
        const bool arrayOfTables = j < s_.size() && s_[j] == '[';
        if (arrayOfTables) ++j;
        while (j < s_.size() && (s_[j] == ' ' || s_[j] == '\t')) ++j;
        if (j < s_.size()) {
            const char c = s_[j];
            if (!bareKeyChar(c) && c != '"' && c != '\'' && c != ']' && !(c == '[' && !arrayOfTables)) {
                fail("a table header holds a name, like [name] or [[name]]");
                return;
            }
        }
        i_ = j;
    }

    // From an opening quote to just past the closing one.
    void string(char quote) {
        const bool multiLine = s_.substr(i_, 3) == std::string_view(quote == '"' ? "\"\"\"" : "'''");
        i_ += multiLine ? 3 : 1;
        const bool basic = quote == '"';
        while (i_ < s_.size() && !fault_) {
            const char c = s_[i_];
            if (c == quote) {
                if (!multiLine) {
                    ++i_;
                    return;
                }
                std::size_t run = 0;
                while (run < 5 && i_ + run < s_.size() && s_[i_ + run] == quote) ++run;
                i_ += run;
                if (run >= 3) return;
                continue;
            }
            if (c == '\n') {
                if (!multiLine) return;  // the reader reports the open string
                ++line_;
                ++i_;
                continue;
            }
            if (c == '\\' && basic) {
                ++i_;
                if (i_ >= s_.size()) return;
                if (!multiLine) {
                    if (s_[i_] != '\n') i_ += decode(i_).second;
                    continue;
                }
                escapeInMultiLine();
                continue;
            }
            i_ += decode(i_).second;
        }
    }

    // Just past a backslash in a multi-line basic string. The reader asks whether the escaped
    // character is whitespace, and after a line-ending backslash whether each following
    // character is, up to the first that is not.
    void escapeInMultiLine() {
        auto [cp, len] = decode(i_);
        if (breaksWhitespaceTest(cp)) {
            fail("the character " + codePointName(cp) + " cannot follow a backslash; write it as \\u" +
                 codePointName(cp).substr(2));
            return;
        }
        const bool lineEnding = cp == ' ' || cp == '\t' || cp == '\r' || cp == '\n' || readerWhitespace(cp);
        if (!lineEnding) {
            i_ += len;
            return;
        }
        while (i_ < s_.size()) {
            std::tie(cp, len) = decode(i_);
            if (cp == '\n') {
                ++line_;
            } else if (cp != ' ' && cp != '\t' && cp != '\r' && !readerWhitespace(cp)) {
                break;
            }
            i_ += len;
        }
        if (i_ < s_.size() && breaksWhitespaceTest(cp)) {
            fail("the character " + codePointName(cp) +
                 " cannot start a line continued with a backslash; write it as \\u" +
                 codePointName(cp).substr(2));
        }
    }

    std::string_view s_;
    std::size_t i_ = 0;
    std::size_t line_ = 1;
    std::optional<TomlTextFault> fault_;
};

}  // namespace

std::optional<TomlTextFault> checkTomlText(std::string_view text) {
    return Scanner(text).run();
}

}  // namespace ts
