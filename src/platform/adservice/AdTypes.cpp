/*
 * Maps each banner anchor to a lower-case, hyphenated name; a value outside the enumeration leaves
 * the switch and gets "top", so the result is never empty.
 */
#include "platform/adservice/AdTypes.h"

namespace ts {

std::string_view adPositionName(AdPosition p) {
    switch (p) {
        case AdPosition::Top:
            return "top";
        case AdPosition::Bottom:
            return "bottom";
        case AdPosition::TopLeft:
            return "top-left";
        case AdPosition::TopRight:
            return "top-right";
        case AdPosition::BottomLeft:
            return "bottom-left";
        case AdPosition::BottomRight:
            return "bottom-right";
        case AdPosition::Center:
            return "center";
    }
    return "top";
}

}  // namespace ts
