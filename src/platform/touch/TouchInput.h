#pragma once
// Named input axes fed by touch areas, keys and game controllers; 0 when untouched.
#include <map>
#include <string>
#include <string_view>

namespace ts {

class TouchInput {
public:
    static float getAxis(std::string_view name) {
        auto it = axes().find(name);
        return it != axes().end() ? it->second : 0.0f;
    }
    static void setAxis(std::string_view name, float value) { axes()[std::string(name)] = value; }
    static void reset() { axes().clear(); }

private:
    static std::map<std::string, float, std::less<>>& axes() {
        static std::map<std::string, float, std::less<>> a;
        return a;
    }
};

}  // namespace ts
