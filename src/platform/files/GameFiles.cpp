/*
 * Settles where the game's data, fonts and per-user folders are, and reads whole files. dataDir()
 * gathers the environment and the executable's path and passes them to findDataDir(), much as
 * userDir() does for userDirFrom(), so the two choosing functions take their inputs as arguments.
 * Three function-local statics hold what can be set from outside: the explicit data folder, the
 * reader and the app folder. The data search runs once and is kept, while the explicit folder is
 * looked at on each call.
 */
#include "platform/files/GameFiles.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

namespace ts::GameFiles {
namespace {

namespace fs = std::filesystem;

// An unset variable gives nullopt and an empty one an empty view. The view points into the
// environment's own storage, so copy it before the environment can change.
std::optional<std::string_view> env(const char* name) {
    const char* v = std::getenv(name);
    if (v == nullptr) return std::nullopt;
    return std::string_view(v);
}

std::string& explicitDataDir() {
    static std::string dir;
    return dir;
}

Reader& reader() {
    static Reader r = nullptr;
    return r;
}

std::string& appFolderValue() {
    static std::string folder;
    return folder;
}

// Where /proc/self/exe cannot be read the result is empty, and findDataDir() then skips the
// installed folder.
std::string executablePath() {
    std::error_code ec;
    fs::path p = fs::read_symlink("/proc/self/exe", ec);
    return ec ? std::string() : p.string();
}

}  // namespace

std::string findDataDir(std::optional<std::string_view> overrideDir, const std::string& executable,
                        const std::string& builtIn) {
    if (overrideDir && !overrideDir->empty()) return std::string(*overrideDir);
    if (!executable.empty()) {
        std::error_code ec;
        // lexically_normal() folds ".." as text without touching the disk: /opt/bin/game joined
        // with ../share/tideshift gives /opt/share/tideshift.
        fs::path installed = (fs::path(executable).parent_path() / TS_DATA_DIR_FROM_BIN).lexically_normal();
        if (fs::is_regular_file(installed / "levels" / "level01.toml", ec)) return installed.string();
    }
    return builtIn;
}

const std::string& dataDir() {
    // Tested before the cached search, so setDataDir() still takes effect after the first call.
    if (!explicitDataDir().empty()) return explicitDataDir();
    static const std::string found = findDataDir(env("TIDESHIFT_DATA_DIR"), executablePath(), TS_DATA_DIR);
    return found;
}

void setDataDir(std::string dir) {
    explicitDataDir() = std::move(dir);
}

std::string dataPath(std::string_view relative) {
    const std::string& dir = dataDir();
    if (dir.empty()) return std::string(relative);
    // An absolute `relative` replaces the folder, since operator/ drops its left side then.
    return (fs::path(dir) / relative).string();
}

std::string fontFile(FontRole role) {
    const char* var = role == FontRole::Body    ? "TIDESHIFT_FONT_FILE"
                      : role == FontRole::Title ? "TIDESHIFT_TITLE_FONT_FILE"
                                                : "TIDESHIFT_ICON_FONT_FILE";
    if (auto f = env(var); f && !f->empty()) return std::string(*f);
    return role == FontRole::Body    ? TS_FONT_FILE
           : role == FontRole::Title ? TS_TITLE_FONT_FILE
                                     : TS_ICON_FONT_FILE;
}

bool readWithStreams(const std::string& path, std::string& contents, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot be opened";
        return false;
    }
    std::ostringstream ss;
    // An empty file inserts nothing and sets failbit on ss, which is not tested, so it reads as
    // empty contents and true.
    ss << in.rdbuf();
    if (in.bad()) {
        error = "cannot be read";
        return false;
    }
    contents = std::move(ss).str();
    return true;
}

bool readFile(const std::string& path, std::string& contents, std::string& error) {
    // With an error code is_directory() does not throw; a missing path gives false and is left to
    // the reader to report.
    std::error_code ec;
    // A folder opens as a stream on some systems and reads as empty; say what it is.
    if (fs::is_directory(path, ec)) {
        error = "is a folder, not a file";
        return false;
    }
    return reader() ? reader()(path, contents, error) : readWithStreams(path, contents, error);
}

void setReader(Reader r) {
    reader() = r;
}

std::string userDirFrom(UserDir which, std::optional<std::string_view> xdg,
                        std::optional<std::string_view> home, std::string_view appFolder) {
    // Relative XDG values are to be ignored, as the base-directory rules say.
    if (xdg && !xdg->empty() && fs::path(std::string(*xdg)).is_absolute())
        return (fs::path(std::string(*xdg)) / "tideshift").string();
    // Reached also when XDG is relative: "cfg" with HOME=/home/u and Config gives
    // /home/u/.config/tideshift.
    if (home && !home->empty() && fs::path(std::string(*home)).is_absolute()) {
        fs::path base{std::string(*home)};
        switch (which) {
            case UserDir::Data:
                return (base / ".local" / "share" / "tideshift").string();
            case UserDir::Config:
                return (base / ".config" / "tideshift").string();
            case UserDir::State:
                return (base / ".local" / "state" / "tideshift").string();
        }
    }
    // The app folder is already the game's own, so no "tideshift" is added; config and state
    // become subfolders of the data folder.
    if (appFolder.empty()) return {};
    fs::path base{std::string(appFolder)};
    switch (which) {
        case UserDir::Data:
            return base.string();
        case UserDir::Config:
            return (base / "config").string();
        case UserDir::State:
            return (base / "state").string();
    }
    return {};
}

std::string userDir(UserDir which) {
    const char* var = which == UserDir::Data     ? "XDG_DATA_HOME"
                      : which == UserDir::Config ? "XDG_CONFIG_HOME"
                                                 : "XDG_STATE_HOME";
    return userDirFrom(which, env(var), env("HOME"), appFolderValue());
}

void setAppFolder(std::string folder) {
    appFolderValue() = std::move(folder);
}

const std::string& appFolder() {
    return appFolderValue();
}

}  // namespace ts::GameFiles
