// A bindings file of any bytes: a table, or one message naming the file and a line.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/input/Bindings.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string error;
    auto table = ts::BindingTable::parse(text, "bindings.toml", &error);
    if (!table && error.rfind("bindings.toml:", 0) != 0) __builtin_trap();
    return 0;
}
