/*
 * Pairs a table of named code points with a list that repeats the whole table and an encoder that
 * makes the string a Text holds. The constants and the list are kept in step by hand: nothing ties
 * them together at compile time, so a new icon has to be entered in both. Everything here is
 * inline, so several source files can include the header without clashing definitions.
 */
#pragma once
// Icons of the icon font, by the code points the font gives them. A Text whose face is
// FontFace::Icons draws them: text = iconText(icons::kPause).
#include <string>
#include <vector>

namespace ts {

namespace icons {
inline constexpr char32_t kPause = 0xE034;
inline constexpr char32_t kPlay = 0xE037;  // play_arrow
inline constexpr char32_t kReplay = 0xE042;
inline constexpr char32_t kSkipNext = 0xE044;
inline constexpr char32_t kHome = 0xE88A;
inline constexpr char32_t kLightbulb = 0xE0F0;
inline constexpr char32_t kVideocam = 0xE04B;
inline constexpr char32_t kGpsFixed = 0xE1B3;      // fire
inline constexpr char32_t kTrackChanges = 0xE8E1;  // gun
inline constexpr char32_t kDirectionsCar = 0xE531;
inline constexpr char32_t kSmartToy = 0xF06C;       // robot
inline constexpr char32_t kDoubleArrowUp = 0xEACF;  // lift
inline constexpr char32_t kSettings = 0xE8B8;
inline constexpr char32_t kArrowBack = 0xE5C4;
inline constexpr char32_t kShoppingCart = 0xE8CC;
inline constexpr char32_t kCheckCircle = 0xE86C;
inline constexpr char32_t kOndemandVideo = 0xE63A;
inline constexpr char32_t kLock = 0xE897;
inline constexpr char32_t kMonetizationOn = 0xE263;
inline constexpr char32_t kLogout = 0xE9BA;
inline constexpr char32_t kFavorite = 0xE87D;
inline constexpr char32_t kSchedule = 0xE8B5;
inline constexpr char32_t kVolumeUp = 0xE050;
inline constexpr char32_t kFullscreen = 0xE5D0;
inline constexpr char32_t kSportsEsports = 0xEA28;
inline constexpr char32_t kStar = 0xE838;
inline constexpr char32_t kPolicy = 0xEA17;
inline constexpr char32_t kApps = 0xE5C3;
inline constexpr char32_t kClose = 0xE5CD;
inline constexpr char32_t kCheck = 0xE5CA;
inline constexpr char32_t kMap = 0xE55B;
inline constexpr char32_t kFlag = 0xE153;
inline constexpr char32_t kFeedback = 0xE87F;
inline constexpr char32_t kGavel = 0xE90E;  // terms
}  // namespace icons

// Every icon above, for baking the icon atlas.
inline std::vector<char32_t> allIcons() {
    using namespace icons;
    // A constant missing from this list still compiles; the caller just never receives it.
    return {
        kPause,        kPlay,         kReplay,        kSkipNext,      kHome,           kLightbulb, kVideocam,
        kGpsFixed,     kTrackChanges, kDirectionsCar, kSmartToy,      kDoubleArrowUp,  kSettings,  kArrowBack,
        kShoppingCart, kCheckCircle,  kOndemandVideo, kLock,          kMonetizationOn, kLogout,    kFavorite,
        kSchedule,     kVolumeUp,     kFullscreen,    kSportsEsports, kStar,           kPolicy,    kApps,
        kClose,        kCheck,        kMap,           kFlag,          kFeedback,       kGavel};
}

// One code point as UTF-8.
inline std::string iconText(char32_t c) {
    std::string s;
    // Each branch takes the shortest form that fits the value: 7 bits in one byte, 11 in two, 16
    // in three, the rest in four. The first byte's high bits tell a decoder how many bytes follow.
    if (c < 0x80) {
        s += static_cast<char>(c);
    } else if (c < 0x800) {
        s += static_cast<char>(0xC0 | (c >> 6));
        s += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        // The icons above all land in this branch. kPause, 0xE034, splits into 0xE, 0x00 and 0x34,
        // which gives the bytes EE 80 B4.
        s += static_cast<char>(0xE0 | (c >> 12));
        s += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        s += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        s += static_cast<char>(0xF0 | (c >> 18));
        s += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        s += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        s += static_cast<char>(0x80 | (c & 0x3F));
    }
    return s;
}

}  // namespace ts
