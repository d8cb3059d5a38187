/*
 * Keeps integer settings in a map in memory and copies each change to a one-table SQLite file, so
 * lookups never touch the disk and the game can go on when writing fails. A file is checked in
 * full before its connection is adopted; a damaged one is moved aside and replaced, a newer one is
 * left alone. Keys whose write failed wait in pending_ and are tried again after a later write
 * succeeds, or at close. The static Settings functions share one store, wait for any opening still
 * running on its own thread, and hold a lock file for the folder.
 */
#include "platform/settings/Settings.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <future>
#include <limits>
#include <system_error>

#include "platform/files/GameFiles.h"
#include "platform/log/Log.h"

namespace ts {
namespace {

// Long enough for another instance's commit, short enough not to stall a frame for long.
constexpr int kBusyTimeoutMs = 250;
// Our files are a few kilobytes and load in milliseconds; one that takes seconds is not ours.
constexpr std::chrono::milliseconds kLoadBudget{3000};
// Bounds the statements of a write. It is measured from the latest armDeadline call, so each new
// write or transaction must arm it again.
constexpr std::chrono::milliseconds kWriteBudget{2000};
// SQLite calls the progress handler about once per this many virtual machine instructions. Fewer
// would notice a passed deadline sooner but read the clock more often.
constexpr int kProgressSteps = 1000;

// The one table a settings file holds, as SQLite keeps its definition.
constexpr const char* kTableSql =
    "CREATE TABLE settings(key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL)";
// SQLite itself makes this index to back the text primary key, so it is listed in the schema
// beside the table although no statement here creates it.
constexpr const char* kTableIndex = "sqlite_autoindex_settings_1";
constexpr const char* kLockFileName = "settings.lock";

// Owns one statement for the length of a scope.
class Statement {
public:
    // The length of -1 makes SQLite read up to the terminating zero. A failed prepare leaves stmt_
    // null, which sqlite3_finalize accepts.
    Statement(sqlite3* db, const char* sql) { rc_ = sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr); }
    ~Statement() { sqlite3_finalize(stmt_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    // Preparing empty text succeeds without giving a statement, so the code alone is not enough.
    bool ok() const { return rc_ == SQLITE_OK && stmt_ != nullptr; }
    int prepareCode() const { return rc_; }
    int step() { return sqlite3_step(stmt_); }
    sqlite3_stmt* get() const { return stmt_; }

private:
    sqlite3_stmt* stmt_ = nullptr;
    int rc_ = SQLITE_ERROR;
};

bool isDamageCode(int rc) {
    // Extended codes carry the primary code in their low byte: SQLITE_CORRUPT_INDEX is 779, and
    // 779 & 0xff is 11, SQLITE_CORRUPT.
    const int primary = rc & 0xff;
    // An interrupted load is a file whose statements never end (a recursive view, say).
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT || primary == SQLITE_INTERRUPT;
}

std::string describe(sqlite3* db, int rc) {
    // The connection's own message is more exact but describes only its latest error. For a code
    // it did not raise, such as the SQLITE_CORRUPT chosen when a check gives no row, the general
    // text is used.
    if (db != nullptr && sqlite3_errcode(db) == rc) return sqlite3_errmsg(db);
    return sqlite3_errstr(rc);
}

// Runs a statement that yields one integer; returns the error code on failure.
int queryInt(sqlite3* db, const char* sql, std::int64_t& out) {
    Statement stmt(db, sql);
    // A statement that prepares to nothing, or below yields no row, has no error code of its own;
    // SQLITE_ERROR stands in so that the caller never takes it for success. The out value is
    // written only when a row was read.
    if (!stmt.ok()) return stmt.prepareCode() == SQLITE_OK ? SQLITE_ERROR : stmt.prepareCode();
    const int rc = stmt.step();
    if (rc != SQLITE_ROW) return rc == SQLITE_DONE ? SQLITE_ERROR : rc;
    out = sqlite3_column_int64(stmt.get(), 0);
    return SQLITE_OK;
}

int exec(sqlite3* db, const char* sql) {
    return sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
}

// The form has no colons or spaces, so it can go into a file name as it is, and names made with it
// sort by time.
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
    // A name also counts as taken when only its "-wal" file exists, since the log moved along
    // below would replace that one. Within the same second the next tries end in "-2", then "-3".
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

int saturate(std::int64_t v) {
    // Clamped while still 64 bits wide, because narrowing first would lose the high bits:
    // 2147483648 becomes 2147483647, not a negative number.
    return static_cast<int>(
        std::clamp<std::int64_t>(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

std::string quoteKey(std::string_view key) {
    return "\"" + std::string(key) + "\"";
}

}  // namespace

SettingsStore::~SettingsStore() {
    closeConnection();
}

// Lets go of the connection and all that belongs to it but keeps values_, so callers that want an
// empty store clear that themselves. The statements are finalized first, since a connection with
// live statements would linger after sqlite3_close_v2. Keys still in pending_ are forgotten here,
// which is why close() retries them beforehand.
void SettingsStore::closeConnection() {
    if (upsert_ != nullptr) sqlite3_finalize(upsert_);
    upsert_ = nullptr;
    if (add_ != nullptr) sqlite3_finalize(add_);
    add_ = nullptr;
    transactionOpen_ = false;
    if (db_ != nullptr) sqlite3_close_v2(db_);
    db_ = nullptr;
    path_.clear();
    pending_.clear();
    writeFailureReported_ = false;
}

// Works on a local connection and hands it to the store only at the very end, so every early
// return must go through fail, which closes it. The checks run from the file's header numbers to
// its structure, its schema and then each row, and nothing is written to the file's tables before
// they have passed.
SettingsStore::LoadResult SettingsStore::tryLoad(const std::filesystem::path& file, std::string& reason) {
    closeConnection();
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) {
        reason = describe(db, rc);
        // SQLite usually gives a handle even when opening fails, as the carrier of the error
        // message, and it has to be closed all the same.
        sqlite3_close_v2(db);
        return isDamageCode(rc) ? LoadResult::Damaged : LoadResult::Unusable;
    }
    auto fail = [&](LoadResult result, std::string why) {
        reason = std::move(why);
        sqlite3_close_v2(db);
        return result;
    };
    // The message is fetched as an argument, before fail closes the connection that owns it.
    auto failCode = [&](int code) {
        return fail(isDamageCode(code) ? LoadResult::Damaged : LoadResult::Unusable, describe(db, code));
    };
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, kBusyTimeoutMs);
    // Until the file is known to be ours, closing must not fold a log into it.
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    // Nothing a file defines (functions in views or triggers, a writable schema) runs with our rights.
    sqlite3_db_config(db, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
    sqlite3_db_config(db, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
    if ((rc = exec(db, "PRAGMA trusted_schema=OFF")) != SQLITE_OK) return failCode(rc);
    // The handler stays installed after loading, so later writes are cut off by the same deadline_
    // and have to arm it themselves. When it returns nonzero, the running statement ends with
    // SQLITE_INTERRUPT.
    sqlite3_progress_handler(db, kProgressSteps, &SettingsStore::progress, this);
    armDeadline(kLoadBudget);

    std::int64_t appId = 0;
    std::int64_t version = 0;
    std::int64_t tables = 0;
    if ((rc = queryInt(db, "PRAGMA application_id", appId)) != SQLITE_OK) return failCode(rc);
    if ((rc = queryInt(db, "PRAGMA user_version", version)) != SQLITE_OK) return failCode(rc);
    {
        Statement check(db, "PRAGMA quick_check");
        if (!check.ok()) return failCode(check.prepareCode());
        rc = check.step();
        // The check yields a single "ok" row, or one row for each problem found. Only the first is
        // read, which is enough to name a reason, and no row at all is treated as corruption.
        if (rc != SQLITE_ROW) return failCode(rc == SQLITE_DONE ? SQLITE_CORRUPT : rc);
        const auto* first = reinterpret_cast<const char*>(sqlite3_column_text(check.get(), 0));
        const std::string verdict = first != nullptr ? first : "";
        if (verdict != "ok") return fail(LoadResult::Damaged, "integrity check failed: " + verdict);
    }
    if ((rc = queryInt(db, "SELECT count(*) FROM sqlite_master", tables)) != SQLITE_OK) return failCode(rc);

    // A file just created by the open above has zero for all three. If it has a table but no
    // application id, it is not fresh and fails the next check as a foreign file.
    const bool fresh = appId == 0 && version == 0 && tables == 0;
    decltype(values_) loaded;
    if (!fresh) {
        if (appId != kApplicationId) return fail(LoadResult::Damaged, "not a Tideshift settings file");
        // Decided before the schema is compared: a newer version may have tables unknown here, and
        // would otherwise be called damaged and moved aside instead of being left in place.
        if (version > kSchemaVersion) {
            return fail(LoadResult::Newer, "schema version " + std::to_string(version));
        }
        if (version < kSchemaVersion) {
            return fail(LoadResult::Damaged, "unknown schema version " + std::to_string(version));
        }
        // Only our own plain table: a view, trigger or other object in the file is someone else's
        // code that would run on our reads and writes.
        Statement schema(db, "SELECT type, name, tbl_name, sql FROM sqlite_schema ORDER BY type, name");
        if (!schema.ok()) return failCode(schema.prepareCode());
        int objects = 0;
        bool ours = true;
        std::string stranger;
        while ((rc = schema.step()) == SQLITE_ROW) {
            auto column = [&](int i) {
                const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(schema.get(), i));
                return std::string(t != nullptr ? t : "");
            };
            const std::string type = column(0), name = column(1), table = column(2), sql = column(3);
            const bool isTable = type == "table" && name == "settings" && sql == kTableSql;
            // An index made by SQLite has no SQL text, so a null there tells it from one that
            // somebody created by hand.
            const bool isIndex = type == "index" && name == kTableIndex && table == "settings" &&
                                 sqlite3_column_type(schema.get(), 3) == SQLITE_NULL;
            ++objects;
            // Only the first stranger is kept for the message. The loop still runs to its end, so
            // that rc afterwards tells a complete listing from a read error.
            if (!isTable && !isIndex && ours) {
                ours = false;
                stranger = type + " \"" + name + "\"";
            }
        }
        if (rc != SQLITE_DONE) return failCode(rc);
        if (!ours) return fail(LoadResult::Damaged, "it holds a " + stranger + " that Tideshift never makes");
        // With strangers ruled out, two objects can only be the table and its index; one or none
        // means that part of the pair is missing.
        if (objects != 2) return fail(LoadResult::Damaged, "the settings table is missing or malformed");
        Statement rows(db, "SELECT key, value, typeof(key), typeof(value) FROM settings");
        if (!rows.ok()) {
            // A plain SQLITE_ERROR here means that the query does not fit the table, which is the
            // file's fault. failCode alone would report it as Unusable and the file would not be
            // replaced.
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
            // The byte count is used instead of the terminating zero, so a key that contains a
            // zero byte keeps its full length.
            std::string key(keyText != nullptr ? keyText : "",
                            static_cast<std::size_t>(sqlite3_column_bytes(s, 0)));
            if (keyType != "text") return fail(LoadResult::Damaged, "a key that is not text");
            const std::int64_t value = sqlite3_column_int64(s, 1);
            // An INTEGER column in SQLite is a preference, not a guarantee: a row may hold text or
            // a real, which typeof reveals. Integers are 64 bits wide there, so 2147483648 passes
            // the type test and is caught by the range test.
            if (valueType != "integer" || value < std::numeric_limits<int>::min() ||
                value > std::numeric_limits<int>::max()) {
                return fail(LoadResult::Damaged,
                            "the value of " + quoteKey(key) + " is not a 32-bit integer");
            }
            loaded[std::move(key)] = static_cast<int>(value);
        }
        if (rc != SQLITE_DONE) return failCode(rc);
    }

    // Opening for reading and writing falls back to reading when the file is write-protected, and
    // reports success, so it has to be asked for separately.
    const bool readOnly = sqlite3_db_readonly(db, "main") == 1;
    if (!readOnly) {
        // WAL with a full sync per commit: a write is on disk once setInt returns.
        exec(db, "PRAGMA journal_mode=WAL");
        if ((rc = exec(db, "PRAGMA synchronous=FULL")) != SQLITE_OK) return failCode(rc);
        if (fresh) {
            // One transaction makes the table, id and version appear together. Were it cut in
            // half, the next load would find a file that is neither fresh nor complete and move it
            // aside as damaged.
            const std::string schema = "BEGIN IMMEDIATE;" + std::string(kTableSql) +
                                       ";"
                                       "PRAGMA application_id=" +
                                       std::to_string(kApplicationId) +
                                       ";"
                                       "PRAGMA user_version=" +
                                       std::to_string(kSchemaVersion) + ";COMMIT;";
            if ((rc = exec(db, schema.c_str())) != SQLITE_OK) return failCode(rc);
        }
    }
    // Set before the read-only case returns: such a file counts as Unusable for writing, yet its
    // settings still apply to this run.
    values_ = std::move(loaded);
    if (readOnly) return fail(LoadResult::Unusable, "the file is read-only");

    sqlite3_stmt* upsert = nullptr;
    // The persistent flag tells SQLite that the statement will be kept and reused; both statements
    // live as long as the connection.
    rc = sqlite3_prepare_v3(db,
                            "INSERT INTO settings(key, value) VALUES(?1, ?2) "
                            "ON CONFLICT(key) DO UPDATE SET value = excluded.value",
                            -1, SQLITE_PREPARE_PERSISTENT, &upsert, nullptr);
    if (rc != SQLITE_OK) {
        values_.clear();
        return failCode(rc);
    }
    sqlite3_stmt* add = nullptr;
    // Adds inside the database and returns the stored result in the same step. The sum is worked
    // out in 64 bits and then limited: 2147483640 plus 10 is stored as 2147483647. A key with no
    // row yet starts at the amount itself.
    rc = sqlite3_prepare_v3(db,
                            "INSERT INTO settings(key, value) VALUES(?1, ?2) "
                            "ON CONFLICT(key) DO UPDATE SET value = "
                            "max(-2147483648, min(2147483647, value + excluded.value)) RETURNING value",
                            -1, SQLITE_PREPARE_PERSISTENT, &add, nullptr);
    if (rc != SQLITE_OK) {
        sqlite3_finalize(upsert);
        values_.clear();
        return failCode(rc);
    }
    // The file has proved to be ours, so closing may fold the log into it again. From here on
    // closeConnection owns the connection and both statements.
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    db_ = db;
    upsert_ = upsert;
    add_ = add;
    path_ = file;
    return LoadResult::Ok;
}

// Returning false leaves db_ null, and from then on changes reach only values_. Each such path
// logs one message with its reason and a way out.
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
        // With the name free again, this try creates a new file. Should it too come back Damaged,
        // nothing more is moved; the last message below reports it.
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
    // SQLite's wording for a lock held elsewhere is "database is locked", so the hint is chosen
    // from the text of the reason.
    if ((reason.find("locked") != std::string::npos || reason.find("busy") != std::string::npos)) {
        reason += ", is Tideshift already running?";
    }
    Log::error("Settings: cannot write " + file.string() + " (" + reason + ")" + keepNote +
               " Make the folder writable or choose another folder with --data-dir.");
    return false;
}

// Without a connection, the setters return right after changing values_, so no separate mode flag
// is needed.
void SettingsStore::openInMemory() {
    closeConnection();
    values_.clear();
}

void SettingsStore::close() {
    // The order matters: a missing file is replaced first, then waiting keys get a last try, and
    // only then does closeConnection drop them.
    if (db_ != nullptr && fileHasMoved()) reattach();
    if (!pending_.empty()) retryPending();
    closeConnection();
}

// Needs an open connection. SQLite compares the file it holds open with the one now at that path;
// if it cannot tell, the file counts as not moved.
bool SettingsStore::fileHasMoved() const {
    int moved = 0;
    return sqlite3_file_control(db_, "main", SQLITE_FCNTL_HAS_MOVED, &moved) == SQLITE_OK && moved != 0;
}

void SettingsStore::reattach() {
    // Writes would go on into an unlinked file and vanish at exit, so start a new file there.
    const std::filesystem::path file = path_;
    Log::error("Settings: " + file.string() +
               " was removed or moved while the game ran; saving the current values to a new file there.");
    // Taken out first because open() clears values_ and may fill it from another file.
    auto current = std::move(values_);
    const bool ok = open(file.parent_path());
    // The running game's values win over whatever file is now in that place.
    for (const auto& [key, value] : current) values_[key] = value;
    // The values are back in memory by now, so a failed open costs only the saving of them, and
    // the game sees no change.
    if (!ok) return;
    exec(db_, "BEGIN IMMEDIATE");
    for (const auto& [key, value] : current) {
        if (!writeRow(key, value)) pending_.insert(key);
    }
    // After a failed COMMIT no row can be counted on, so every key is queued, even those whose
    // write succeeded. Writing the same value again does no harm.
    if (exec(db_, "COMMIT") != SQLITE_OK) {
        exec(db_, "ROLLBACK");
        for (const auto& entry : current) pending_.insert(entry.first);
    }
}

int SettingsStore::getInt(std::string_view key, int fallback) const {
    const auto it = values_.find(key);
    return it != values_.end() ? it->second : fallback;
}

// Changes memory first, so getInt gives the new value even if the file cannot take it. After that
// the key is either recorded for the open transaction or written at once, and a failure only
// queues it.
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
    if (transactionDepth_ > 0) {
        // Recorded even when the transaction has already failed and no row is written, since
        // endTransaction queues exactly these keys for a later try.
        transactionKeys_.emplace_back(key);
        if (transactionOpen_ && !transactionFailed_ && !writeRow(key, value)) transactionFailed_ = true;
        return;
    }
    if (fileHasMoved()) {
        // This writes every current value, the new one included, so there is nothing left to write
        // here.
        reattach();
        return;
    }
    if (!writeRow(key, value)) {
        if (!pending_.contains(key)) pending_.emplace(key);
        reportWriteFailure(key);
        return;
    }
    // The row now holds the latest value, which settles any earlier failed write of this key. A
    // write that works is also the sign to try the other waiting keys.
    if (auto p = pending_.find(key); p != pending_.end()) pending_.erase(p);
    if (!pending_.empty()) retryPending();
    reportWritesWorkAgain();
}

// Lets the database do the addition where it can, so the sum starts from what the file holds
// rather than from the copy in memory. Failing that, it adds to the cached value and goes through
// setInt.
int SettingsStore::addInt(std::string_view key, int amount) {
    // Widened before adding, because 2147483647 + 1 would overflow an int; saturate then brings it
    // back to 2147483647.
    auto cached = [&] { return saturate(static_cast<std::int64_t>(getInt(key)) + amount); };
    if (db_ == nullptr) {
        const int sum = cached();
        values_[std::string(key)] = sum;
        return sum;
    }
    // Joins the caller's transaction if there is one, otherwise opens one just for this sum.
    beginTransaction();
    // A key whose latest value is still waiting to be written is ahead of the file: add to that.
    std::optional<int> sum;
    if (transactionOpen_ && !transactionFailed_ && !pending_.contains(key)) sum = addRow(key, amount);
    if (sum) {
        values_[std::string(key)] = *sum;
        transactionKeys_.emplace_back(key);
    } else {
        sum = cached();
        // Still inside the transaction: the value is written with it, or, if it has failed, kept
        // in memory and queued when it ends.
        setInt(key, *sum);
    }
    endTransaction();
    return *sum;
}

// Transactions nest by counting. The first call sees depth 0 and goes on to BEGIN; a second one
// sees 1 and returns, so its writes join the outer transaction. Each call needs its own
// endTransaction.
void SettingsStore::beginTransaction() {
    if (transactionDepth_++ > 0) return;
    transactionKeys_.clear();
    transactionFailed_ = false;
    transactionOpen_ = false;
    if (db_ == nullptr) return;
    // Done before BEGIN, since reattach closes the connection and would take an open transaction
    // with it. It can also end without a connection, hence the second null check.
    if (fileHasMoved()) reattach();
    if (db_ == nullptr) return;
    armDeadline(kWriteBudget);
    // IMMEDIATE asks for the write lock now, waiting up to the busy timeout, instead of at the
    // first row. If it is refused, the transaction counts as failed from the start and its keys
    // are only collected.
    transactionOpen_ = exec(db_, "BEGIN IMMEDIATE") == SQLITE_OK;
    if (!transactionOpen_) transactionFailed_ = true;
}

void SettingsStore::endTransaction() {
    // An end without a begin is ignored, and an inner end only counts down; the outermost one
    // commits.
    if (transactionDepth_ == 0 || --transactionDepth_ > 0) return;
    if (db_ == nullptr) {
        transactionKeys_.clear();
        return;
    }
    if (transactionOpen_ && !transactionFailed_) {
        armDeadline(kWriteBudget);
        if (exec(db_, "COMMIT") != SQLITE_OK) transactionFailed_ = true;
    }
    // A COMMIT refused because the file is busy leaves the transaction open, and the next BEGIN
    // would then fail. If SQLite has already rolled back by itself, this statement merely returns
    // an error, which is ignored.
    if (transactionOpen_ && transactionFailed_) exec(db_, "ROLLBACK");
    transactionOpen_ = false;
    const auto keys = std::move(transactionKeys_);
    transactionKeys_.clear();
    // With no key changed, the outcome says nothing about any value, so neither report is due.
    if (keys.empty()) return;
    if (transactionFailed_) {
        // The rollback undoes only the file. values_ keeps the new numbers, and the queued keys
        // bring the file up to them later.
        for (const auto& key : keys) pending_.insert(key);
        reportWriteFailure(keys.front());
        return;
    }
    for (const auto& key : keys) {
        if (auto p = pending_.find(key); p != pending_.end()) pending_.erase(p);
    }
    if (!pending_.empty()) retryPending();
    reportWritesWorkAgain();
}

// Speaks once per run of failures; reportWritesWorkAgain sets the flag back, so a later run is
// reported anew.
void SettingsStore::reportWriteFailure(std::string_view key) {
    if (writeFailureReported_) return;
    writeFailureReported_ = true;
    Log::error("Settings: could not write " + quoteKey(key) + " to " + path_.string() + " (" +
               sqlite3_errmsg(db_) +
               "); the game goes on, but changes since then may be lost when it ends."
               " Free some disk space or check the file.");
}

void SettingsStore::reportWritesWorkAgain() {
    // Stays quiet while any key is still waiting, because the message promises that every value is
    // saved.
    if (!pending_.empty() || !writeFailureReported_) return;
    writeFailureReported_ = false;
    Log::info("Settings: writing to " + path_.string() + " works again; every value is saved.");
}

// Returns false on failure and leaves queueing the key and reporting to the caller, as each caller
// handles a failed row differently.
bool SettingsStore::writeRow(std::string_view key, int value) {
    // Within a transaction the deadline set at its start covers all its rows together, instead of
    // starting afresh with each.
    if (transactionDepth_ == 0) armDeadline(kWriteBudget);
    sqlite3_reset(upsert_);
    // A null pointer would bind SQL NULL; an empty key is still a key.
    const char* text = key.data() != nullptr ? key.data() : "";
    // SQLITE_STATIC means that SQLite keeps the pointer without copying the text. That holds
    // because the step happens before this method returns, and the bindings are cleared so that no
    // pointer outlives the key.
    sqlite3_bind_text(upsert_, 1, text, static_cast<int>(key.size()), SQLITE_STATIC);
    sqlite3_bind_int(upsert_, 2, value);
    const int rc = sqlite3_step(upsert_);
    sqlite3_reset(upsert_);
    sqlite3_clear_bindings(upsert_);
    return rc == SQLITE_DONE;
}

// Called within addInt's transaction, so it relies on the deadline set there. It gives a sum only
// if the row came back as an integer and the statement then ran to its end; otherwise addInt falls
// back to the cached value.
std::optional<int> SettingsStore::addRow(std::string_view key, int amount) {
    sqlite3_reset(add_);
    const char* text = key.data() != nullptr ? key.data() : "";
    sqlite3_bind_text(add_, 1, text, static_cast<int>(key.size()), SQLITE_STATIC);
    sqlite3_bind_int(add_, 2, amount);
    std::optional<int> sum;
    if (sqlite3_step(add_) == SQLITE_ROW && sqlite3_column_type(add_, 0) == SQLITE_INTEGER)
        sum = saturate(sqlite3_column_int64(add_, 0));
    // The statement is finished only once stepped to its end.
    const bool done = sum && sqlite3_step(add_) == SQLITE_DONE;
    sqlite3_reset(add_);
    sqlite3_clear_bindings(add_);
    if (!done) return std::nullopt;
    return sum;
}

void SettingsStore::armDeadline(std::chrono::milliseconds budget) {
    deadline_ = std::chrono::steady_clock::now() + budget;
}

// SQLite takes a plain function pointer, so the store comes back through the context argument
// given at registration.
int SettingsStore::progress(void* self) {
    return std::chrono::steady_clock::now() > static_cast<SettingsStore*>(self)->deadline_ ? 1 : 0;
}

void SettingsStore::retryPending() {
    // SQLite does not nest BEGIN, so inside a transaction the waiting keys are left for its end.
    if (db_ == nullptr || transactionDepth_ > 0) return;
    // Together, as they were meant to land: a win's two sums are never written apart.
    armDeadline(kWriteBudget);
    if (exec(db_, "BEGIN IMMEDIATE") != SQLITE_OK) return;
    bool ok = true;
    for (const auto& key : pending_) {
        const auto value = values_.find(key);
        if (value != values_.end() && !writeRow(key, value->second)) {
            ok = false;
            break;
        }
    }
    if (ok && exec(db_, "COMMIT") == SQLITE_OK) {
        // Forgotten only once the commit has gone through; after a rollback the whole set stays
        // queued for the next try.
        pending_.clear();
    } else {
        exec(db_, "ROLLBACK");
    }
}

std::vector<std::pair<std::string, int>> SettingsStore::all() const {
    std::vector<std::pair<std::string, int>> out(values_.begin(), values_.end());
    // Ordered by key here, so callers need not depend on the order in which the map keeps its
    // entries.
    std::sort(out.begin(), out.end());
    return out;
}

namespace {

// One game per save folder: an advisory lock on a file beside the store, held while the game
// runs. The kernel lets go of it when the process ends, however it ends.
class FolderLock {
public:
    // InUse means that another holder has the lock, and stops the opening. Unavailable means that
    // the file could not be made or locked, and lets the opening go on.
    enum class Result { Held, InUse, Unavailable };
    ~FolderLock() { release(); }

    Result acquire(const std::filesystem::path& dir) {
        // The old lock goes first because flock treats a second descriptor of the same file as a
        // separate holder, even within one process: opening the same folder twice would otherwise
        // report InUse.
        release();
        std::error_code ec;
        std::filesystem::create_directories(dir, ec);
        // O_CLOEXEC keeps the descriptor out of programs the game may start, which could otherwise
        // hold the lock after the game has ended.
        const int fd = ::open((dir / kLockFileName).c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
        // A folder where no lock file can be made cannot hold a store either; open says why.
        if (fd < 0) return Result::Unavailable;
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            // Read before close, which may overwrite errno.
            const bool inUse = errno == EWOULDBLOCK;
            ::close(fd);
            return inUse ? Result::InUse : Result::Unavailable;
        }
        fd_ = fd;
        return Result::Held;
    }
    void release() {
        // Closing the only descriptor drops the lock. The file itself stays in the folder, since
        // its presence means nothing without a lock on it.
        if (fd_ >= 0) ::close(fd_);
        fd_ = -1;
    }

private:
    int fd_ = -1;
};

FolderLock& folderLock() {
    static FolderLock lock;
    return lock;
}

bool& inUseFlag() {
    static bool inUse = false;
    return inUse;
}

// The store itself, for the opening thread (Settings::store() would wait for that thread).
SettingsStore& rawStore() {
    static SettingsStore s;
    return s;
}

// beginOpen's thread while it runs. Only the game's thread starts and ends it.
std::future<bool>& opening() {
    // Made after what the thread uses, so at exit it is waited for before they go.
    rawStore();
    folderLock();
    inUseFlag();
    static std::future<bool> f;
    return f;
}

}  // namespace

// The public functions reach the store through here, so the first one called after beginOpen waits
// until the opening thread is done with it.
SettingsStore& Settings::store() {
    finishOpening();
    return rawStore();
}

int Settings::getInt(std::string_view key, int fallback) {
    return store().getInt(key, fallback);
}
void Settings::setInt(std::string_view key, int value) {
    store().setInt(key, value);
}
int Settings::addInt(std::string_view key, int amount) {
    return store().addInt(key, amount);
}
Settings::Transaction::Transaction() {
    store().beginTransaction();
}
Settings::Transaction::~Transaction() {
    store().endTransaction();
}
bool Settings::openNow(const std::filesystem::path& dir) {
    inUseFlag() = false;
    // Closed while the old folder's lock is still held, so its last writes land under that lock;
    // acquire below gives it up.
    rawStore().close();
    // Only InUse stops here. An empty folder name skips the lock, and that case, like a lock that
    // cannot be made, is left for open() to explain.
    if (!dir.empty() && folderLock().acquire(dir) == FolderLock::Result::InUse) {
        rawStore().openInMemory();
        inUseFlag() = true;
        Log::error("Settings: another Tideshift is already running with the saves in " + dir.string() +
                   "; close it first, or choose another folder with --data-dir.");
        return false;
    }
    return rawStore().open(dir);
}
bool Settings::open(const std::filesystem::path& dir) {
    finishOpening();
    return openNow(dir);
}
void Settings::beginOpen(const std::filesystem::path& dir) {
    // One opening at a time: an earlier one is waited for, and its result dropped, before the next
    // begins.
    finishOpening();
    // The folder is captured by value because the caller's reference may be gone before the thread
    // reads it. launch::async asks for a real thread; a deferred task would run only when waited
    // for.
    opening() = std::async(std::launch::async, [dir] { return openNow(dir); });
}
bool Settings::finishOpening() {
    std::future<bool>& f = opening();
    // get() empties the future, so the result of an opening is given once, to whoever waits first.
    // After that, or if none was begun, true means only that there is nothing to wait for.
    return f.valid() ? f.get() : true;
}
bool Settings::inUseByAnotherGame() {
    finishOpening();
    return inUseFlag();
}
void Settings::openInMemory() {
    store().openInMemory();
    folderLock().release();
    inUseFlag() = false;
}
void Settings::close() {
    // The store goes first, so its last retries are written while the folder is still locked.
    store().close();
    folderLock().release();
}
std::vector<std::pair<std::string, int>> Settings::all() {
    return store().all();
}
std::filesystem::path Settings::filePath() {
    return store().filePath();
}
void Settings::resetForTests() {
    openInMemory();
}

// Relative paths are passed over, as they would depend on the working directory: with "data" and
// "/home/me" the result is "/home/me/.local/share/tideshift". If neither value serves, the path is
// empty, which open() reports as having no folder.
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
