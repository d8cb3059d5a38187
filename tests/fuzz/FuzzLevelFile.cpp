// A level file of any bytes: parsed, or refused with one message naming a line.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "content/LevelData.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string error;
    auto level = ts::parseLevel(text, "fuzz.toml", &error, 0);
    if (!level && error.rfind("fuzz.toml:", 0) != 0) __builtin_trap();  // a refusal names the file
    return 0;
}
