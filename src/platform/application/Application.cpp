/*
 * Keeps a process-wide record of the quit request, the platform flags and the addresses opened,
 * and hands web pages to the browser. openUrl() checks an address, records it, then stops if
 * headless, calls the installed opener if there is one, or else starts xdg-open as a child
 * process. The child's pid stays in the shared state until reapChildren() finds it finished. That
 * collection never waits, so it has to run again later for launchers that are still busy.
 */
#include "platform/application/Application.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/types.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/log/Log.h"

extern char** environ;

namespace ts {
namespace {

// Counts the whole address, scheme included.
constexpr std::size_t kMaxUrlLength = 8192;
constexpr std::size_t kMaxRecorded = 100;

struct AppState {
    bool quit = false;
    bool android = false;
    bool headless = false;
    std::vector<std::string> opened;
    std::vector<pid_t> children;
    Application::UrlOpener opener = nullptr;
};

// Built on first use, so it is ready even for a caller that runs during static initialisation.
AppState& state() {
    static AppState s;
    return s;
}

bool startsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        char c = text[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != prefix[i]) return false;
    }
    return true;
}

// A refused address may hold control characters; keep them off the terminal.
std::string printable(std::string_view text) {
    std::string out;
    for (const char c : text.substr(0, 200)) {
        // A plain char may be signed; without the cast a byte such as 0xc3 would be negative and
        // print as ffffffc3 instead of c3.
        const auto u = static_cast<unsigned char>(c);
        if (u >= 0x20 && u < 0x7f) {
            out += c;
        } else {
            // An escape takes four characters and the terminator, so a newline becomes \x0a and
            // fits.
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\x%02x", u);
            out += buf;
        }
    }
    if (text.size() > 200) out += "...";
    return out;
}

}  // namespace

const char* appEventName(AppEvent e) {
    switch (e) {
        case AppEvent::WillEnterBackground:
            return "will enter background";
        case AppEvent::DidEnterBackground:
            return "did enter background";
        case AppEvent::WillEnterForeground:
            return "will enter foreground";
        case AppEvent::DidEnterForeground:
            return "did enter foreground";
        case AppEvent::LowMemory:
            return "low memory";
        case AppEvent::Terminating:
            return "terminating";
        case AppEvent::FocusLost:
            return "focus lost";
        case AppEvent::FocusGained:
            return "focus gained";
    }
    // Reached only by a value that is none of the enumerators; the switch has no default, so
    // compilers can warn when a new one is not handled.
    return "?";
}

void Application::quit() {
    state().quit = true;
    reapChildren();
}

bool Application::quitRequested() {
    return state().quit;
}
void Application::clearQuitRequest() {
    state().quit = false;
}
bool Application::isAndroid() {
    return state().android;
}
void Application::setPlatformAndroid(bool android) {
    state().android = android;
}
void Application::setHeadless(bool headless) {
    state().headless = headless;
}
bool Application::isHeadless() {
    return state().headless;
}
const std::vector<std::string>& Application::lastOpenedUrls() {
    return state().opened;
}

void Application::setUrlOpener(UrlOpener opener) {
    state().opener = opener;
}

bool Application::isOpenableUrl(std::string_view url) {
    std::size_t schemeLength = 0;
    if (startsWithNoCase(url, "https://")) {
        schemeLength = 8;
    } else if (startsWithNoCase(url, "http://")) {
        schemeLength = 7;
    } else {
        return false;
    }
    if (url.size() <= schemeLength || url.size() > kMaxUrlLength) return false;
    const char hostStart = url[schemeLength];
    if (hostStart == '/' || hostStart == '?' || hostStart == '#') return false;
    // Printable ASCII only: no spaces, no control characters; other text must be percent-encoded.
    for (const char c : url) {
        const auto u = static_cast<unsigned char>(c);
        if (u <= 0x20 || u >= 0x7f) return false;
    }
    return true;
}

void Application::openUrl(std::string_view url) {
    auto& s = state();
    // Launchers from earlier calls are collected here, so finished ones do not pile up as zombies
    // while the game runs.
    reapChildren();
    if (!isOpenableUrl(url)) {
        Log::error("open url refused: \"" + printable(url) + "\" is not an http:// or https:// address");
        return;
    }
    // A string_view need not end in a null character; the log, the record and the opener need a
    // real string.
    const std::string address(url);
    Log::info("open url: " + address);
    // Dropping the oldest entry first keeps the list at kMaxRecorded, with the newest last.
    if (s.opened.size() >= kMaxRecorded) s.opened.erase(s.opened.begin());
    s.opened.push_back(address);
    // Comes after the recording, so headless runs can still be checked through lastOpenedUrls().
    if (s.headless) return;
    if (s.opener) {
        s.opener(address);
        return;
    }

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The launcher reads from /dev/null, so it cannot take input from the game's terminal.
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    char program[] = "xdg-open";
    // argv needs writable characters, hence the copies. The address travels as one argument, so an
    // & in a query is not split by a shell here.
    std::string arg = address;
    char* argv[] = {program, arg.data(), nullptr};
    pid_t pid = 0;
    // posix_spawnp returns the error number itself, so the message below uses rc and not errno.
    const int rc = posix_spawnp(&pid, program, &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) {
        Log::error(std::string("open url: could not start xdg-open (") + std::strerror(rc) +
                   "); install xdg-utils to open pages in the browser.");
        return;
    }
    s.children.push_back(pid);
}

void Application::reapChildren() {
    auto& children = state().children;
    for (auto it = children.begin(); it != children.end();) {
        int status = 0;
        // WNOHANG makes waitpid return 0 for a child that is still running; that pid stays in the
        // list for the next call.
        const pid_t r = waitpid(*it, &status, WNOHANG);
        // Gone either way: finished now, or already collected elsewhere (ECHILD).
        if (r == *it || (r < 0 && errno == ECHILD)) {
            it = children.erase(it);
        } else {
            ++it;
        }
    }
}

void Application::resetForTests() {
    // Launchers still running stay in the list after the reset, so a later call can collect them.
    reapChildren();
    auto& s = state();
    s.quit = false;
    s.android = false;
    s.headless = false;
    s.opener = nullptr;
    s.opened.clear();
}

}  // namespace ts
