/*
 * Turns a small TOML text into three web addresses and keeps one result for the rest of the run.
 * The first call to current() goes through loadFile to parse, and later calls return the same
 * object. Parsing is all or nothing: one absent or unusable entry rejects the whole text, and
 * current() then settles on the struct's default addresses.
 */
#include "frontend/MenuPages.h"

#include <toml++/toml.h>

#include <sstream>

#include "platform/application/Application.h"
#include "platform/files/GameFiles.h"
#include "platform/log/Log.h"

namespace ts {

namespace {
// Empty means nothing has been settled yet. Being local to a function, the value is built on first
// use and does not depend on the order in which globals are set up.
std::optional<MenuPages>& loaded() {
    static std::optional<MenuPages> pages;
    return pages;
}
}  // namespace

std::optional<MenuPages> MenuPages::parse(std::string_view text, std::string_view sourceName,
                                          std::string* error) {
    auto fail = [&](const std::string& why) {
        if (error) *error = std::string(sourceName) + ": " + why;
        return std::optional<MenuPages>{};
    };
    toml::table table;
    try {
        table = toml::parse(text, sourceName);
    } catch (const toml::parse_error& e) {
        std::ostringstream where;
        where << e.source().begin.line;
        return fail("line " + where.str() + ": " + std::string(e.description()) + "; fix the file's TOML");
    }
    MenuPages pages;
    struct Entry {
        const char* key;
        std::string* into;
    };
    // Each row ties a key to the field it fills, so another page needs a member and a row here.
    for (Entry e : {Entry{"moreGames", &pages.moreGames}, Entry{"privacy", &pages.privacy},
                    Entry{"rateUs", &pages.rateUs}}) {
        const toml::node* n = table.get(e.key);
        if (!n) return fail(std::string("no \"") + e.key + "\" address; add " + e.key + " = \"https://...\"");
        const auto* s = n->as_string();
        // The type check comes first because as_string() gives null for a number or a table.
        if (!s || !Application::isOpenableUrl(s->get()))
            return fail(std::string("\"") + e.key + "\" must be an http:// or https:// address in quotes");
        *e.into = s->get();
    }
    return pages;
}

std::optional<MenuPages> MenuPages::loadFile(const std::string& path, std::string* error) {
    std::string text, why;
    if (!GameFiles::readFile(path, text, why)) {
        if (error) *error = path + ": " + why + "; restore it from the game's data folder";
        return std::nullopt;
    }
    return parse(text, path, error);
}

const MenuPages& MenuPages::current() {
    if (!loaded()) {
        std::string error;
        loaded() = loadFile(GameFiles::dataPath("config/pages.toml"), &error);
        if (!loaded()) {
            MenuPages builtIn;
            Log::error(error + "; the menu opens the built-in pages " + builtIn.moreGames + ", " +
                       builtIn.privacy + " and " + builtIn.rateUs);
            // Storing the defaults fills the cache too, so a broken file is read and logged once
            // and not at every call.
            loaded() = builtIn;
        }
    }
    return *loaded();
}

void MenuPages::resetForTests() {
    loaded().reset();
}

}  // namespace ts
