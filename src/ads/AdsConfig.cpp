/*
 * Reads the advert settings from TOML text into an AdsConfig and keeps one shared copy for the
 * game. Control runs from current() through loadFile() to parse(), which checks each value with
 * readText or readPage and gives up at the first bad one, so a caller gets a whole configuration
 * or none. Absent keys are no error and keep their defaults. Failures travel back as a message in
 * the optional error string, and current() alone turns them into a log line and a default
 * configuration.
 */
#include "ads/AdsConfig.h"

#include <toml++/toml.h>

#include <sstream>

#include "platform/application/Application.h"
#include "platform/files/GameFiles.h"
#include "platform/log/Log.h"

namespace ts {

namespace {

// Empty until current() is first called, and again after resetForTests().
std::optional<AdsConfig> gCurrent;

// A missing key succeeds and leaves out untouched; only a value of another type fails. The error
// pointer may be null.
bool readText(const toml::table& t, std::string_view key, std::string& out, std::string_view where,
              std::string* error) {
    const toml::node* n = t.get(key);
    if (!n) return true;
    if (!n->is_string()) {
        if (error) *error = std::string(where) + ": \"" + std::string(key) + "\" must be a quoted text";
        return false;
    }
    out = n->as_string()->get();
    return true;
}

bool readPage(const toml::node& n, std::string& out, std::string_view where, std::string* error) {
    // The type test must come first, because as_string() gives null for a node that is not a
    // string.
    if (!n.is_string() || !Application::isOpenableUrl(n.as_string()->get())) {
        if (error) *error = std::string(where) + " must be an http:// or https:// address in quotes";
        return false;
    }
    out = n.as_string()->get();
    return true;
}

}  // namespace

std::optional<AdsConfig> AdsConfig::parse(std::string_view text, std::string_view sourceName,
                                          std::string* error) {
    toml::table root;
    try {
        root = toml::parse(text, sourceName);
    } catch (const toml::parse_error& e) {
        if (error) {
            std::ostringstream msg;
            msg << sourceName << ":" << e.source().begin.line << ": " << e.description()
                << " (fix the line or restore the file from the game's data)";
            *error = msg.str();
        }
        return std::nullopt;
    }
    AdsConfig c;
    const std::string where(sourceName);
    if (!readText(root, "applicationId", c.applicationId, where, error)) return std::nullopt;
    // The pointer is null when there is no such table, and the unit ids then keep their defaults.
    if (const toml::table* units = root["units"].as_table()) {
        const std::string w = where + " [units]";
        if (!readText(*units, "banner", c.bannerAdUnitId, w, error) ||
            !readText(*units, "interOnModeSelection", c.interOnModeSelection, w, error) ||
            !readText(*units, "interOnSelection", c.interOnSelectionAdUnitId, w, error) ||
            !readText(*units, "interOnGpEnd", c.interOnGpEndAdUnitId, w, error) ||
            !readText(*units, "rewarded", c.rewardedAdUnitId, w, error) ||
            !readText(*units, "extraBigBannerLeft", c.ExtraBigbannerLeftAdUnitId, w, error) ||
            !readText(*units, "extraBigBannerRight", c.ExtraBigbannerRightAdUnitId, w, error))
            return std::nullopt;
    }
    if (const toml::node* promo = root.get("crossPromoPages")) {
        const toml::array* a = promo->as_array();
        if (!a || a->size() != 3) {
            if (error) *error = where + ": \"crossPromoPages\" must list exactly three addresses";
            return std::nullopt;
        }
        // Messages count entries from 1, so a fault at index 0 is reported as entry 1.
        for (std::size_t i = 0; i < 3; ++i)
            if (!readPage(*a->get(i), c.crossPromoPages[i],
                          where + ": crossPromoPages entry " + std::to_string(i + 1), error))
                return std::nullopt;
    }
    // Unlike the promo pages, this list may have any length, even zero, and its order is kept.
    if (const toml::node* cards = root.get("cardPages")) {
        const toml::array* a = cards->as_array();
        if (!a) {
            if (error) *error = where + ": \"cardPages\" must be a list of addresses";
            return std::nullopt;
        }
        for (std::size_t i = 0; i < a->size(); ++i) {
            std::string page;
            if (!readPage(*a->get(i), page, where + ": cardPages entry " + std::to_string(i + 1), error))
                return std::nullopt;
            c.cardPages.push_back(std::move(page));
        }
    }
    return c;
}

std::optional<AdsConfig> AdsConfig::loadFile(const std::string& path, std::string* error) {
    std::string text, why;
    if (!GameFiles::readFile(path, text, why)) {
        if (error) *error = path + ": " + why + " (reinstall the game's data folder)";
        return std::nullopt;
    }
    return parse(text, path, error);
}

// The file is read on the first call only. A failed load stores the defaults, so the error is
// logged once and later calls do not retry.
const AdsConfig& AdsConfig::current() {
    if (!gCurrent) {
        std::string error;
        gCurrent = loadFile(GameFiles::dataPath("config/ads.toml"), &error);
        if (!gCurrent) {
            Log::error("adverts: " + error + "; house adverts open no pages");
            gCurrent = AdsConfig{};
        }
    }
    return *gCurrent;
}

// Ends the life of the object current() returned, so references taken earlier must not be used;
// the next call reads the file again.
void AdsConfig::resetForTests() {
    gCurrent.reset();
}

}  // namespace ts
