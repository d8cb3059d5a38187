// A scenario of any bytes: steps, or one printable message naming the file and a line.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "app/Scenario.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    ts::Scenario scenario;
    std::string error;
    if (!ts::parseScenario(text, "fuzz.scn", scenario, error)) {
        if (error.rfind("fuzz.scn:", 0) != 0) __builtin_trap();
        for (const char c : error)
            if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) __builtin_trap();  // echoed as it stands
        return 0;
    }
    for (const auto& step : scenario.steps) {
        if (!step.path.empty()) ts::validPathSyntax(step.path);
    }
    return 0;
}
