/*
 * Exercises the integer settings store on real SQLite files in a temporary folder, and in memory
 * where no file can be used. Values are written, the writer is closed or killed, and the folder is
 * opened again, since only a new opening shows what reached the file. Files spoilt by hand must be
 * set aside for a fresh store, with one logged error. The Settings functions share one store per
 * process, so a second game is a forked child, while separate SettingsStore objects give several
 * connections within one process.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "platform/log/Log.h"
#include "platform/settings/Settings.h"

namespace ts {
namespace {

namespace fs = std::filesystem;

// Gathers the error lines logged after seq, not the line numbered seq itself. Callers take
// Log::lastSeq() just before the step under test, so errors from earlier steps are not counted.
std::vector<std::string> errorsSince(std::uint64_t seq) {
    std::vector<std::string> out;
    for (const auto& line : Log::history()) {
        if (line.seq > seq && line.level == LogLevel::Error) out.push_back(line.text);
    }
    return out;
}

std::string readBytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeBytes(const fs::path& p, const std::string& bytes) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// Builds an SQLite file by hand, in rollback-journal mode so its whole content is in one file.
void makeDatabase(const fs::path& p, const std::string& sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(p.c_str(), &db), SQLITE_OK);
    char* err = nullptr;
    // The result is checked only after the message is copied and the connection closed, since a
    // failing ASSERT_EQ returns at once. The copy must come before sqlite3_free, which accepts
    // null.
    const int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &err);
    const std::string msg = err != nullptr ? err : "";
    sqlite3_free(err);
    sqlite3_close(db);
    ASSERT_EQ(rc, SQLITE_OK) << msg;
}

std::vector<fs::path> asideFiles(const fs::path& dir) {
    std::vector<fs::path> out;
    for (const auto& e : fs::directory_iterator(dir)) {
        const std::string name = e.path().filename().string();
        // Companion files ending in -wal or -shm are skipped, so the count is one per database set
        // aside, not one per file.
        if (name.starts_with("settings.db.damaged-") && !name.ends_with("-wal") && !name.ends_with("-shm")) {
            out.push_back(e.path());
        }
    }
    return out;
}

// Gives each test a folder of its own, without a settings.db: a test either lets open make one or
// puts its own file there first.
class SettingsFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string tmpl = (fs::temp_directory_path() / "ts-settings-XXXXXX").string();
        ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
        dir_ = tmpl;
    }
    void TearDown() override {
        // Reset comes first, so that the store is done with the folder before it is deleted. The
        // error_code form of remove_all does not throw out of the teardown.
        Settings::resetForTests();
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    fs::path file() const { return dir_ / "settings.db"; }

    fs::path dir_;
};

TEST(SettingsMemoryTest, UnwrittenKeyReadsFallbackAndWritesReadBack) {
    // Settings outlives a single test, so values left by an earlier one are cleared first. With no
    // folder open it works from memory.
    Settings::resetForTests();
    EXPECT_EQ(Settings::getInt("LevelNo"), 0);
    EXPECT_EQ(Settings::getInt("LevelNo", 7), 7);
    EXPECT_TRUE(Settings::filePath().empty());
    Settings::setInt("LevelNo", 3);
    EXPECT_EQ(Settings::getInt("LevelNo", 7), 3);
    // Writing the fallback value still counts as written.
    Settings::setInt("XP", 0);
    EXPECT_EQ(Settings::getInt("XP", 9), 0);
    Settings::resetForTests();
    EXPECT_EQ(Settings::getInt("LevelNo"), 0);
    EXPECT_TRUE(Settings::all().empty());
}

TEST_F(SettingsFileTest, ValuesAndUnusualKeysSurviveReopen) {
    // These keys would break a store that pasted them into its SQL or measured them with strlen.
    // The NUL key needs its length of 10 spelled out, or the string would end at nul.
    const std::vector<std::pair<std::string, int>> cases = {
        {"LevelNo", 3},    {"negative", -200}, {"min", INT_MIN}, {"max", INT_MAX},
        {"zero", 0},       {"it's", 1},        {"a\"b", 2},      {"x'); DROP TABLE settings; --", 3},
        {"semi;colon", 4}, {"ключ 🐠", 5},      {"", 6},          {std::string("nul\0inside", 10), 7},
    };
    ASSERT_TRUE(Settings::open(dir_));
    EXPECT_EQ(Settings::filePath(), file());
    // The first pass stores a different value, so the second must really overwrite: 3 goes in as
    // 4, then as 3. INT_MAX gets 0 instead, because adding 1 would overflow.
    for (const auto& [key, value] : cases) Settings::setInt(key, value == INT_MAX ? 0 : value + 1);
    for (const auto& [key, value] : cases) Settings::setInt(key, value);  // overwrite
    Settings::close();

    ASSERT_TRUE(Settings::open(dir_));
    auto expected = cases;
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(Settings::all(), expected);
    EXPECT_EQ(Settings::getInt(std::string("nul\0inside", 10)), 7);
    EXPECT_EQ(Settings::getInt("nul"), 0);
    EXPECT_EQ(Settings::getInt("never written", 5), 5);
}

TEST_F(SettingsFileTest, ValuesReachTheFileWithoutClose) {
    SettingsStore writer;
    ASSERT_TRUE(writer.open(dir_));
    writer.setInt("TotalCash", 400);
    // A second reader sees the value while the writer is still open.
    SettingsStore reader;
    ASSERT_TRUE(reader.open(dir_));
    EXPECT_EQ(reader.getInt("TotalCash"), 400);
}

TEST_F(SettingsFileTest, ValueSurvivesKillRightAfterWrite) {
    // The child reports over the pipe once setInt has returned, so the kill lands after the write
    // but before a close or destructor could flush it.
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(fds[0]);
        Log::setConsoleEnabled(false);
        SettingsStore store;
        if (!store.open(dir_)) _exit(2);
        store.setInt("TotalCash", 123456);
        const char done = 1;
        if (write(fds[1], &done, 1) != 1) _exit(3);
        // The child never leaves this loop, so its store is not closed and SIGKILL is its end. The
        // _exit calls above likewise skip destructors.
        for (;;) pause();
    }
    // The parent must drop its copy of the write end, or read would wait for ever if the child
    // died early. With it closed, read returns 0 and got is not 1.
    close(fds[1]);
    char byte = 0;
    const ssize_t got = read(fds[0], &byte, 1);
    close(fds[0]);
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_EQ(got, 1) << "child failed before writing";

    SettingsStore store;
    ASSERT_TRUE(store.open(dir_));
    EXPECT_EQ(store.getInt("TotalCash"), 123456);
}

// One way to spoil settings.db. The name becomes part of the test's name, so it must be unique and
// hold only letters, digits or underscores; make is a plain function pointer, so the lambdas
// capture nothing.
struct DamageCase {
    const char* name;
    void (*make)(const fs::path& file);
};

// Marks a file as the store's own, at the current version, so that in the cases beginning with it
// the contents must be what is found wrong.
const std::string kOurs = "PRAGMA application_id=" + std::to_string(SettingsStore::kApplicationId) +
                          "; PRAGMA user_version=" + std::to_string(SettingsStore::kSchemaVersion) + ";";
const std::string kOurTable = "CREATE TABLE settings(key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL);";

const DamageCase kDamageCases[] = {
    {"RandomBytes",
     [](const fs::path& f) {
         std::mt19937 rng(7);
         std::string bytes(8192, '\0');
         for (auto& b : bytes) b = static_cast<char>(rng());
         writeBytes(f, bytes);
     }},
    {"TextFile", [](const fs::path& f) { writeBytes(f, "LevelNo=3\nTotalCash=200\n"); }},
    {"ForeignDatabase",
     [](const fs::path& f) {
         makeDatabase(f, "CREATE TABLE scores(name TEXT, points REAL); INSERT INTO scores VALUES('a', 1.5);");
     }},
    {"ForeignApplicationId",
     [](const fs::path& f) { makeDatabase(f, "PRAGMA application_id=42;" + kOurTable); }},
    {"OurIdWithoutTable", [](const fs::path& f) { makeDatabase(f, kOurs + "CREATE TABLE other(x);"); }},
    {"ValueBeyond32Bits",
     [](const fs::path& f) {
         // 4294967296 is 2 to the power 32: cut to 32 bits it would read as 0, so the file must be
         // refused rather than XP lost silently.
         makeDatabase(f, kOurs + kOurTable + "INSERT INTO settings VALUES('XP', 4294967296);");
     }},
    {"ValueNotInteger",
     [](const fs::path& f) {
         makeDatabase(f, kOurs + kOurTable + "INSERT INTO settings VALUES('XP', 'lots');");
     }},
    // Our id and version, but objects of someone else's: each would run its own code on our
    // reads and writes.
    {"SettingsIsARecursiveView",
     [](const fs::path& f) {
         // The recursion has no end condition: it yields k1 with 1, k2 with 2 and so on, so a read
         // of all rows would never finish.
         makeDatabase(f, kOurs +
                             "CREATE VIEW settings(key, value) AS WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL "
                             "SELECT i + 1 FROM n) SELECT 'k' || i, i FROM n;");
     }},
    {"TriggerRewritingProgress",
     [](const fs::path& f) {
         // After an update the trigger puts LevelOpen back to 1: raising it from 3 to 4 would
         // leave 1 in the file.
         makeDatabase(f, kOurs + kOurTable +
                             "INSERT INTO settings VALUES('LevelOpen', 3);"
                             "CREATE TRIGGER keep AFTER UPDATE ON settings BEGIN "
                             "UPDATE settings SET value = 1 WHERE key = 'LevelOpen'; END;");
     }},
    {"ExtraView",
     [](const fs::path& f) {
         makeDatabase(f, kOurs + kOurTable + "CREATE VIEW v AS SELECT * FROM settings;");
     }},
    {"ExtraIndex",
     [](const fs::path& f) {
         makeDatabase(f, kOurs + kOurTable + "CREATE INDEX byValue ON settings(value);");
     }},
    {"TableWithAnotherDefinition",
     [](const fs::path& f) {
         // The columns match, but the CHECK would reject a value of 5 or more, so comparing column
         // names and types is not enough.
         makeDatabase(f, kOurs +
                             "CREATE TABLE settings(key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL "
                             "CHECK (value < 5));");
     }},
    {"TruncatedStore",
     [](const fs::path& f) {
         makeDatabase(f, kOurs + kOurTable +
                             "CREATE TABLE pad(x); WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i+1 "
                             "FROM n WHERE i < 2000) INSERT INTO pad SELECT randomblob(100) FROM n;");
         // The 2000 rows of 100 bytes span many pages. The extra 100 bytes put the cut inside a
         // page, so the header is still whole while later pages are missing.
         fs::resize_file(f, fs::file_size(f) / 2 + 100);
     }},
};

class SettingsDamageTest : public SettingsFileTest, public ::testing::WithParamInterface<DamageCase> {};

TEST_P(SettingsDamageTest, DamagedFileIsSetAsideAndStoreStartsFresh) {
    GetParam().make(file());
    // Read before open, which moves the file away; the copy set aside must match these bytes
    // exactly.
    const std::string original = readBytes(file());
    const auto seq = Log::lastSeq();

    ASSERT_TRUE(Settings::open(dir_));
    EXPECT_TRUE(Settings::all().empty());

    const auto errors = errorsSince(seq);
    // ASSERT rather than EXPECT, since errors[0] and aside[0] are read below. The message must
    // name both the damaged file and where it went.
    ASSERT_EQ(errors.size(), 1u);
    const auto aside = asideFiles(dir_);
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_NE(errors[0].find(file().string()), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find(aside[0].string()), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find("fresh"), std::string::npos) << errors[0];
    EXPECT_EQ(readBytes(aside[0]), original);

    // The fresh store persists normally.
    Settings::setInt("LevelOpen", 2);
    Settings::close();
    ASSERT_TRUE(Settings::open(dir_));
    EXPECT_EQ(Settings::getInt("LevelOpen"), 2);
    EXPECT_EQ(asideFiles(dir_).size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Files, SettingsDamageTest, ::testing::ValuesIn(kDamageCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The openings follow each other at once, so their set-aside names can fall in the same second and
// must still differ. The contents are sorted because directory_iterator gives no fixed order.
TEST_F(SettingsFileTest, SecondDamageInOneSecondDoesNotOverwriteTheFirst) {
    writeBytes(file(), "first damaged file, not a database at all");
    ASSERT_TRUE(Settings::open(dir_));
    Settings::close();
    writeBytes(file(), "second damaged file, not a database either");
    ASSERT_TRUE(Settings::open(dir_));
    std::vector<std::string> contents;
    for (const auto& p : asideFiles(dir_)) contents.push_back(readBytes(p));
    std::sort(contents.begin(), contents.end());
    EXPECT_EQ(contents, (std::vector<std::string>{"first damaged file, not a database at all",
                                                  "second damaged file, not a database either"}));
}

TEST_F(SettingsFileTest, EmptyFilesAreTakenAsFreshStores) {
    // Two kinds of empty file: zero bytes, and one made through SQLite with no table in it. The
    // remove keeps the first round's store from being found in the second.
    for (const bool sqliteMade : {false, true}) {
        fs::remove(file());
        if (sqliteMade) {
            makeDatabase(file(), "PRAGMA user_version=0;");
        } else {
            writeBytes(file(), "");
        }
        const auto seq = Log::lastSeq();
        ASSERT_TRUE(Settings::open(dir_));
        EXPECT_TRUE(errorsSince(seq).empty());
        Settings::setInt("XP", 5);
        Settings::close();
        ASSERT_TRUE(Settings::open(dir_));
        EXPECT_EQ(Settings::getInt("XP"), 5);
        Settings::close();
        EXPECT_TRUE(asideFiles(dir_).empty());
    }
}

TEST_F(SettingsFileTest, FileFromNewerVersionIsLeftUntouched) {
    // The extra column does not fit the current table, so the version has to be judged before the
    // layout. Otherwise the file would be set aside as damaged and the newer game would lose its
    // saves.
    makeDatabase(file(),
                 "PRAGMA application_id=" + std::to_string(SettingsStore::kApplicationId) +
                     "; PRAGMA user_version=99; CREATE TABLE settings(key TEXT, value INTEGER, extra);");
    const std::string original = readBytes(file());
    const auto seq = Log::lastSeq();
    EXPECT_FALSE(Settings::open(dir_));
    const auto errors = errorsSince(seq);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("newer version"), std::string::npos) << errors[0];
    // Although open returned false, values still work from memory, and neither this write nor the
    // close touches the file.
    Settings::setInt("XP", 1);
    EXPECT_EQ(Settings::getInt("XP"), 1);
    Settings::close();
    EXPECT_EQ(readBytes(file()), original);
    EXPECT_TRUE(asideFiles(dir_).empty());
}

TEST_F(SettingsFileTest, UnusableFolderFallsBackToMemory) {
    // A regular file where a folder should be: creating the folder fails even as root.
    writeBytes(dir_ / "blocker", "x");
    // The targets are a folder below a regular file, the regular file itself, and an empty path.
    // Each must fail with one error and leave a working store in memory.
    for (const fs::path& target : {dir_ / "blocker" / "sub", dir_ / "blocker", fs::path{}}) {
        const auto seq = Log::lastSeq();
        EXPECT_FALSE(Settings::open(target));
        const auto errors = errorsSince(seq);
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].find(target.string()), std::string::npos) << errors[0];
        EXPECT_NE(errors[0].find("--data-dir"), std::string::npos) << errors[0];
        EXPECT_TRUE(Settings::filePath().empty());
        Settings::setInt("LevelNo", 4);
        EXPECT_EQ(Settings::getInt("LevelNo"), 4);
    }
    EXPECT_EQ(readBytes(dir_ / "blocker"), "x");
}

TEST_F(SettingsFileTest, SettingsFileThatIsAFolderFallsBackToMemory) {
    // A folder under the file's name is not handled as damage: it stays where it is and open
    // reports failure.
    fs::create_directory(file());
    const auto seq = Log::lastSeq();
    EXPECT_FALSE(Settings::open(dir_));
    const auto errors = errorsSince(seq);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find(file().string()), std::string::npos) << errors[0];
    EXPECT_TRUE(fs::is_directory(file()));
}

TEST_F(SettingsFileTest, FailedWritesAreReportedOnceAndSavedWhenWritingWorksAgain) {
    SettingsStore store;
    ASSERT_TRUE(store.open(dir_));
    store.setInt("LevelNo", 1);

    // Another connection holding the write lock makes every write fail.
    sqlite3* blocker = nullptr;
    ASSERT_EQ(sqlite3_open(file().c_str(), &blocker), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(blocker, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    const auto seq = Log::lastSeq();
    // Three failing writes log one error between them, and the reads below still give the new
    // values from memory.
    store.setInt("LevelNo", 2);
    store.setInt("TotalCash", 200);
    store.setInt("TotalCash", 200);
    EXPECT_EQ(errorsSince(seq).size(), 1u);
    EXPECT_EQ(store.getInt("LevelNo"), 2);
    EXPECT_EQ(store.getInt("TotalCash"), 200);

    sqlite3_exec(blocker, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(blocker);
    // With the lock gone, the store catches up on LevelNo and TotalCash as well as writing XP, and
    // logs no further error.
    store.setInt("XP", 9);
    store.close();
    EXPECT_EQ(errorsSince(seq).size(), 1u);

    SettingsStore reopened;
    ASSERT_TRUE(reopened.open(dir_));
    EXPECT_EQ(reopened.all(),
              (std::vector<std::pair<std::string, int>>{{"LevelNo", 2}, {"TotalCash", 200}, {"XP", 9}}));
}

TEST_F(SettingsFileTest, FileRemovedMidRunIsWrittenAgainWithEveryValue) {
    SettingsStore store;
    ASSERT_TRUE(store.open(dir_));
    store.setInt("TotalCash", 400);
    store.setInt("LevelNo", 1);
    // Deletes the file while the store has it open. TotalCash is not set again afterwards, so the
    // 400 found below shows that every value is stored anew, not just the changed one.
    fs::remove_all(dir_);
    const auto seq = Log::lastSeq();
    store.setInt("LevelNo", 2);
    store.setInt("LevelNo", 3);
    EXPECT_EQ(errorsSince(seq).size(), 1u);
    EXPECT_EQ(store.getInt("LevelNo"), 3);

    SettingsStore reader;
    ASSERT_TRUE(reader.open(dir_));
    EXPECT_EQ(reader.all(), (std::vector<std::pair<std::string, int>>{{"LevelNo", 3}, {"TotalCash", 400}}));
}

TEST_F(SettingsFileTest, FileReplacedMidRunKeepsTheRunningGamesValues) {
    SettingsStore store;
    ASSERT_TRUE(store.open(dir_));
    store.setInt("XP", 50);
    for (const char* suffix : {"", "-wal", "-shm"}) {
        // The rename throws if a file is missing, so this relies on -wal and -shm existing while
        // the store is open. They move together, because recent writes may still be only in the
        // log.
        fs::rename(dir_ / (std::string("settings.db") + suffix), dir_ / (std::string("backup.db") + suffix));
    }
    {
        SettingsStore other;
        ASSERT_TRUE(other.open(dir_));
        other.setInt("XP", 1);
        other.setInt("Mode", 0);
    }
    // The close writes the running game's values to the file now at that path: its XP of 50
    // replaces the 1, while Mode, which it never set, stays.
    store.close();

    SettingsStore reader;
    ASSERT_TRUE(reader.open(dir_));
    EXPECT_EQ(reader.all(), (std::vector<std::pair<std::string, int>>{{"Mode", 0}, {"XP", 50}}));
}

// A child that opens the store, writes, tells the parent it has and waits to be killed.
void killAfter(const fs::path& dir, void (*write)(SettingsStore&)) {
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(fds[0]);
        Log::setConsoleEnabled(false);
        SettingsStore store;
        if (!store.open(dir)) _exit(2);
        write(store);
        const char done = 1;
        // The parameter named write hides the system call, hence the :: here.
        if (::write(fds[1], &done, 1) != 1) _exit(3);
        for (;;) pause();
    }
    close(fds[1]);
    char byte = 0;
    const ssize_t got = read(fds[0], &byte, 1);
    close(fds[0]);
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_EQ(got, 1) << "child failed before writing";
}

TEST_F(SettingsFileTest, AKillInsideATransactionStoresNoneOfItsWrites) {
    killAfter(dir_, [](SettingsStore& s) {
        s.setInt("XP", 7);
        s.beginTransaction();
        s.addInt("TotalCash", 200);
        s.addInt("LevelCash", 200);
    });
    SettingsStore after;
    ASSERT_TRUE(after.open(dir_));
    EXPECT_EQ(after.all(), (std::vector<std::pair<std::string, int>>{{"XP", 7}}));
    after.close();

    // TotalCash must come to 200 below, not 400, because the first child's addition was dropped
    // with its unfinished transaction. This child ends the outer transaction before it reports, so
    // its writes count.
    killAfter(dir_, [](SettingsStore& s) {
        s.beginTransaction();
        s.beginTransaction();  // nested: only the outermost end writes
        s.addInt("TotalCash", 200);
        s.endTransaction();
        s.setInt("LevelCash", 200);
        s.endTransaction();
    });
    SettingsStore done;
    ASSERT_TRUE(done.open(dir_));
    EXPECT_EQ(done.all(),
              (std::vector<std::pair<std::string, int>>{{"LevelCash", 200}, {"TotalCash", 200}, {"XP", 7}}));
}

TEST_F(SettingsFileTest, IncrementsAddToTheFileNotToACopyReadEarlier) {
    SettingsStore first, second;
    ASSERT_TRUE(first.open(dir_));
    ASSERT_TRUE(second.open(dir_));
    EXPECT_EQ(first.addInt("TotalCash", 200), 200);
    EXPECT_EQ(second.addInt("TotalCash", 200), 400);
    // The last result first had was 200, so adding to its own copy would give 400; 600 shows that
    // it starts from the file, which second has raised.
    EXPECT_EQ(first.addInt("TotalCash", 200), 600);
    EXPECT_EQ(first.getInt("TotalCash"), 600);
    // Pinned at the ends of the int range, never wrapped round.
    first.setInt("XP", INT_MAX - 1);
    // INT_MAX - 1 plus 5 would overflow, so the result stops at INT_MAX. The unwritten Low counts
    // as 0, reaches INT_MIN in one step and stays there.
    EXPECT_EQ(second.addInt("XP", 5), INT_MAX);
    EXPECT_EQ(second.addInt("Low", INT_MIN), INT_MIN);
    EXPECT_EQ(second.addInt("Low", -1), INT_MIN);
    first.close();
    second.close();
    SettingsStore reader;
    ASSERT_TRUE(reader.open(dir_));
    EXPECT_EQ(reader.all(), (std::vector<std::pair<std::string, int>>{
                                {"Low", INT_MIN}, {"TotalCash", 600}, {"XP", INT_MAX}}));

    SettingsStore memory;
    memory.openInMemory();
    EXPECT_EQ(memory.addInt("XP", INT_MAX), INT_MAX);
    EXPECT_EQ(memory.addInt("XP", 1), INT_MAX);
}

TEST_F(SettingsFileTest, ATransactionThatCannotBeWrittenIsKeptAndWrittenWholeLater) {
    SettingsStore store;
    ASSERT_TRUE(store.open(dir_));
    sqlite3* blocker = nullptr;
    ASSERT_EQ(sqlite3_open(file().c_str(), &blocker), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(blocker, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    const auto seq = Log::lastSeq();
    store.beginTransaction();
    EXPECT_EQ(store.addInt("TotalCash", 200), 200);
    store.setInt("LevelCash", 200);
    store.endTransaction();
    EXPECT_EQ(errorsSince(seq).size(), 1u);
    EXPECT_EQ(store.getInt("LevelCash"), 200);
    sqlite3_exec(blocker, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(blocker);

    // The next write that works takes the kept pair with it.
    EXPECT_EQ(store.addInt("TotalCash", 200), 400);
    // The 400 is the 200 kept from the locked transaction plus the 200 just added; LevelCash
    // arrives with it.
    SettingsStore reader;
    ASSERT_TRUE(reader.open(dir_));
    EXPECT_EQ(reader.all(),
              (std::vector<std::pair<std::string, int>>{{"LevelCash", 200}, {"TotalCash", 400}}));
    EXPECT_EQ(errorsSince(seq).size(), 1u);
}

TEST_F(SettingsFileTest, OneGameHoldsTheFolderUntilItCloses) {
    Log::setConsoleEnabled(false);
    ASSERT_TRUE(Settings::open(dir_));
    Settings::setInt("XP", 5);
    EXPECT_FALSE(Settings::inUseByAnotherGame());

    // Another process asks for the same folder.
    auto otherGame = [&] {
        const pid_t child = fork();
        if (child == 0) {
            // Taken in the child, which has its own copy of the log history. The outcome comes
            // back as an exit code: 0 for a correct refusal, 1 to 4 for the first check that
            // failed.
            const auto seq = Log::lastSeq();
            const bool opened = Settings::open(dir_);
            const bool oneLine = errorsSince(seq).size() == 1;
            _exit(opened                            ? 1
                  : !Settings::inUseByAnotherGame() ? 2
                  : !oneLine                        ? 3
                  : Settings::getInt("XP") != 0     ? 4
                                                    : 0);
        }
        int status = 0;
        waitpid(child, &status, 0);
        // A child ended by a signal gives -1, which cannot be mistaken for an exit code.
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    };
    EXPECT_EQ(otherGame(), 0);
    Settings::close();
    const pid_t child = fork();
    if (child == 0) _exit(Settings::open(dir_) && Settings::getInt("XP") == 5 ? 0 : 1);
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the folder stays locked after close";
    Log::setConsoleEnabled(true);
}

// The window's game opens its saves on a thread of its own while the window opens.
TEST_F(SettingsFileTest, SavesOpenedInTheBackgroundReadAndKeepEverythingAsAnOpenDoes) {
    {
        ASSERT_TRUE(Settings::open(dir_));
        Settings::setInt("LevelOpen", 3);
        Settings::setInt("Coins", 10);
        Settings::close();
    }
    Settings::beginOpen(dir_);
    // Straight away, before the opening can be known to have ended: reads see the file, writes
    // and increments reach it.
    EXPECT_EQ(Settings::getInt("LevelOpen"), 3);
    Settings::setInt("XP", 7);
    // The increment adds to the 10 in the file and gives 15; run against a store still empty, it
    // would give 5.
    EXPECT_EQ(Settings::addInt("Coins", 5), 15);
    Settings::close();
    ASSERT_TRUE(Settings::open(dir_));
    EXPECT_EQ(Settings::all(),
              (std::vector<std::pair<std::string, int>>{{"Coins", 15}, {"LevelOpen", 3}, {"XP", 7}}));
    Settings::close();

    // A damaged file still gets its one message, and the fresh store that follows keeps writes.
    writeBytes(file(), "not a database at all");
    const auto seq = Log::lastSeq();
    Log::setConsoleEnabled(false);
    Settings::beginOpen(dir_);
    // Written before the opening is known to have ended, so the value must carry over into the
    // fresh store that replaces the damaged file. finishOpening then returns true, as a fresh
    // store counts as opened.
    Settings::setInt("XP", 1);
    EXPECT_TRUE(Settings::finishOpening());
    Log::setConsoleEnabled(true);
    const auto errors = errorsSince(seq);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find(file().string()), std::string::npos) << errors[0];
    EXPECT_EQ(asideFiles(dir_).size(), 1u);
    Settings::close();
    ASSERT_TRUE(Settings::open(dir_));
    EXPECT_EQ(Settings::all(), (std::vector<std::pair<std::string, int>>{{"XP", 1}}));
}

TEST_F(SettingsFileTest, ASecondGameOpeningInTheBackgroundFindsTheFolderInUse) {
    ASSERT_TRUE(Settings::open(dir_));
    Settings::setInt("XP", 5);
    Log::setConsoleEnabled(false);
    const pid_t child = fork();
    if (child == 0) {
        const auto seq = Log::lastSeq();
        Settings::beginOpen(dir_);
        // Asked directly after beginOpen, so the answer must be right even if the opening is still
        // under way. Exit code 1 means not reported in use, 2 not exactly one error, 3 a value
        // where none should be visible.
        const bool inUse = Settings::inUseByAnotherGame();
        _exit(!inUse ? 1 : errorsSince(seq).size() != 1 ? 2 : Settings::getInt("XP") != 0 ? 3 : 0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    Log::setConsoleEnabled(true);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

// nullopt stands for an unset variable, an empty string for one set to nothing; an empty expected
// path means that no folder could be chosen.
struct DirCase {
    const char* name;
    std::optional<std::string_view> xdg;
    std::optional<std::string_view> home;
    const char* expected;
};

TEST(SettingsDirectoryTest, ChoosesFolderFromEnvironment) {
    // An absolute XDG folder wins. When it is unset, empty or relative, .local/share under HOME is
    // taken, and HOME must be absolute too: a HOME of home gives an empty path.
    const DirCase cases[] = {
        {"xdg set", "/data", "/home/u", "/data/tideshift"},
        {"xdg empty", "", "/home/u", "/home/u/.local/share/tideshift"},
        {"xdg relative", "data", "/home/u", "/home/u/.local/share/tideshift"},
        {"xdg unset", std::nullopt, "/home/u", "/home/u/.local/share/tideshift"},
        {"nothing usable", "rel", std::nullopt, ""},
        {"home relative", std::nullopt, "home", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Settings::defaultDirectoryFrom(c.xdg, c.home), fs::path(c.expected)) << c.name;
    }
}

TEST(SettingsDirectoryTest, ReadsTheRealEnvironment) {
    const char* oldXdg = std::getenv("XDG_DATA_HOME");
    // Copied into a string, because the pointer from getenv may not hold the old value after
    // setenv. Unset is kept apart from empty, so that the variable can be unset again.
    const std::optional<std::string> saved = oldXdg ? std::optional<std::string>(oldXdg) : std::nullopt;
    setenv("XDG_DATA_HOME", "/srv/games", 1);
    EXPECT_EQ(Settings::defaultDirectory(), fs::path("/srv/games/tideshift"));
    if (saved) {
        setenv("XDG_DATA_HOME", saved->c_str(), 1);
    } else {
        unsetenv("XDG_DATA_HOME");
    }
}

}  // namespace
}  // namespace ts
