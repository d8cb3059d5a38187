#pragma once
// The windowed platform: window, event pump, renderer, sound.
#include <memory>
#include <string>

#include "app/Options.h"
#include "app/Platform.h"

namespace ts {

// Null when no window can be opened; `error` holds the reason unless it was already logged.
std::unique_ptr<Platform> makeWindowPlatform(const Options& options, std::string& error);

}  // namespace ts
