/*
 * Installs SDL versions of the file reader, the app folder and the page opener, and takes them out
 * again. The hooks are handed to GameFiles and Application, so code that reads files or opens
 * pages through those need not know about SDL.
 */
#include "platform/application/sdl/SdlPlatformLayer.h"

#include <SDL.h>

#include <cstdlib>

#include "platform/application/Application.h"
#include "platform/files/GameFiles.h"
#include "platform/log/Log.h"

namespace ts {
namespace {

bool openWithSdl(const std::string& url) {
    if (SDL_OpenURL(url.c_str()) != 0) {
        Log::error("open url: the system could not open " + url + " (" + SDL_GetError() + ")");
        return false;
    }
    return true;
}

// A variable set to the empty string counts as unset.
bool unset(const char* name) {
    const char* v = std::getenv(name);
    return v == nullptr || *v == '\0';
}

}  // namespace

bool readWithSdl(const std::string& path, std::string& contents, std::string& error) {
    SDL_RWops* rw = SDL_RWFromFile(path.c_str(), "rb");
    if (!rw) {
        error = "cannot be opened";
        return false;
    }
    std::string data;
    // The size may be negative when SDL cannot tell it, so it only reserves space; the loop below
    // reads until nothing more comes.
    Sint64 size = SDL_RWsize(rw);
    if (size > 0) data.reserve(static_cast<std::size_t>(size));
    char buf[16384];
    for (;;) {
        std::size_t n = SDL_RWread(rw, buf, 1, sizeof buf);
        if (n == 0) break;
        data.append(buf, n);
    }
    SDL_RWclose(rw);
    // A read of 0 means either the end or an error, so a known size is compared with what arrived.
    // `contents` is left alone on failure.
    if (size > 0 && static_cast<Sint64>(data.size()) != size) {
        error = "cannot be read to the end";
        return false;
    }
    contents = std::move(data);
    return true;
}

void installSdlPlatformLayer(const SdlPlatformLayerOptions& options) {
    GameFiles::setReader(&readWithSdl);
    // The phone's back key arrives as a key (Escape to the game) instead of closing the app.
    SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
    // Only where the XDG rules find no folder: SDL_GetPrefPath creates the folder it names.
    if (unset("HOME")) {
        if (char* pref = SDL_GetPrefPath("Tideshift", "tideshift")) {
            // SDL allocated this path, so it is released with SDL_free and not free().
            GameFiles::setAppFolder(pref);
            SDL_free(pref);
        }
    }
    Application::setUrlOpener(options.android ? &openWithSdl : nullptr);
}

void removeSdlPlatformLayer() {
    GameFiles::setReader(nullptr);
    GameFiles::setAppFolder({});
    Application::setUrlOpener(nullptr);
}

}  // namespace ts
