#pragma once
// The windowed platform: window, event pump, renderer, sound.
#include <memory>
#include <string>

#include "app/Options.h"
#include "app/Platform.h"

namespace ts {

// Null with a one-line reason in `error` when this build cannot open a window.
std::unique_ptr<Platform> makeWindowPlatform(const Options& options, std::string& error);

}  // namespace ts
