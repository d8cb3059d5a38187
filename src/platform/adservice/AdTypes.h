#pragma once
// What an advert request names: where a banner is anchored on the screen and how big it is.
#include <string_view>

namespace ts {

enum class AdPosition { Top, Bottom, TopLeft, TopRight, BottomLeft, BottomRight, Center };

// Width × height in the reference canvas's units (1920 × 1080), as a custom banner size.
struct AdSize {
    int width = 0;
    int height = 0;
    friend bool operator==(const AdSize&, const AdSize&) = default;
};

std::string_view adPositionName(AdPosition p);

}  // namespace ts
