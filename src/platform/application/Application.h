#pragma once
// The host application: quitting, the platform the game believes it runs on, and opening web
// pages in the user's browser.
#include <string>
#include <string_view>
#include <vector>

namespace ts {

// What the system tells a running app about its life: sent to the background and back (a phone
// switching apps, or the window losing focus), short of memory, about to be ended.
enum class AppEvent {
    WillEnterBackground,
    DidEnterBackground,
    WillEnterForeground,
    DidEnterForeground,
    LowMemory,
    Terminating,
    FocusLost,
    FocusGained,
};
const char* appEventName(AppEvent e);

class Application {
public:
    // Asks the main loop to end after the current frame.
    static void quit();
    static bool quitRequested();
    static void clearQuitRequest();

    static bool isAndroid();
    static void setPlatformAndroid(bool android);

    // Opens an http:// or https:// address in the browser; anything else is refused with an error.
    static void openUrl(std::string_view url);
    static bool isOpenableUrl(std::string_view url);
    // A platform's own way to open pages (SDL_OpenURL on the phone); null: xdg-open.
    using UrlOpener = bool (*)(const std::string& url);
    static void setUrlOpener(UrlOpener opener);

    // Headless runs only log and record the addresses they would open.
    static void setHeadless(bool headless);
    static bool isHeadless();
    static const std::vector<std::string>& lastOpenedUrls();

    // Collects browser launchers that have finished; cheap when there are none.
    static void reapChildren();
    static void resetForTests();
};

}  // namespace ts
