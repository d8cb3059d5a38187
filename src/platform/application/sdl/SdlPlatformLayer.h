#pragma once
// Hands the game's file reads, the app's own folder and outside pages to SDL, which does them the
// way each platform wants: assets inside an Android app, its internal storage, the system browser.
#include <string>

namespace ts {

struct SdlPlatformLayerOptions {
    bool android = false;  // --platform android: pages through SDL_OpenURL, the back key trapped
};

void installSdlPlatformLayer(const SdlPlatformLayerOptions& options);
// Puts back the C++ library's file reads and xdg-open (tests).
void removeSdlPlatformLayer();

// Whole-file read through SDL_RWops.
bool readWithSdl(const std::string& path, std::string& contents, std::string& error);

}  // namespace ts
