/*
 * Checks that formatN0 groups whole numbers as a locale does, first with the locale passed in and
 * then with it taken from the environment. The second test changes LC_ALL, LC_NUMERIC and LANG for
 * the whole process, so LocaleEnvironment saves them and puts them back. A name that is no locale,
 * or an environment that names none, gives plain digits.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <limits>
#include <optional>
#include <string>

#include "platform/ui/NumberFormat.h"

namespace ts {
namespace {

constexpr std::int64_t kMin32 = std::numeric_limits<std::int32_t>::min();
constexpr std::int64_t kMax32 = std::numeric_limits<std::int32_t>::max();

TEST(NumberFormatTest, GroupsDigitsAsTheLocaleDoes) {
    struct Case {
        const char* locale;
        std::int64_t value;
        const char* expected;
    };
    // German parts groups of three with dots and French with U+202F, while hi_IN takes the last
    // three digits and then pairs: 12500000 gives 1,25,00,000.
    const Case cases[] = {
        {"en_US.UTF-8", 12500, "12,500"},
        {"en_US.UTF-8", 0, "0"},
        {"en_US.UTF-8", 999, "999"},
        {"en_US.UTF-8", 1000, "1,000"},
        {"en_US.UTF-8", -12500, "-12,500"},
        {"en_US.UTF-8", kMax32, "2,147,483,647"},
        {"en_US.UTF-8", kMin32, "-2,147,483,648"},
        {"en_GB", 12500000, "12,500,000"},
        {"de_DE.UTF-8", 12500, "12.500"},
        {"de_DE", kMin32, "-2.147.483.648"},
        {"de_DE@euro", 0, "0"},
        {"fr_FR.UTF-8", 12500000, "12\u202F500\u202F000"},
        {"hi_IN", 12500000, "1,25,00,000"},
        {"C", 12500, "12500"},
        {"C.UTF-8", kMax32, "2147483647"},
        {"POSIX", -12500, "-12500"},
        {"", kMin32, "-2147483648"},
        // Not a locale name: the digits stay readable rather than taking a guess.
        {"../../etc", 12500, "12500"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(formatN0(c.value, c.locale), c.expected) << c.locale << " " << c.value;
}

// Sets the three variables for one case and puts the old values back.
class LocaleEnvironment {
public:
    LocaleEnvironment() {
        // Copied, since the pointer may not outlive a later setenv. An unset variable leaves its
        // entry empty, and the destructor unsets it again.
        for (int i = 0; i < 3; ++i)
            if (const char* v = std::getenv(kVars[i])) saved_[i] = v;
    }
    ~LocaleEnvironment() {
        for (int i = 0; i < 3; ++i) set(kVars[i], saved_[i] ? saved_[i]->c_str() : nullptr);
    }
    // Null unsets the variable, which differs from setting it to an empty string.
    static void set(const char* var, const char* value) {
        if (value)
            ::setenv(var, value, 1);
        else
            ::unsetenv(var);
    }
    static constexpr const char* kVars[3] = {"LC_ALL", "LC_NUMERIC", "LANG"};

private:
    std::optional<std::string> saved_[3];
};

TEST(NumberFormatTest, TakesTheLocaleTheEnvironmentNames) {
    struct Case {
        const char *lcAll, *lcNumeric, *lang;
        const char* expected;
    };
    // LC_ALL wins over LC_NUMERIC, and that over LANG; with none set the digits stay ungrouped.
    const Case cases[] = {
        {nullptr, nullptr, "en_US.UTF-8", "12,500"},
        {nullptr, "de_DE.UTF-8", "en_US.UTF-8", "12.500"},
        {"en_US.UTF-8", "de_DE.UTF-8", "C", "12,500"},
        {"", "de_DE.UTF-8", "en_US.UTF-8", "12.500"},  // an empty variable counts as unset
        {"C", nullptr, "en_US.UTF-8", "12500"},
        {nullptr, nullptr, nullptr, "12500"},
    };
    // Made before the first change, so that it saves the old values.
    LocaleEnvironment restore;
    for (const auto& c : cases) {
        LocaleEnvironment::set("LC_ALL", c.lcAll);
        LocaleEnvironment::set("LC_NUMERIC", c.lcNumeric);
        LocaleEnvironment::set("LANG", c.lang);
        EXPECT_EQ(formatN0(12500), c.expected)
            << (c.lcAll ? c.lcAll : "-") << " / " << (c.lcNumeric ? c.lcNumeric : "-") << " / "
            << (c.lang ? c.lang : "-");
    }
}

}  // namespace
}  // namespace ts
