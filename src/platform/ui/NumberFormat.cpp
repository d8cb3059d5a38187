/*
 * Formats a 64-bit integer with grouped digits through ICU's C interface. The locale name is cut
 * down to an ICU id, the id selects a formatter cached per thread, and the UTF-16 result is
 * converted to UTF-8. A failure at any of these steps falls back to std::to_string, so the caller
 * still gets a number.
 */
#include "platform/ui/NumberFormat.h"

#include <unicode/unum.h>
#include <unicode/ustring.h>

#include <cstdlib>
#include <memory>

namespace ts {

namespace {

struct FormatCloser {
    void operator()(UNumberFormat* f) const { unum_close(f); }
};

// The formatter of the last locale asked for; menus ask for one locale all run long.
struct CachedFormat {
    std::string locale;
    std::unique_ptr<UNumberFormat, FormatCloser> format;
};

UNumberFormat* formatterFor(const std::string& id) {
    // One cache per thread, so no lock is needed. The cache owns the returned formatter, which
    // stays valid until the same thread asks for another locale.
    thread_local CachedFormat cache;
    if (!cache.format || cache.locale != id) {
        UErrorCode status = U_ZERO_ERROR;
        std::unique_ptr<UNumberFormat, FormatCloser> f(
            unum_open(UNUM_DECIMAL, nullptr, 0, id.c_str(), nullptr, &status));
        if (U_FAILURE(status) || !f) return nullptr;
        unum_setAttribute(f.get(), UNUM_MAX_FRACTION_DIGITS, 0);
        unum_setAttribute(f.get(), UNUM_GROUPING_USED, 1);
        cache.locale = id;
        cache.format = std::move(f);
    }
    return cache.format.get();
}

bool isLocaleChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
}

}  // namespace

std::string icuLocaleId(std::string_view name) {
    // language[_territory][.codeset][@modifier]: the codeset says nothing about digits.
    std::string_view base = name.substr(0, name.find_first_of(".@"));
    if (base.empty() || base == "C" || base == "POSIX") return {};
    // One foreign character rejects the whole name instead of being trimmed off.
    for (char c : base)
        if (!isLocaleChar(c)) return {};
    return std::string(base);
}

std::string numberLocaleFromEnvironment() {
    for (const char* var : {"LC_ALL", "LC_NUMERIC", "LANG"}) {
        const char* v = std::getenv(var);
        // A variable set to nothing counts as unset, but "C" in LC_ALL ends the search before LANG
        // is read.
        if (v && *v) return v;
    }
    return {};
}

std::string formatN0(std::int64_t value, std::string_view localeName) {
    std::string id = icuLocaleId(localeName);
    UNumberFormat* f = id.empty() ? nullptr : formatterFor(id);
    if (!f) return std::to_string(value);
    UChar buffer[64];
    UErrorCode status = U_ZERO_ERROR;
    int32_t len = unum_formatInt64(f, value, buffer, 64, nullptr, &status);
    if (U_FAILURE(status) || len <= 0) return std::to_string(value);
    // 64 UTF-16 units need at most 3 bytes each, 192 in all, so the conversion fits.
    char utf8[256];
    int32_t outLen = 0;
    status = U_ZERO_ERROR;
    u_strToUTF8(utf8, sizeof utf8, &outLen, buffer, len, &status);
    if (U_FAILURE(status)) return std::to_string(value);
    return std::string(utf8, static_cast<std::size_t>(outLen));
}

std::string formatN0(std::int64_t value) {
    return formatN0(value, numberLocaleFromEnvironment());
}

}  // namespace ts
