#pragma once
// Stored settings: 32-bit integers by string key, kept in an SQLite file between runs.
// Reads come from memory; every write reaches the file (WAL, synchronous=FULL) before
// setInt returns, so a crash or kill right after a write loses nothing. Writes that belong to
// one event go in one transaction, so a kill never leaves half of them stored.
#include <chrono>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace ts {

// Lets the cache be searched with a string_view without building a std::string per read.
struct SettingsKeyHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view key) const noexcept { return std::hash<std::string_view>{}(key); }
};

// One settings file (or none: an in-memory store whose values last for the run only).
class SettingsStore {
public:
    static constexpr const char* kFileName = "settings.db";
    // "TIDE" in ASCII; lets a foreign SQLite file be told apart from ours.
    static constexpr int kApplicationId = 0x54494445;
    static constexpr int kSchemaVersion = 1;

    SettingsStore() = default;
    ~SettingsStore();
    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;

    // Opens or creates dir/settings.db and loads it. A damaged file is moved aside and a fresh
    // one started. Returns false when no file can be used; the store then lives in memory.
    bool open(const std::filesystem::path& dir);
    // Drops any file and every value; the store lives in memory from now on.
    void openInMemory();
    // Finishes with the file; the values stay readable in memory.
    void close();

    int getInt(std::string_view key, int fallback = 0) const;
    void setInt(std::string_view key, int value);
    // Adds to the value the file holds (not a copy read earlier), pinned to the int range, in one
    // statement; returns the new value.
    int addInt(std::string_view key, int amount);
    std::vector<std::pair<std::string, int>> all() const;

    // Writes between begin and end reach the file together when the outermost end comes, or not
    // at all (then they are kept and retried together). Pairs nest.
    void beginTransaction();
    void endTransaction();

    // Empty while the store lives in memory.
    const std::filesystem::path& filePath() const { return path_; }
    bool isPersistent() const { return db_ != nullptr; }

private:
    enum class LoadResult { Ok, Damaged, Unusable, Newer };
    LoadResult tryLoad(const std::filesystem::path& file, std::string& reason);
    bool writeRow(std::string_view key, int value);
    std::optional<int> addRow(std::string_view key, int amount);
    void reportWriteFailure(std::string_view key);
    void reportWritesWorkAgain();
    void armDeadline(std::chrono::milliseconds budget);
    static int progress(void* self);
    void retryPending();
    bool fileHasMoved() const;
    void reattach();
    void closeConnection();

    std::unordered_map<std::string, int, SettingsKeyHash, std::equal_to<>> values_;
    // Keys whose latest value has not reached the file because a write failed.
    std::unordered_set<std::string, SettingsKeyHash, std::equal_to<>> pending_;
    std::filesystem::path path_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* add_ = nullptr;
    bool writeFailureReported_ = false;
    // A statement still running past this point is given up (a hostile file can make one endless).
    std::chrono::steady_clock::time_point deadline_{};

    int transactionDepth_ = 0;
    bool transactionOpen_ = false;    // BEGIN reached the file
    bool transactionFailed_ = false;  // a write inside it did not
    std::vector<std::string> transactionKeys_;
};

// The process-wide store that scripts use. Before open() it is an in-memory store.
class Settings {
public:
    static int getInt(std::string_view key, int fallback = 0);
    static void setInt(std::string_view key, int value);
    // Read, add and write back in the store itself; returns the new value.
    static int addInt(std::string_view key, int amount);

    // While one lives, the game's writes reach the file together, in one transaction, when the
    // outermost one ends:  { Settings::Transaction together; setInt(a, 1); addInt(b, 2); }
    class Transaction {
    public:
        Transaction();
        ~Transaction();
        Transaction(const Transaction&) = delete;
        Transaction& operator=(const Transaction&) = delete;
    };

    // One game per save: the folder is locked first. When another running game holds it, this says
    // so in one line, the store stays in memory and open returns false.
    static bool open(const std::filesystem::path& dir);
    // open(dir) on a thread of its own, so the window can open meanwhile. Every other call (reads
    // and writes included) waits for it to end first: none sees the store before it is loaded, and
    // nothing written is lost. Its messages are the same as open's.
    static void beginOpen(const std::filesystem::path& dir);
    // Waits for beginOpen's thread, if one runs; what it returned (true when nothing was pending).
    static bool finishOpening();
    // The last open found the folder in use by another running game.
    static bool inUseByAnotherGame();
    static void openInMemory();
    static void close();
    // Every stored value, sorted by key.
    static std::vector<std::pair<std::string, int>> all();
    static std::filesystem::path filePath();

    // $XDG_DATA_HOME/tideshift/ when that is set and absolute, else $HOME/.local/share/tideshift/.
    static std::filesystem::path defaultDirectory();
    // The same choice from given variable values (nullopt = unset); empty when neither is usable.
    static std::filesystem::path defaultDirectoryFrom(std::optional<std::string_view> xdgDataHome,
                                                      std::optional<std::string_view> home);

    static void resetForTests();
    static SettingsStore& store();

private:
    static bool openNow(const std::filesystem::path& dir);
};

}  // namespace ts
