/*
 * Checks the test that TOML text must pass before it reaches the toml++ parser. One table holds
 * valid documents, which both the check and the parser must accept; the other holds texts that the
 * check must refuse with a line number and a telling message. A fault found in good text would be
 * as wrong as one missed in bad text, so the two tables hold the check from both sides.
 */
#include <gtest/gtest.h>
#include <toml++/toml.h>

#include <string>

#include "platform/core/TomlText.h"

namespace ts {
namespace {

struct TextCase {
    const char* name;
    std::string text;
};

// Well-formed TOML, much of it beyond plain ASCII: all of it must reach the reader.
TEST(TomlTextTest, WellFormedFilesPass) {
    const TextCase cases[] = {
        {"plain", "[level]\nnumber = 3\n[[enemy]]\nkind = \"shark\"\n"},
        {"byte order mark", "\xEF\xBB\xBFname = \"x\"\n"},
        {"letters in values", "title = \"Тихая бухта\"\nalt = 'Ça va — ✓'\n"},
        {"letters in comments", "# Ωμέγα ˺ \xcb\xba\nx = 1 # ключ\n"},
        {"quoted keys", "\"ключ\" = 1\n[\"Ω\".'ж']\ny = 2\n"},
        {"multi-line strings", "a = \"\"\"\nline é \\\n    continued\"\"\"\nb = '''\n˺ raw \\ '''\n"},
        {"escapes", "a = \"\\u02FA \\t \\\" \\\\\"\nb = \"\"\"\\n\\u00E9\"\"\"\n"},
        {"quotes closing a long string", "a = \"\"\"x\"\"\"\"\"\nb = '''y'''''\n"},
        {"arrays across lines",
         "a = [\n  [1, 2],\n  [\"]\", '['], # [x\n]\n[t]\nb = { c = [1], d = {e = 2} }\n"},
        {"array of tables", "[[button]]\ncontrol = \"A\"\n[[button]]\ncontrol = \"B\"\n"},
        {"headers with blanks", "[ a . \"b\" ]\n[[ c ]]\n"},
        {"dates, times and numbers before text",
         "d = [1979-05-27T07:32:00Z, \"é\"]\nt = 1979-05-27 07:32:00 # é\nx = 1.5 # ñ\ny = [1,\"ж\"]\n"},
        {"dotted keys and inline tables", "a.\"é\".b = 1\np = { \"é\" = 1, b = \"ñ\", c = [2, \"ø\"] }\n"},
    };
    for (const auto& c : cases) {
        // The check returns a fault or nothing, and nothing means the text may go on to the
        // parser.
        EXPECT_EQ(checkTomlText(c.text), std::nullopt) << c.name;
        // Guards the table itself: if the parser rejects a sample, the sample is wrong and proves
        // nothing about the check.
        EXPECT_NO_THROW(toml::parse(c.text)) << c.name << ": not TOML after all";
    }
}

// Lines count from 1. The message is matched by a fragment, so its wording can change as long as
// it still names the character or the cause.
struct RefusedCase {
    const char* name;
    std::string text;
    std::size_t line;
    const char* mustSay;
};

// Text that reaches the reader's faults: characters it wrongly tests for whitespace, and table
// headers that open with something other than a name.
TEST(TomlTextTest, TextThatWouldCrashTheReaderIsRefusedWithItsLine) {
    const RefusedCase cases[] = {
        {"after a value", "a = 1\xcb\xba\n", 1, "U+02FA"},
        {"after a string", "x = 1\nname = \"x\" \xc2\xa1\n", 2, "U+00A1"},
        {"as a bare key", "\xd0\x96 = 1\n", 1, "U+0416"},
        {"end of the first block", "a = [1,\xd2\x99]\n", 1, "U+0499"},
        {"middle block", "a = true\xe2\xb1\x9e\n", 1, "U+2C5E"},
        {"last block", "a = 2\xef\xbb\xbe\n", 1, "U+FEFE"},
        {"escaped in a long string", "a = \"\"\"\\\xcb\xba\"\"\"\n", 1, "cannot follow a backslash"},
        {"after a line-ending backslash", "a = \"\"\"x \\\n\n   \xcb\xba\"\"\"\n", 3, "cannot start a line"},
        {"inside a number, past a quote", "a = [\n  0\"x\xc7\xbd\"]\n", 2, "U+01FD"},
        {"after a float's point", "a = 1.\"\xcb\xba\"\n", 1, "U+02FA"},
        {"inside a date and time", "t = 1979-05-27 07:32:00\"\xcb\xba\"\n", 1, "U+02FA"},
        {"in an inline table's value", "p = { a = 1\"\xcb\xba\" }\n", 1, "U+02FA"},
        {"closing brace in a list", "a = [1,\n }\n", 2, "stands in a list of values"},
        {"date with a one-digit time", "x = 1\nd = 1979-05-27 1\n", 2, "time of one digit"},
        {"date whose T has no time", "c=2801-02-13t=22:\n", 1, "other than a time"},
        {"header opening with a brace", "[{", 1, "table header"},
        {"array of tables opening with a brace", "x = 1\n[[{a}]]\n", 2, "table header"},
        {"header opening with an equals sign", "[ = ]\n", 1, "table header"},
        {"header cut by a line break", "[\na]\n", 1, "table header"},
    };
    for (const auto& c : cases) {
        // Unlike the valid samples, these are not handed to toml::parse, since they are the very
        // input that must be kept from it.
        auto fault = checkTomlText(c.text);
        // Stops the test here when nothing was found, because the next lines read through the
        // optional.
        ASSERT_TRUE(fault) << c.name;
        EXPECT_EQ(fault->line, c.line) << c.name;
        EXPECT_NE(fault->message.find(c.mustSay), std::string::npos) << c.name << ": " << fault->message;
    }
}

}  // namespace
}  // namespace ts
