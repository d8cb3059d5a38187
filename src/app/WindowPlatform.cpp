#include "app/WindowPlatform.h"

namespace ts {

std::unique_ptr<Platform> makeWindowPlatform(const Options&, std::string& error) {
    error = "this build has no window yet; use --headless";
    return nullptr;
}

}  // namespace ts
