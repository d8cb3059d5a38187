#pragma once
// Where the game's files are, and how they are read.
//  - the data folder (levels, config): $TIDESHIFT_DATA_DIR, else the folder installed beside the
//    executable (share/tideshift next to its bin folder), else the folder it was built from;
//  - the fonts: system fonts found at run time (see fontFile());
//  - the player's folders after the XDG base-directory rules, falling back to the platform's
//    own folder for the app (SDL_GetPrefPath) where neither XDG nor HOME say.
// Reads go through one reader: SDL's file layer in the game (which also reaches the assets
// packed into an Android app), the C++ library until one is installed.
#include <optional>
#include <string>
#include <string_view>

namespace ts::GameFiles {

const std::string& dataDir();
// An explicit data folder (tests, a port that knows better); empty goes back to the search.
void setDataDir(std::string dir);
// dataDir()/relative, or relative itself when the data folder is the app's own (Android assets).
std::string dataPath(std::string_view relative);
enum class FontRole { Body, Title, Icons };
// $TIDESHIFT_FONT_FILE, $TIDESHIFT_TITLE_FONT_FILE, $TIDESHIFT_ICON_FONT_FILE; else the system
// font chosen when the game was configured (TS_FONT_FILE, TS_TITLE_FONT_FILE, TS_ICON_FONT_FILE).
std::string fontFile(FontRole role);

// The data folder for the given environment: the override, else the installed folder beside
// `executable` (when it holds the levels), else `builtIn`.
std::string findDataDir(std::optional<std::string_view> overrideDir, const std::string& executable,
                        const std::string& builtIn);

// Whole-file reads. False, with `error` saying why in a few words, when the file cannot be read.
using Reader = bool (*)(const std::string& path, std::string& contents, std::string& error);
bool readFile(const std::string& path, std::string& contents, std::string& error);
void setReader(Reader reader);  // null: the C++ library's
bool readWithStreams(const std::string& path, std::string& contents, std::string& error);

enum class UserDir { Data, Config, State };
// $XDG_DATA_HOME/tideshift (~/.local/share/tideshift), $XDG_CONFIG_HOME/tideshift (~/.config/...),
// $XDG_STATE_HOME/tideshift (~/.local/state/...); else the platform's app folder; else empty.
std::string userDir(UserDir which);
std::string userDirFrom(UserDir which, std::optional<std::string_view> xdg,
                        std::optional<std::string_view> home, std::string_view appFolder);
// The platform's own folder for the app's files, used where XDG and HOME say nothing.
void setAppFolder(std::string folder);
const std::string& appFolder();

}  // namespace ts::GameFiles
