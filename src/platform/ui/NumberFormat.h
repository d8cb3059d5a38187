#pragma once
// Whole numbers as players read them: digit groups with the separator of the user's number
// format ("12,500" in English, "12.500" in German), no decimals. Every money and currency label
// that shows grouped digits goes through formatN0.
#include <cstdint>
#include <string>
#include <string_view>

namespace ts {

// In the number format the environment names (LC_ALL, then LC_NUMERIC, then LANG); plain digits
// under "C", "POSIX" or when none is set.
std::string formatN0(std::int64_t value);
// In the number format of one locale name as the environment spells it ("de_DE.UTF-8",
// "en_US", "fr_FR@euro"); plain digits for "", "C", "POSIX" and "C.UTF-8".
std::string formatN0(std::int64_t value, std::string_view localeName);

// The locale name that decides the number format, as the C library would choose it.
std::string numberLocaleFromEnvironment();
// "de_DE.UTF-8@euro" -> "de_DE"; "" for the C locale or a name that is not a locale name.
std::string icuLocaleId(std::string_view localeName);

}  // namespace ts
