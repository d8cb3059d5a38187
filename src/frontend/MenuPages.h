#pragma once
// The outside pages the start menu opens: the maker's list of games, the privacy policy and this
// game's own store page. They live in data/config/pages.toml; a missing or broken file gives one
// message naming it, and the built-in addresses below.
#include <optional>
#include <string>
#include <string_view>

namespace ts {

struct MenuPages {
    std::string moreGames = "https://example.com/tideshift/games";
    std::string privacy = "https://example.com/tideshift/privacy";
    std::string rateUs = "https://example.com/tideshift/store";

    // Nullopt with one message naming the source and the fix.
    static std::optional<MenuPages> parse(std::string_view text, std::string_view sourceName,
                                          std::string* error);
    static std::optional<MenuPages> loadFile(const std::string& path, std::string* error);
    // data/config/pages.toml, read once per run.
    static const MenuPages& current();
    static void resetForTests();
};

}  // namespace ts
