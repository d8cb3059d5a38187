#include "platform/settings/Settings.h"

#include <sqlite3.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <limits>
#include <system_error>

#include "platform/files/GameFiles.h"
#include "platform/log/Log.h"

namespace ts {
namespace {

// Long enough for another instance's commit, short enough not to stall a frame for long.
constexpr int kBusyTimeoutMs = 250;

// Owns one statement for the length of a scope.
class Statement {
public:
    Statement(sqlite3* db, const char* sql) { rc_ = sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr); }
    ~Statement() { sqlite3_finalize(stmt_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    bool ok() const { return rc_ == SQLITE_OK && stmt_ != nullptr; }
    int prepareCode() const { return rc_; }
    int step() { return sqlite3_step(stmt_); }
    sqlite3_stmt* get() const { return stmt_; }

private:
    sqlite3_stmt* stmt_ = nullptr;
    int rc_ = SQLITE_ERROR;
};

bool isDamageCode(int rc) {
    const int primary = rc & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

std::string describe(sqlite3* db, int rc) {
    if (db != nullptr && sqlite3_errcode(db) == rc) return sqlite3_errmsg(db);
    return sqlite3_errstr(rc);
}

// Runs a statement that yields one integer; returns the error code on failure.
int queryInt(sqlite3* db, const char* sql, std::int64_t& out) {
    Statement stmt(db, sql);
    if (!stmt.ok()) return stmt.prepareCode() == SQLITE_OK ? SQLITE_ERROR : stmt.prepareCode();
    const int rc = stmt.step();
    if (rc != SQLITE_ROW) return rc == SQLITE_DONE ? SQLITE_ERROR : rc;
    out = sqlite3_column_int64(stmt.get(), 0);
    return SQLITE_OK;
}

int exec(sqlite3* db, const char* sql) {
    return sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
}

std::string utcStamp() {
    const std::time_t now = std::time(nullptr);
    std::tm tm{};
    gmtime_r(&now, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%dT%H%M%SZ", &tm);
    return buf;
}

std::filesystem::path withSuffix(const std::filesystem::path& p, std::string_view suffix) {
    std::filesystem::path out = p;
    out += std::string(suffix);
    return out;
}

// Moves the file and its journal companions to a free "<name>.damaged-<stamp>" name.
bool moveAside(const std::filesystem::path& file, std::filesystem::path& aside, std::string& error) {
    const std::string base = ".damaged-" + utcStamp();
    std::error_code ec;
    aside = withSuffix(file, base);
    for (int n = 2;
         std::filesystem::exists(aside, ec) || std::filesystem::exists(withSuffix(aside, "-wal"), ec); ++n) {
        aside = withSuffix(file, base + "-" + std::to_string(n));
    }
    std::filesystem::rename(file, aside, ec);
    if (ec) {
        error = ec.message();
        return false;
    }
    // The write-ahead log holds data that belongs to the moved file, so it goes with it.
    for (const char* companion : {"-wal", "-shm", "-journal"}) {
        const auto from = withSuffix(file, companion);
        if (std::filesystem::exists(from, ec))
            std::filesystem::rename(from, withSuffix(aside, companion), ec);
    }
    return true;
}

std::string quoteKey(std::string_view key) {
    return "\"" + std::string(key) + "\"";
}

}  // namespace

SettingsStore::~SettingsStore() {
    closeConnection();
}

void SettingsStore::closeConnection() {
    if (upsert_ != nullptr) sqlite3_finalize(upsert_);
    upsert_ = nullptr;
    if (db_ != nullptr) sqlite3_close_v2(db_);
    db_ = nullptr;
    path_.clear();
    pending_.clear();
    writeFailureReported_ = false;
}

SettingsStore::LoadResult SettingsStore::tryLoad(const std::filesystem::path& file, std::string& reason) {
    closeConnection();
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) {
        reason = describe(db, rc);
        sqlite3_close_v2(db);
        return isDamageCode(rc) ? LoadResult::Damaged : LoadResult::Unusable;
    }
    auto fail = [&](LoadResult result, std::string why) {
        reason = std::move(why);
        sqlite3_close_v2(db);
        return result;
    };
    auto failCode = [&](int code) {
        return fail(isDamageCode(code) ? LoadResult::Damaged : LoadResult::Unusable, describe(db, code));
    };
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, kBusyTimeoutMs);
    // Until the file is known to be ours, closing must not fold a log into it.
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);

    std::int64_t appId = 0;
    std::int64_t version = 0;
    std::int64_t tables = 0;
    if ((rc = queryInt(db, "PRAGMA application_id", appId)) != SQLITE_OK) return failCode(rc);
    if ((rc = queryInt(db, "PRAGMA user_version", version)) != SQLITE_OK) return failCode(rc);
    {
        Statement check(db, "PRAGMA quick_check");
        if (!check.ok()) return failCode(check.prepareCode());
        rc = check.step();
        if (rc != SQLITE_ROW) return failCode(rc == SQLITE_DONE ? SQLITE_CORRUPT : rc);
        const auto* first = reinterpret_cast<const char*>(sqlite3_column_text(check.get(), 0));
        const std::string verdict = first != nullptr ? first : "";
        if (verdict != "ok") return fail(LoadResult::Damaged, "integrity check failed: " + verdict);
    }
    if ((rc = queryInt(db, "SELECT count(*) FROM sqlite_master", tables)) != SQLITE_OK) return failCode(rc);

    const bool fresh = appId == 0 && version == 0 && tables == 0;
    decltype(values_) loaded;
    if (!fresh) {
        if (appId != kApplicationId) return fail(LoadResult::Damaged, "not a Tideshift settings file");
        if (version > kSchemaVersion) {
            return fail(LoadResult::Newer, "schema version " + std::to_string(version));
        }
        if (version < kSchemaVersion) {
            return fail(LoadResult::Damaged, "unknown schema version " + std::to_string(version));
        }
        Statement rows(db, "SELECT key, value, typeof(key), typeof(value) FROM settings");
        if (!rows.ok()) {
            if (isDamageCode(rows.prepareCode()) || (rows.prepareCode() & 0xff) == SQLITE_ERROR) {
                return fail(LoadResult::Damaged, "the settings table is missing or malformed");
            }
            return failCode(rows.prepareCode());
        }
        while ((rc = rows.step()) == SQLITE_ROW) {
            sqlite3_stmt* s = rows.get();
            const std::string keyType = reinterpret_cast<const char*>(sqlite3_column_text(s, 2));
            const std::string valueType = reinterpret_cast<const char*>(sqlite3_column_text(s, 3));
            const auto* keyText = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
            std::string key(keyText != nullptr ? keyText : "",
                            static_cast<std::size_t>(sqlite3_column_bytes(s, 0)));
            if (keyType != "text") return fail(LoadResult::Damaged, "a key that is not text");
            const std::int64_t value = sqlite3_column_int64(s, 1);
            if (valueType != "integer" || value < std::numeric_limits<int>::min() ||
                value > std::numeric_limits<int>::max()) {
                return fail(LoadResult::Damaged,
                            "the value of " + quoteKey(key) + " is not a 32-bit integer");
            }
            loaded[std::move(key)] = static_cast<int>(value);
        }
        if (rc != SQLITE_DONE) return failCode(rc);
    }

    const bool readOnly = sqlite3_db_readonly(db, "main") == 1;
    if (!readOnly) {
        // WAL with a full sync per commit: a write is on disk once setInt returns.
        exec(db, "PRAGMA journal_mode=WAL");
        if ((rc = exec(db, "PRAGMA synchronous=FULL")) != SQLITE_OK) return failCode(rc);
        if (fresh) {
            const std::string schema =
                "BEGIN IMMEDIATE;"
                "CREATE TABLE settings(key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL);"
                "PRAGMA application_id=" +
                std::to_string(kApplicationId) +
                ";"
                "PRAGMA user_version=" +
                std::to_string(kSchemaVersion) + ";COMMIT;";
            if ((rc = exec(db, schema.c_str())) != SQLITE_OK) return failCode(rc);
        }
    }
    values_ = std::move(loaded);
    if (readOnly) return fail(LoadResult::Unusable, "the file is read-only");

    sqlite3_stmt* upsert = nullptr;
    rc = sqlite3_prepare_v3(db,
                            "INSERT INTO settings(key, value) VALUES(?1, ?2) "
                            "ON CONFLICT(key) DO UPDATE SET value = excluded.value",
                            -1, SQLITE_PREPARE_PERSISTENT, &upsert, nullptr);
    if (rc != SQLITE_OK) {
        values_.clear();
        return failCode(rc);
    }
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    db_ = db;
    upsert_ = upsert;
    path_ = file;
    return LoadResult::Ok;
}

bool SettingsStore::open(const std::filesystem::path& dir) {
    closeConnection();
    values_.clear();
    const std::string keepNote = "; progress will be kept for this run only.";
    if (dir.empty()) {
        Log::error("Settings: no folder for the settings file (neither XDG_DATA_HOME nor HOME is set)" +
                   keepNote + " Choose a folder with --data-dir.");
        return false;
    }
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec) {
        Log::error("Settings: cannot create the folder " + dir.string() + " (" + ec.message() + ")" +
                   keepNote + " Make it writable or choose another folder with --data-dir.");
        return false;
    }
    const std::filesystem::path file = dir / kFileName;
    std::string reason;
    LoadResult result = tryLoad(file, reason);
    if (result == LoadResult::Damaged) {
        std::filesystem::path aside;
        std::string moveError;
        if (!moveAside(file, aside, moveError)) {
            Log::error("Settings: " + file.string() + " is damaged (" + reason +
                       ") and could not be moved aside (" + moveError + "); it is left untouched" + keepNote +
                       " Move the file away or choose another folder with --data-dir.");
            return false;
        }
        Log::error("Settings: " + file.string() + " is damaged (" + reason + "); moved it to " +
                   aside.string() + " and starting with fresh settings.");
        result = tryLoad(file, reason);
    }
    switch (result) {
        case LoadResult::Ok:
            return true;
        case LoadResult::Newer:
            Log::error("Settings: " + file.string() + " was written by a newer version of Tideshift (" +
                       reason + "); it is left untouched" + keepNote +
                       " Update the game or choose another folder with --data-dir.");
            return false;
        case LoadResult::Damaged:
        case LoadResult::Unusable:
            break;
    }
    if ((reason.find("locked") != std::string::npos || reason.find("busy") != std::string::npos)) {
        reason += ", is Tideshift already running?";
    }
    Log::error("Settings: cannot write " + file.string() + " (" + reason + ")" + keepNote +
               " Make the folder writable or choose another folder with --data-dir.");
    return false;
}

void SettingsStore::openInMemory() {
    closeConnection();
    values_.clear();
}

void SettingsStore::close() {
    if (db_ != nullptr && fileHasMoved()) reattach();
    if (!pending_.empty()) retryPending();
    closeConnection();
}

bool SettingsStore::fileHasMoved() const {
    int moved = 0;
    return sqlite3_file_control(db_, "main", SQLITE_FCNTL_HAS_MOVED, &moved) == SQLITE_OK && moved != 0;
}

void SettingsStore::reattach() {
    // Writes would go on into an unlinked file and vanish at exit, so start a new file there.
    const std::filesystem::path file = path_;
    Log::error("Settings: " + file.string() +
               " was removed or moved while the game ran; saving the current values to a new file there.");
    auto current = std::move(values_);
    const bool ok = open(file.parent_path());
    // The running game's values win over whatever file is now in that place.
    for (const auto& [key, value] : current) values_[key] = value;
    if (!ok) return;
    exec(db_, "BEGIN IMMEDIATE");
    for (const auto& [key, value] : current) {
        if (!writeRow(key, value)) pending_.insert(key);
    }
    if (exec(db_, "COMMIT") != SQLITE_OK) {
        exec(db_, "ROLLBACK");
        for (const auto& entry : current) pending_.insert(entry.first);
    }
}

int SettingsStore::getInt(std::string_view key, int fallback) const {
    const auto it = values_.find(key);
    return it != values_.end() ? it->second : fallback;
}

void SettingsStore::setInt(std::string_view key, int value) {
    auto it = values_.find(key);
    if (it == values_.end()) {
        values_.emplace(std::string(key), value);
    } else {
        // The file already holds this value unless an earlier write of it failed.
        if (it->second == value && !pending_.contains(key)) return;
        it->second = value;
    }
    if (db_ == nullptr) return;
    if (fileHasMoved()) {
        reattach();
        return;
    }
    if (!writeRow(key, value)) {
        if (!pending_.contains(key)) pending_.emplace(key);
        if (!writeFailureReported_) {
            writeFailureReported_ = true;
            Log::error("Settings: could not write " + quoteKey(key) + " to " + path_.string() + " (" +
                       sqlite3_errmsg(db_) +
                       "); the game goes on, but changes since then may be lost when it ends."
                       " Free some disk space or check the file.");
        }
        return;
    }
    if (auto p = pending_.find(key); p != pending_.end()) pending_.erase(p);
    if (!pending_.empty()) retryPending();
    if (pending_.empty() && writeFailureReported_) {
        writeFailureReported_ = false;
        Log::info("Settings: writing to " + path_.string() + " works again; every value is saved.");
    }
}

bool SettingsStore::writeRow(std::string_view key, int value) {
    sqlite3_reset(upsert_);
    // A null pointer would bind SQL NULL; an empty key is still a key.
    const char* text = key.data() != nullptr ? key.data() : "";
    sqlite3_bind_text(upsert_, 1, text, static_cast<int>(key.size()), SQLITE_STATIC);
    sqlite3_bind_int(upsert_, 2, value);
    const int rc = sqlite3_step(upsert_);
    sqlite3_reset(upsert_);
    sqlite3_clear_bindings(upsert_);
    return rc == SQLITE_DONE;
}

void SettingsStore::retryPending() {
    if (db_ == nullptr) return;
    for (auto it = pending_.begin(); it != pending_.end();) {
        const auto value = values_.find(*it);
        if (value == values_.end() || writeRow(*it, value->second)) {
            it = pending_.erase(it);
        } else {
            ++it;
        }
    }
}

std::vector<std::pair<std::string, int>> SettingsStore::all() const {
    std::vector<std::pair<std::string, int>> out(values_.begin(), values_.end());
    std::sort(out.begin(), out.end());
    return out;
}

SettingsStore& Settings::store() {
    static SettingsStore s;
    return s;
}

int Settings::getInt(std::string_view key, int fallback) {
    return store().getInt(key, fallback);
}
void Settings::setInt(std::string_view key, int value) {
    store().setInt(key, value);
}
bool Settings::open(const std::filesystem::path& dir) {
    return store().open(dir);
}
void Settings::openInMemory() {
    store().openInMemory();
}
void Settings::close() {
    store().close();
}
std::vector<std::pair<std::string, int>> Settings::all() {
    return store().all();
}
std::filesystem::path Settings::filePath() {
    return store().filePath();
}
void Settings::resetForTests() {
    store().openInMemory();
}

std::filesystem::path Settings::defaultDirectoryFrom(std::optional<std::string_view> xdgDataHome,
                                                     std::optional<std::string_view> home) {
    if (xdgDataHome && !xdgDataHome->empty()) {
        std::filesystem::path base{std::string(*xdgDataHome)};
        if (base.is_absolute()) return base / "tideshift";
    }
    if (home && !home->empty()) {
        std::filesystem::path base{std::string(*home)};
        if (base.is_absolute()) return base / ".local" / "share" / "tideshift";
    }
    return {};
}

std::filesystem::path Settings::defaultDirectory() {
    // The same rules, with the platform's app folder where XDG_DATA_HOME and HOME say nothing.
    return GameFiles::userDir(GameFiles::UserDir::Data);
}

}  // namespace ts
