/*
 * Exercises stored settings from single values up to the files on disk. One parameterized suite
 * applies the same value rules to the memory store and the file store, reopening the latter so
 * that reads come from the file. The other suites prepare a folder, then damage, remove, lock or
 * replace the settings file or its backup and open the store again. They check the values read,
 * the lines logged and the files left behind. A store commits and refreshes the backup when it
 * closes cleanly, so the moment a unique_ptr lets go of its store matters throughout.
 */
#include "engine/services/stored_settings.h"

#include "engine/core/current_run.h"
#include "engine/core/log.h"
#include "engine/services/data_directory.h"

#include <gtest/gtest.h>

#include "tests/support/full_disk.h"
#include "tests/support/processes.h"
#include "tests/support/temporary_folder.h"
#include <sqlite3.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <optional>
#include <random>
#include <regex>
#include <stdexcept>
#include <thread>

namespace {

namespace fs = std::filesystem;
using engine::Log;
using engine::Prefs;
using engine::StoredSettings;
using engine::StoredValue;

// A fresh folder per test, removed afterwards.
std::string readBytes(const fs::path& file) {
    // Binary mode keeps the bytes as they are, which the comparisons of damaged files depend on. A
    // file that cannot be opened reads as an empty string.
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeBytes(const fs::path& file, const std::string& bytes) {
    // The temporary stream closes at the end of the statement, so the bytes are written out before
    // the caller's next step opens the file.
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

// A stored integer read straight from a settings file, or a text saying why it could not be.
std::string storedIntIn(const fs::path& file, const std::string& key) {
    sqlite3* db = nullptr;
    std::string result = "cannot open";
    // Opening read-only does not create a missing file: it gives "cannot open" instead of leaving
    // a new database behind in the folder under test.
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* query = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT value FROM settings WHERE key = ?1", -1, &query, nullptr) == SQLITE_OK) {
            // The length -1 binds the key up to its first nul, so a key with a nul inside cannot
            // be looked up here.
            sqlite3_bind_text(query, 1, key.c_str(), -1, SQLITE_TRANSIENT);
            result = sqlite3_step(query) == SQLITE_ROW ? std::to_string(sqlite3_column_int(query, 0)) : "absent";
        } else {
            // The message belongs to the connection, so it is copied into the string before
            // sqlite3_close.
            result = sqlite3_errmsg(db);
        }
        // Finalizing a null statement does nothing, so this line also serves the case where
        // preparing failed.
        sqlite3_finalize(query);
    }
    // SQLite usually hands out a connection even when opening fails, so it is closed on both
    // paths.
    sqlite3_close(db);
    return result;
}

int errorLines(const Log& log) {
    int count = 0;
    for (const auto& line : log.lines()) count += line.level == Log::Level::Error;
    return count;
}

// ---- Behaviour shared by the in-memory and the file store ----

enum class Backing { Memory, File };

// Each test in this suite runs once per backing, so a rule checked here has to hold for both. The
// log is passed to the file store alone.
class StoredSettingsTest : public ::testing::TestWithParam<Backing> {
protected:
    std::unique_ptr<StoredSettings> make() {
        return GetParam() == Backing::Memory ? StoredSettings::inMemory() : StoredSettings::open(folder.path(), log);
    }
    // The file store is closed (which commits) and opened again, so what follows reads back what the
    // file holds; the in-memory store stays as it is.
    void reopen() {
        if (GetParam() == Backing::Memory) return;
        // The old store has to close before the new one opens. With make() assigned directly, the
        // new store would read the file while the old one still held uncommitted changes.
        store.reset();
        store = make();
    }
    // Adds a check to each test of the suite: none of its steps may have logged an error.
    void TearDown() override { EXPECT_EQ(errorLines(log), 0); }

    // The order of these members matters: make() uses the folder and the log, so both are
    // constructed before the store. Destruction runs the other way, so the store closes while its
    // folder and log still exist.
    TemporaryFolder folder;
    Log log;
    std::unique_ptr<StoredSettings> store = make();
};

INSTANTIATE_TEST_SUITE_P(Backings, StoredSettingsTest, ::testing::Values(Backing::Memory, Backing::File),
                         [](const auto& info) { return info.param == Backing::Memory ? "Memory" : "File"; });

TEST_P(StoredSettingsTest, AbsentKeysReadAsZeroTheEmptyTextOrTheDefault) {
    EXPECT_EQ(store->getInt("Coins"), 0);
    EXPECT_EQ(store->getInt("DebugTime", 7), 7);
    EXPECT_EQ(store->getString("LastRewardTime"), "");
    EXPECT_FALSE(store->hasKey("Coins"));
    // The reads above, with and without a default, must not have created any key.
    EXPECT_TRUE(store->entries().empty());
}

TEST_P(StoredSettingsTest, ValuesKeepTheirKindAndAWriteOfTheOtherKindReplacesThem) {
    store->setInt("Coins", 1040);
    store->setString("Mode", "Jungle");
    store->setInt("Lowest", INT_MIN);
    store->setString("Blank", "");
    EXPECT_EQ(store->getInt("Coins"), 1040);  // visible before any commit
    reopen();
    EXPECT_EQ(store->getInt("Coins"), 1040);
    // A value of the other kind reads like an absent key: the empty text here, and for "Mode"
    // below 0 or the default passed in.
    EXPECT_EQ(store->getString("Coins"), "");
    EXPECT_EQ(store->getString("Mode"), "Jungle");
    EXPECT_EQ(store->getInt("Mode"), 0);
    EXPECT_EQ(store->getInt("Mode", 5), 5);
    EXPECT_EQ(store->getInt("Lowest"), INT_MIN);
    // An empty text is a stored value, though getString() alone could not tell it from an absent
    // key.
    EXPECT_TRUE(store->hasKey("Blank"));

    store->setString("Coins", "many");
    store->setInt("Mode", 3);
    reopen();
    EXPECT_EQ(store->getString("Coins"), "many");
    EXPECT_EQ(store->getInt("Coins", -1), -1);
    EXPECT_EQ(store->getInt("Mode"), 3);
    EXPECT_EQ(store->getString("Mode"), "");
}

TEST_P(StoredSettingsTest, KeysAreCaseSensitiveAndAnyTextIsAKey) {
    // The keys differ by case, by a space, by quotes and SQL text, by non-ASCII letters, by being
    // empty and by a nul inside. The explicit length 10 keeps the part after the nul, which a
    // plain literal would lose.
    const std::vector<std::string> keys = {
        "Level Number", "LevelNumber", "levelnumber", " LevelNumber", "it's \"x\"; DROP TABLE settings; --",
        "Überfall ключ", "", std::string("nul\0inside", 10)};
    // Each key gets its own number, so two keys that were folded into one would show as a wrong
    // value below.
    for (std::size_t i = 0; i < keys.size(); ++i) store->setInt(keys[i], static_cast<int>(i) + 1);
    store->setString("text", std::string("quote ' and \" and nul \0 end", 27));
    reopen();
    for (std::size_t i = 0; i < keys.size(); ++i) EXPECT_EQ(store->getInt(keys[i]), static_cast<int>(i) + 1) << i;
    EXPECT_EQ(store->getString("text"), std::string("quote ' and \" and nul \0 end", 27));
    // Eight keys and "text" make nine entries; fewer would mean that some keys had been merged.
    EXPECT_EQ(store->entries().size(), keys.size() + 1);
}

TEST_P(StoredSettingsTest, ExistenceTellsAStoredZeroFromAnAbsentKey) {
    store->setInt("GunAd1", 0);
    store->setInt("GunAd2", 3);
    reopen();
    EXPECT_TRUE(store->hasKey("GunAd1"));
    EXPECT_EQ(store->getInt("GunAd1"), 0);
    EXPECT_FALSE(store->hasKey("GunAd3"));
    EXPECT_EQ(store->getInt("GunAd3"), 0);
    EXPECT_FALSE(store->hasKey("gunad1"));
    // Both keys are already in the file when they are deleted, so the reopening shows that the
    // deletion reached it.
    store->deleteAll();
    reopen();
    EXPECT_FALSE(store->hasKey("GunAd1"));
    EXPECT_FALSE(store->hasKey("GunAd2"));
}

TEST_P(StoredSettingsTest, AddIntSaturatesAtThe32BitLimits) {
    // Sums are clamped, not wrapped: INT_MAX - 1 plus 5 stays at INT_MAX. INT_MAX plus INT_MIN is
    // -1 and needs no clamping, although both operands are at a limit.
    const struct {
        std::optional<int> start;
        int delta;
        int expected;
    } cases[] = {
        {std::nullopt, 5, 5},      {10, -3, 7},        {INT_MAX - 1, 5, INT_MAX},
        {INT_MIN + 1, -5, INT_MIN}, {INT_MAX, INT_MIN, -1}, {INT_MIN, INT_MIN, INT_MIN},
    };
    for (const auto& c : cases) {
        // Each case begins without the key; one with no start value adds to the absent key, which
        // counts as 0, so 0 + 5 = 5.
        store->deleteKey("Coins");
        if (c.start) store->setInt("Coins", *c.start);
        store->addInt("Coins", c.delta);
        EXPECT_EQ(store->getInt("Coins"), c.expected) << c.start.value_or(0) << " + " << c.delta;
    }
    // A text under the key reads as 0 and is replaced by the sum.
    store->setString("Coins", "text");
    store->addInt("Coins", 2);
    reopen();
    EXPECT_EQ(store->getInt("Coins"), 2);
}

TEST_P(StoredSettingsTest, DeletesWithinAndAcrossCommits) {
    store->setInt("A", 1);
    store->setInt("B", 2);
    store->setInt("C", 3);
    store->commit();
    store->deleteKey("B");
    // Deleting an absent key is allowed and logs no error, which TearDown() checks.
    store->deleteKey("never there");
    reopen();
    EXPECT_TRUE(store->hasKey("A"));
    EXPECT_FALSE(store->hasKey("B"));
    EXPECT_EQ(store->getInt("C"), 3);

    // In one frame: delete everything then write; write then delete; delete then write again.
    store->deleteAll();
    // The last step on each key decides. D stays 4, E is gone, and A passes through a text and a
    // deletion to end as the integer 6.
    store->setInt("D", 4);
    store->setInt("E", 5);
    store->deleteKey("E");
    store->setString("A", "back");
    store->deleteKey("A");
    store->setInt("A", 6);
    reopen();
    const std::vector<std::pair<std::string, StoredValue>> expected = {{"A", 6}, {"D", 4}};
    EXPECT_EQ(store->entries(), expected);

    store->deleteAll();
    reopen();
    EXPECT_TRUE(store->entries().empty());
}

TEST_P(StoredSettingsTest, EntriesAreSortedByKey) {
    store->setInt("b", 1);
    store->setString("B", "two");
    store->setInt("a b", 3);
    store->setInt("a", 4);
    reopen();
    // Keys are ordered by their bytes: "B" (0x42) comes before "a" (0x61), and "a" before "a b"
    // because it is a prefix of it.
    const std::vector<std::pair<std::string, StoredValue>> expected = {
        {"B", "two"}, {"a", 4}, {"a b", 3}, {"b", 1}};
    EXPECT_EQ(store->entries(), expected);
}

// ---- The running app's store and the Prefs shorthand ----

TEST(Prefs, ForwardsToTheCurrentStoreAndIsAnErrorOutsideARun) {
    EXPECT_THROW(Prefs::setInt("Coins", 7), engine::NoCurrentRun);

    const auto store = StoredSettings::inMemory();
    // setCurrent() gets a plain pointer and the test keeps the ownership, so the pointer is
    // cleared below before the store goes out of scope.
    StoredSettings::setCurrent(store.get());
    EXPECT_EQ(Prefs::getInt("Coins"), 0);
    Prefs::setInt("Coins", 100);
    Prefs::addInt("Coins", 40);
    Prefs::setString("Mode", "Desert");
    // Reading the sum 100 + 40 from the store itself shows that Prefs wrote to this store.
    EXPECT_EQ(store->getInt("Coins"), 140);
    EXPECT_EQ(Prefs::getString("Mode"), "Desert");
    EXPECT_EQ(Prefs::getInt("DebugTime", 3), 3);
    Prefs::deleteKey("Mode");
    EXPECT_FALSE(Prefs::hasKey("Mode"));
    Prefs::deleteAll();
    EXPECT_FALSE(store->hasKey("Coins"));

    StoredSettings::setCurrent(nullptr);
    // With the current store cleared, reads throw as well, just as the write at the top did.
    EXPECT_THROW(Prefs::getInt("Coins"), engine::NoCurrentRun);
}

// ---- The settings file ----

TEST(StoredSettingsFile, AFolderThatCannotBeMadeLeavesAWorkingStoreInMemory) {
    TemporaryFolder folder;
    writeBytes(folder.path() / "plain file", "x");
    Log log;
    // The path leads through a plain file, so no folder can be created there.
    const auto store = StoredSettings::open(folder.path() / "plain file" / "commando", log);
    EXPECT_FALSE(store->persistent());
    ASSERT_EQ(errorLines(log), 1);
    EXPECT_NE(log.lines()[0].text.find("plain file"), std::string::npos) << log.lines()[0].text;
    store->setInt("Coins", 3);
    EXPECT_EQ(store->getInt("Coins"), 3);
}

TEST(StoredSettingsFile, AnEmptyFileIsANewStore) {
    TemporaryFolder folder;
    writeBytes(folder.path() / "settings.db", "");
    Log log;
    // The temporary store lives until the end of this statement; its destruction commits the value
    // and closes the file before the next line opens it again.
    StoredSettings::open(folder.path(), log)->setInt("Coins", 5);
    EXPECT_EQ(StoredSettings::open(folder.path(), log)->getInt("Coins"), 5);
    // An empty file with no backup beside it is taken as new and logs nothing. The "Emptied"
    // damage further down is the same file with a backup present, and there it counts as damage.
    EXPECT_TRUE(log.lines().empty());
}

TEST(StoredSettingsFile, AFailedCommitIsToldOnceAndRetriedAtTheNextCommit) {
    TemporaryFolder folder;
    Log log;
    auto store = StoredSettings::open(folder.path(), log);
    // Another connection holds the write lock, as another process could.
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open((folder.path() / "settings.db").c_str(), &other), SQLITE_OK);
    // BEGIN IMMEDIATE takes the write lock at once, without waiting for a first write, so the
    // commits below meet a held lock.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    store->setInt("Coins", 5);
    store->commit();
    store->setString("Mode", "Desert");
    store->commit();
    // Two commits have failed by now but one line was logged. The failed changes stay readable and
    // pending.
    EXPECT_EQ(errorLines(log), 1);
    EXPECT_EQ(store->getInt("Coins"), 5);

    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    // With the lock released, this one commit saves both pending changes, the number and the text.
    store->commit();
    store.reset();
    const auto reopened = StoredSettings::open(folder.path(), log);
    EXPECT_EQ(reopened->getInt("Coins"), 5);
    EXPECT_EQ(reopened->getString("Mode"), "Desert");
    EXPECT_EQ(errorLines(log), 1);
}

TEST(DataDirectory, FollowsXdgDataHomeElseHome) {
    // Copies the value, since the pointer from getenv() may no longer hold after a later setenv().
    // An unset variable gives nullopt, which stays distinct from one set to the empty text.
    const auto saved = [](const char* name) -> std::optional<std::string> {
        const char* value = std::getenv(name);
        return value ? std::optional<std::string>(value) : std::nullopt;
    };
    // Puts back either state, set or unset; the loop below also uses it to set up its cases.
    const auto restore = [](const char* name, const std::optional<std::string>& value) {
        if (value) {
            setenv(name, value->c_str(), 1);
        } else {
            unsetenv(name);
        }
    };
    const auto home = saved("HOME");
    const auto dataHome = saved("XDG_DATA_HOME");
    // An unset, empty or relative XDG_DATA_HOME falls back to the folder below HOME; only the
    // absolute path is used as given.
    const struct {
        std::optional<std::string> dataHome;
        fs::path expected;
    } cases[] = {
        {"/data/home", "/data/home/commando"},
        {std::nullopt, "/home/player/.local/share/commando"},
        {"", "/home/player/.local/share/commando"},
        {"relative/path", "/home/player/.local/share/commando"},  // not absolute: ignored
    };
    setenv("HOME", "/home/player", 1);
    for (const auto& c : cases) {
        restore("XDG_DATA_HOME", c.dataHome);
        EXPECT_EQ(engine::defaultDataDirectory(), c.expected) << c.dataHome.value_or("(unset)");
    }
    // The environment belongs to the whole process, so later tests would see the changed values if
    // they were left in place.
    restore("HOME", home);
    restore("XDG_DATA_HOME", dataHome);
}

// ---- Damaged and foreign files ----

struct Damage {
    const char* name;
    std::function<void(const fs::path&)> apply;
};

// Makes a valid database that has no settings table, so it can be told apart only by its contents.
// It returns void because ASSERT_EQ returns early from the function it stands in.
void makeForeignDatabase(const fs::path& file) {
    fs::remove(file);
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db, "CREATE TABLE scores (player TEXT, points INTEGER); INSERT INTO scores VALUES ('x', 3);",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);
}

// Changes the version number alone; the settings in the file stay readable, yet a store must not
// use them.
void setSchemaVersion(const fs::path& file, int version) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db, ("PRAGMA user_version = " + std::to_string(version)).c_str(), nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);
}

// Applied to the settings file and, in one test, to the backup as well. They range from bytes that
// are no database at all to valid databases that hold no settings or a version the store does not
// accept.
const Damage damages[] = {
    {"Truncated", [](const fs::path& file) { fs::resize_file(file, fs::file_size(file) / 2); }},
    {"ZeroFilled", [](const fs::path& file) { writeBytes(file, std::string(fs::file_size(file), '\0')); }},
    {"RandomBytes",
     [](const fs::path& file) {
         // The fixed seed gives the same bytes in each run, so a failure can be repeated.
         std::mt19937 random(1234);
         std::string bytes(fs::file_size(file), '\0');
         for (char& byte : bytes) byte = static_cast<char>(random() & 0xff);
         writeBytes(file, bytes);
     }},
    {"PageOverwritten",
     [](const fs::path& file) {
         std::string bytes = readBytes(file);
         // Needs a file of at least 4,608 bytes, which SetUp() guarantees by asking for more than
         // three pages. The first page, with the file header, stays intact, so the damage lies
         // deeper in the file.
         std::fill(bytes.begin() + 4096, bytes.begin() + 4096 + 512, '\x7f');  // inside the second page
         writeBytes(file, bytes);
     }},
    // Emptied: nothing of the settings is left, though SQLite would take it for a new database.
    {"Emptied", [](const fs::path& file) { fs::resize_file(file, 0); }},
    {"OneByteLeft", [](const fs::path& file) { fs::resize_file(file, 1); }},
    {"AnEmptyDatabase",
     [](const fs::path& file) {
         fs::remove(file);
         sqlite3* db = nullptr;
         ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
         // SQLite writes a new file only at the first change, so a table is created and dropped
         // again: the file is then a real database, not an empty file, but has no tables.
         EXPECT_EQ(sqlite3_exec(db, "CREATE TABLE t (x); DROP TABLE t;", nullptr, nullptr, nullptr), SQLITE_OK);
         sqlite3_close(db);
     }},
    {"AnotherProgramsDatabase", makeForeignDatabase},
    {"NewerSettingsVersion", [](const fs::path& file) { setSchemaVersion(file, 99); }},
};

// Writes an integer into a settings file as a run killed after its commit leaves it: in the file,
// but not in the backup, which that run never got to refresh.
void storeIntAsAKilledRun(const fs::path& file, const std::string& key, int value) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    // The key goes into the SQL text as it is, so it must not contain a quote.
    const std::string sql = "REPLACE INTO settings VALUES ('" + key + "', " + std::to_string(value) + ")";
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);  // folds its log into the file
}

// A folder after two sessions: the first ended cleanly, leaving Coins 100 in the backup; the
// second was killed after it committed Coins 250, which exists only in the live file.
class FolderWithBackup : public ::testing::Test {
protected:
    // Enough keys to fill several pages.
    void SetUp() override {
        Log setupLog;
        {
            // This store closes at the end of the block, which saves the values and makes the
            // backup with Coins 100. The next step must come after that.
            const auto store = StoredSettings::open(folder.path(), setupLog);
            store->setInt("Coins", 100);
            // 300 values of 40 characters are 12,000 bytes, and their keys add nearly 2,900 more,
            // which exceeds the 12,288 bytes of three pages asked for below.
            for (int i = 0; i < 300; ++i) store->setString("filler " + std::to_string(i), std::string(40, 'f'));
        }
        // Written past the store, so the backup keeps 100. From here on, reading 100 means the
        // value came from the backup, and 250 that it came from the settings file.
        storeIntAsAKilledRun(database(), "Coins", 250);
        ASSERT_TRUE(setupLog.lines().empty());
        ASSERT_FALSE(fs::exists(database().string() + "-wal"));  // all of it is in the file itself
        ASSERT_GT(fs::file_size(database()), 3 * 4096u);
    }

    fs::path database() const { return folder.path() / "settings.db"; }
    fs::path backup() const { return folder.path() / "settings.db.bak"; }
    // The damaged settings files kept aside (prefix "settings.db.bak.damaged-" for backups).
    std::vector<fs::path> keptAside(std::string_view prefix = "settings.db.damaged-") const {
        std::vector<fs::path> found;
        for (const auto& entry : fs::directory_iterator(folder.path())) {
            const std::string name = entry.path().filename().string();
            // A log kept beside a damaged file has "-wal" in its name and is not counted as a file
            // of its own. The default prefix does not match backups, whose names go on with ".bak"
            // after "settings.db".
            if (name.starts_with(prefix) && name.find("-wal") == std::string::npos) found.push_back(entry.path());
        }
        // A directory is listed in no particular order, so the names are sorted to give the same
        // result each time.
        std::sort(found.begin(), found.end());
        return found;
    }
    std::vector<fs::path> backupsKeptAside() const { return keptAside("settings.db.bak.damaged-"); }
    // Opens the damaged folder; expects exactly one line, an error line naming the damaged file and
    // the file it was kept as, which holds the damaged bytes unchanged.
    std::unique_ptr<StoredSettings> openDamaged(const std::string& damagedBytes, std::string& line) {
        Log log;
        // The checks from here on are EXPECTs because ASSERTs cannot be used in a function that
        // returns a value. That is why the accesses below first test the sizes themselves.
        auto store = StoredSettings::open(folder.path(), log);
        EXPECT_TRUE(store->persistent());
        EXPECT_EQ(log.lines().size(), 1u);
        EXPECT_EQ(errorLines(log), 1);
        line = log.lines().empty() ? "" : log.lines()[0].text;
        // One short line, whatever the damage: file names and a few words.
        EXPECT_EQ(line.find('\n'), std::string::npos) << line;
        // The folder's path is taken out before measuring, as its length depends on the machine.
        EXPECT_LT(std::regex_replace(line, std::regex(folder.path().string()), "").size(), 500u) << line;
        const auto aside = keptAside();
        EXPECT_EQ(aside.size(), 1u);
        if (aside.size() == 1) {
            // The space after the name matters: without it, the backup's path, which begins with
            // the same text, would satisfy the check.
            EXPECT_NE(line.find(database().string() + " "), std::string::npos) << line;
            EXPECT_NE(line.find(aside[0].string()), std::string::npos) << line;
            EXPECT_EQ(readBytes(aside[0]), damagedBytes);
        }
        return store;
    }

    TemporaryFolder folder;
};

// The fixture already derives from ::testing::Test, so the parameter comes in through
// WithParamInterface; TestWithParam would add a second Test base.
class DamagedFile : public FolderWithBackup, public ::testing::WithParamInterface<Damage> {};

INSTANTIATE_TEST_SUITE_P(Kinds, DamagedFile, ::testing::ValuesIn(damages),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_P(DamagedFile, IsKeptAsideAndTheLastGoodBackupRestored) {
    GetParam().apply(database());
    // Read after the damage and before the store opens, since opening moves the file away.
    const std::string damagedBytes = readBytes(database());
    std::string line;
    auto store = openDamaged(damagedBytes, line);
    EXPECT_NE(line.find("restored the last good backup " + backup().string()), std::string::npos) << line;
    // 100 is the backup's value; the 250 committed by the killed run was in the damaged file
    // alone.
    EXPECT_EQ(store->getInt("Coins"), 100);
    EXPECT_EQ(storedIntIn(backup(), "Coins"), "100");  // the backup is still the good one
    EXPECT_EQ(store->getString("filler 299"), std::string(40, 'f'));

    // The restored store works on as any other.
    store->setInt("Coins", 120);
    // Closes the store so that the next one reads 120 from the file.
    store.reset();
    Log log;
    EXPECT_EQ(StoredSettings::open(folder.path(), log)->getInt("Coins"), 120);
    EXPECT_TRUE(log.lines().empty());
}

// The damaged backup may still hold settings a tool can read: it is kept aside, never replaced by
// the fresh store's backup.
TEST_P(DamagedFile, BeginsAFreshStoreWhenTheBackupIsUnusableTooAndKeepsBothAside) {
    GetParam().apply(database());
    // The same damage hits both files, so neither can be used to restore the other.
    GetParam().apply(backup());
    const std::string damagedBytes = readBytes(database());
    const std::string damagedBackupBytes = readBytes(backup());
    std::string line;
    auto store = openDamaged(damagedBytes, line);
    EXPECT_NE(line.find("the backup " + backup().string() + " is unusable too"), std::string::npos) << line;
    EXPECT_NE(line.find("a fresh store was begun"), std::string::npos) << line;
    EXPECT_TRUE(store->entries().empty());
    store->setInt("Coins", 1);
    store.reset();  // writes and backs up the fresh store
    const auto aside = backupsKeptAside();
    ASSERT_EQ(aside.size(), 1u) << line;
    EXPECT_NE(line.find("moved aside to " + aside[0].string()), std::string::npos) << line;
    EXPECT_EQ(readBytes(aside[0]), damagedBackupBytes);
    // The backup's place now holds a new file made from the fresh store, while the damaged one
    // keeps its bytes under its new name.
    EXPECT_EQ(storedIntIn(backup(), "Coins"), "1");
}

TEST_F(FolderWithBackup, AMissingFileBesideADamagedBackupKeepsTheBackupAside) {
    fs::remove(database());
    std::string bytes = readBytes(backup());
    std::fill(bytes.begin() + 4096, bytes.begin() + 4096 + 512, '\x7f');  // inside the second page
    writeBytes(backup(), bytes);
    Log log;
    // The store is opened and closed at once; the checks below concern the line it logged and the
    // files it left.
    StoredSettings::open(folder.path(), log).reset();
    ASSERT_EQ(log.lines().size(), 1u);
    const std::string& line = log.lines()[0].text;
    const auto aside = backupsKeptAside();
    ASSERT_EQ(aside.size(), 1u) << line;
    EXPECT_EQ(readBytes(aside[0]), bytes);
    EXPECT_NE(line.find(database().string() + " is missing; the backup " + backup().string() +
                        " is unusable too (damaged (integrity check: "),
              std::string::npos)
        << line;
    EXPECT_NE(line.find(") and was moved aside to " + aside[0].string() + ", so a fresh store was begun"),
              std::string::npos)
        << line;
    // SQLite's report of many problems comes down to the first and a count.
    EXPECT_TRUE(std::regex_search(line, std::regex(R"(integrity check: [^,]+, and [0-9]+ more problems\))"))) << line;
}

TEST(DamagedFiles, WithoutABackupAFreshStoreBeginsAndEarlierDamagedFilesAreNeverReplaced) {
    TemporaryFolder folder;
    const fs::path database = folder.path() / "settings.db";
    writeBytes(folder.path() / "settings.db-wal", "its log");  // belongs to the damaged file, goes with it
    // The first fresh store makes a backup of itself, which the second damage restores.
    const std::string outcomes[] = {"there is no backup", "restored the last good backup"};
    // In round 0 the fresh store closes at the end of the loop body and so leaves a backup, itself
    // empty. Round 1 overwrites the file and restores that backup, which is why entries() is empty
    // both times.
    for (int round = 0; round < 2; ++round) {
        writeBytes(database, round == 0 ? "first damaged file" : "second damaged file");
        Log log;
        const auto store = StoredSettings::open(folder.path(), log);
        ASSERT_EQ(log.lines().size(), 1u);
        EXPECT_NE(log.lines()[0].text.find(outcomes[round]), std::string::npos) << log.lines()[0].text;
        EXPECT_TRUE(store->persistent());
        EXPECT_TRUE(store->entries().empty());
    }
    // With the bytes as key, a damaged file that had been overwritten by a later one would be
    // missing from the map.
    std::map<std::string, std::string> kept;  // bytes -> name
    for (const auto& entry : fs::directory_iterator(folder.path())) {
        const std::string name = entry.path().filename().string();
        if (name.rfind("settings.db.damaged-", 0) == 0) kept[readBytes(entry.path())] = name;
    }
    // Three files were kept: the two damaged ones and the log that lay beside the first.
    ASSERT_EQ(kept.size(), 3u);
    EXPECT_EQ(kept["its log"], kept["first damaged file"] + "-wal");
    EXPECT_NE(kept["second damaged file"], kept["first damaged file"]);
}

// The backup is refreshed when a run ends cleanly: a restore loses nothing that run saved.
TEST_F(FolderWithBackup, ARestoreKeepsWhatACleanlyEndedRunSaved) {
    Log log;
    // The store closes at the end of this statement, so the backup already holds 300 when the next
    // line reads it.
    StoredSettings::open(folder.path(), log)->setInt("Coins", 300);
    EXPECT_EQ(storedIntIn(backup(), "Coins"), "300");
    writeBytes(database(), "damaged");
    const auto store = StoredSettings::open(folder.path(), log);
    // The one line comes from the second opening; the first, on a sound file, logged nothing.
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_NE(log.lines()[0].text.find("restored the last good backup"), std::string::npos) << log.lines()[0].text;
    EXPECT_EQ(store->getInt("Coins"), 300);
}

// A run whose file another run has since put aside and replaced leaves the new file's backup alone.
TEST_F(FolderWithBackup, AStoreWhoseFileWasReplacedLeavesTheBackupAlone) {
    Log log;
    auto first = StoredSettings::open(folder.path(), log);
    // On POSIX systems a removed file stays usable for those who have it open, so the first store
    // keeps working on a file that no longer has a name.
    fs::remove(database());
    {
        const auto second = StoredSettings::open(folder.path(), log);  // restores the backup
        second->setInt("Coins", 7);
    }
    EXPECT_EQ(storedIntIn(backup(), "Coins"), "7");
    first->setInt("Coins", 1);  // saved into the file it opened, now nobody's
    // Closing would normally refresh the backup. If it did so here, the 1 from the removed file
    // would replace the 7 of the file now in place.
    first.reset();
    EXPECT_EQ(storedIntIn(backup(), "Coins"), "7");
    // The single line is the second store's report of the missing file.
    EXPECT_EQ(log.lines().size(), 1u);
}

TEST_F(FolderWithBackup, AMissingFileIsRestoredFromTheBackup) {
    fs::remove(database());
    Log log;
    const auto store = StoredSettings::open(folder.path(), log);
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.lines()[0].text, "Stored settings: " + database().string() +
                                       " is missing and restored the last good backup " + backup().string());
    EXPECT_EQ(store->getInt("Coins"), 100);
    // The file was missing, not damaged, so there was nothing to keep aside.
    EXPECT_TRUE(keptAside().empty());
}

// A folder or a pipe where the backup should be can hold no settings: it is moved out of the way
// and a fresh store begins, as without a backup.
TEST_F(FolderWithBackup, ABackupThatIsNotAFileIsMovedAsideAndAFreshStoreBegins) {
    const struct {
        const char* kind;
        std::function<void(const fs::path&)> make;
        fs::file_type type;
    } kinds[] = {
        {"folder", [](const fs::path& path) { fs::create_directory(path); }, fs::file_type::directory},
        {"pipe", [](const fs::path& path) { ASSERT_EQ(mkfifo(path.c_str(), 0600), 0); }, fs::file_type::fifo},
    };
    for (const auto& kind : kinds) {
        // The settings file is damaged as well, so that the store has to turn to the backup.
        writeBytes(database(), "damaged");
        fs::remove_all(backup());
        kind.make(backup());
        Log log;
        auto store = StoredSettings::open(folder.path(), log);
        EXPECT_TRUE(store->persistent()) << kind.kind;
        ASSERT_EQ(log.lines().size(), 1u) << kind.kind;
        const std::string& line = log.lines()[0].text;
        EXPECT_NE(line.find("the backup " + backup().string() + " is not a regular file (moved aside to " +
                            backup().string() + ".unusable-"),
                  std::string::npos)
            << line;
        EXPECT_NE(line.find("a fresh store was begun"), std::string::npos) << line;
        EXPECT_TRUE(store->entries().empty());
        int movedAside = 0;
        for (const auto& entry : fs::directory_iterator(folder.path())) {
            if (entry.path().filename().string().starts_with("settings.db.bak.unusable-")) {
                movedAside += 1;
                // Asks for the type of the entry itself without opening it; opening a pipe for
                // reading would block until a writer came.
                EXPECT_EQ(entry.symlink_status().type(), kind.type) << kind.kind;
                // Removed so that the next kind again finds exactly one moved entry.
                fs::remove_all(entry.path());
            }
        }
        EXPECT_EQ(movedAside, 1) << kind.kind;
        store->setInt("Coins", 5);
        store.reset();
        // From now on all is as usual, with a real backup again.
        EXPECT_EQ(StoredSettings::open(folder.path(), log)->getInt("Coins"), 5);
        EXPECT_EQ(log.lines().size(), 1u) << kind.kind;
        EXPECT_EQ(storedIntIn(backup(), "Coins"), "5") << kind.kind;
        // Removes this round's damaged settings file too, so each kind starts from the same
        // folder.
        for (const auto& aside : keptAside()) fs::remove(aside);
    }
}

// A backup that is a file but cannot be read now may still be good: nothing is changed.
// A folder or a pipe where the settings file should be is kept aside like any damaged file, and the
// backup is restored.
TEST_F(FolderWithBackup, ASettingsFileThatIsNotAFileIsKeptAsideAndTheBackupRestored) {
    const struct {
        const char* kind;
        std::function<void(const fs::path&)> make;
        fs::file_type type;
    } kinds[] = {
        {"folder", [](const fs::path& path) { fs::create_directory(path); }, fs::file_type::directory},
        {"pipe", [](const fs::path& path) { ASSERT_EQ(mkfifo(path.c_str(), 0600), 0); }, fs::file_type::fifo},
    };
    for (const auto& kind : kinds) {
        // In the second round this removes the regular file that the first round restored.
        fs::remove(database());
        kind.make(database());
        Log log;
        {
            // The inner block closes the store before the folder is examined. That also refreshes
            // the backup, still with Coins 100, for the next kind.
            const auto store = StoredSettings::open(folder.path(), log);
            EXPECT_TRUE(store->persistent()) << kind.kind;
            EXPECT_EQ(store->getInt("Coins"), 100) << kind.kind;  // as the last run began
        }
        ASSERT_EQ(log.lines().size(), 1u) << kind.kind;
        EXPECT_NE(log.lines()[0].text.find("restored the last good backup"), std::string::npos) << log.lines()[0].text;
        const std::vector<fs::path> aside = keptAside();
        ASSERT_EQ(aside.size(), 1u) << kind.kind;
        EXPECT_EQ(fs::symlink_status(aside[0]).type(), kind.type) << kind.kind;
        // A regular file has taken the place of the folder or pipe, which lives on under its new
        // name until it is removed below.
        EXPECT_EQ(fs::symlink_status(database()).type(), fs::file_type::regular) << kind.kind;
        fs::remove_all(aside[0]);
    }
}

// The store falls back to memory here. Starting afresh on the file would mean moving the damaged
// file, and perhaps the backup, on the strength of a failure that may pass.
TEST_F(FolderWithBackup, ABackupThatCannotBeReadLeavesBothFilesAsTheyAre) {
    writeBytes(database(), "damaged");
    fs::permissions(folder.path(), fs::perms::all);  // the other user may work in the folder
    fs::permissions(database(), fs::perms(0666));
    // File permissions do not bind a privileged user, so the store is opened in a process without
    // privileges; otherwise a test run as root would read the backup all the same.
    fs::permissions(backup(), fs::perms::none);
    // The function reports the first check that failed as a text, and an empty text means that all
    // of them held.
    const std::string failure = inProcessWithoutPrivileges([this] {
        Log log;
        const auto store = StoredSettings::open(folder.path(), log);
        if (store->persistent()) return std::string("the store is on the file");
        if (log.lines().size() != 1) return "lines: " + std::to_string(log.lines().size());
        if (log.lines()[0].text.find("settings.db.bak cannot be read") == std::string::npos) return log.lines()[0].text;
        return std::string();
    });
    EXPECT_EQ(failure, "");
    EXPECT_EQ(readBytes(database()), "damaged");
    EXPECT_TRUE(keptAside().empty());
}

// ---- Other processes on the same file ----

// Another process holds the write lock: for a moment while a fresh store is set up, or while the
// last commit before closing waits. Both wait for it instead of failing.
TEST(StoredSettingsFile, ABusyFileIsWaitedFor) {
    TemporaryFolder folder;
    const fs::path database = folder.path() / "settings.db";
    writeBytes(database, "");  // made, but not yet set up, by the other process
    // The lock is taken before the function returns and only its release is left to the thread, so
    // the store's next step is sure to meet it. The thread copies the connection pointer, because
    // the local variable is gone by then.
    const auto holdWriteLock = [&database](std::chrono::milliseconds duration) {
        sqlite3* other = nullptr;
        EXPECT_EQ(sqlite3_open(database.c_str(), &other), SQLITE_OK);
        EXPECT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
        return std::thread([other, duration] {
            std::this_thread::sleep_for(duration);
            sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
            sqlite3_close(other);
        });
    };
    // Longer than a frame's commit waits.
    constexpr auto holdTime = std::chrono::milliseconds(600);
    // If the lock were held for less than a frame's wait, the test would pass even if opening and
    // closing waited no longer than a frame does.
    static_assert(holdTime > engine::SqliteStore::frameWait);

    std::thread release = holdWriteLock(holdTime);
    Log log;
    auto store = StoredSettings::open(folder.path(), log);
    // The thread has to be joined before the variable is assigned again below: assigning to a
    // thread that is still joinable ends the program.
    release.join();
    EXPECT_TRUE(store->persistent());
    EXPECT_TRUE(log.lines().empty()) << log.lines()[0].text;

    store->setInt("Coins", 9);
    release = holdWriteLock(holdTime);
    // Closed by an explicit call, not by the destructor, so that the result of the last commit can
    // be checked.
    EXPECT_TRUE(store->close());
    release.join();
    EXPECT_TRUE(log.lines().empty()) << log.lines()[0].text;
    EXPECT_EQ(StoredSettings::open(folder.path(), log)->getInt("Coins"), 9);
}

// A counter is added to in one write transaction at commit, on what another process committed
// meanwhile; a set in the same frame makes the key a plain write, last writer wins.
TEST(StoredSettingsFile, AnAdditionIsMadeToWhatAnotherProcessCommitted) {
    // Expected values follow from replaying the game's steps on what the other store committed.
    // For the first case that is 777777 + 100 = 777877, not the 105 the game itself had read.
    const struct {
        const char* name;
        std::function<void(StoredSettings&)> other;  // commits first, over Coins 5
        std::function<void(StoredSettings&)> game;   // its store opened before, on Coins 5
        std::optional<StoredValue> expected;
    } cases[] = {
        {"another process's set is the base", [](StoredSettings& s) { s.setInt("Coins", 777777); },
         [](StoredSettings& s) { s.addInt("Coins", 100); }, 777877},
        {"several additions in a frame", [](StoredSettings& s) { s.setInt("Coins", 1000); },
         [](StoredSettings& s) {
             // The two additions make 1000 + 100 - 30 = 1070; the 5 the game saw when it opened
             // plays no part.
             s.addInt("Coins", 100);
             s.addInt("Coins", -30);
         },
         1070},
        {"the sum saturates", [](StoredSettings& s) { s.setInt("Coins", INT_MAX - 10); },
         [](StoredSettings& s) { s.addInt("Coins", 100); }, INT_MAX},
        {"in order, each saturating", [](StoredSettings& s) { s.setInt("Coins", INT_MAX - 10); },
         [](StoredSettings& s) {
             // The first addition stops at INT_MAX and the second takes 5 off it. Adding the net
             // 95 in one go would end at INT_MAX instead.
             s.addInt("Coins", 100);
             s.addInt("Coins", -5);
         },
         INT_MAX - 5},
        {"a price beyond the 32-bit range", [](StoredSettings& s) { s.setInt("Coins", 10); },
         [](StoredSettings& s) { s.addInt("Coins", -static_cast<long long>(INT_MIN)); }, INT_MAX},
        {"deleted by the other", [](StoredSettings& s) { s.deleteKey("Coins"); },
         [](StoredSettings& s) { s.addInt("Coins", 100); }, 100},
        {"a text counts as 0", [](StoredSettings& s) { s.setString("Coins", "many"); },
         [](StoredSettings& s) { s.addInt("Coins", 100); }, 100},
        {"set, then added to: a plain write", [](StoredSettings& s) { s.setInt("Coins", 777777); },
         [](StoredSettings& s) {
             // The set drops the other store's 777777, and the addition works on the 50: 50 + 100
             // = 150.
             s.setInt("Coins", 50);
             s.addInt("Coins", 100);
         },
         150},
        {"added to, then set: a plain write", [](StoredSettings& s) { s.setInt("Coins", 777777); },
         [](StoredSettings& s) {
             s.addInt("Coins", 5);
             // The game already reads 5 + 5 = 10, but the set must still count as a write. Skipped
             // as no change, it would leave the addition pending and give 777777 + 5 = 777782.
             s.setInt("Coins", 10);  // what the game's value already reads
         },
         10},
        {"added to, then deleted", [](StoredSettings& s) { s.setInt("Coins", 777777); },
         [](StoredSettings& s) {
             // The deletion also cancels the pending addition; otherwise the commit would bring
             // the key back.
             s.addInt("Coins", 5);
             s.deleteKey("Coins");
         },
         std::nullopt},
        {"everything deleted, then added to", [](StoredSettings& s) { s.setInt("Coins", 777777); },
         [](StoredSettings& s) {
             // After the deletion the addition starts from 0, so the other store's value does not
             // enter the sum.
             s.deleteAll();
             s.addInt("Coins", 100);
         },
         100},
    };
    for (const auto& c : cases) {
        TemporaryFolder folder;
        Log log;
        StoredSettings::open(folder.path(), log)->setInt("Coins", 5);
        const auto game = StoredSettings::open(folder.path(), log);
        // The order is what the cases depend on: the game's store is already open on 5, and this
        // temporary store commits as it closes at the end of the statement, before the game
        // commits.
        c.other(*StoredSettings::open(folder.path(), log));
        c.game(*game);
        game->commit();
        // find() gives a null pointer for an absent key, which is turned into an empty optional to
        // compare with the expected one.
        const StoredValue* found = game->find("Coins");
        EXPECT_EQ(found ? std::optional<StoredValue>(*found) : std::nullopt, c.expected) << c.name;
        // A newly opened store has to agree with the game's own view: one entry, or none where the
        // key was deleted.
        EXPECT_EQ(StoredSettings::open(folder.path(), log)->entries().size(), c.expected ? 1u : 0u) << c.name;
        // get_if gives a null pointer for a text, so the direct look into the file is made for
        // expected integers only.
        if (const int* sum = c.expected ? std::get_if<int>(&*c.expected) : nullptr) {
            EXPECT_EQ(storedIntIn(folder.path() / "settings.db", "Coins"), std::to_string(*sum)) << c.name;
        }
        EXPECT_EQ(errorLines(log), 0) << c.name;
    }
}

// With no space left the file still reads; a write fails and says why. Nothing is lost or moved.
TEST(StoredSettingsFile, AFullDiskStillReadsAndAWriteNamesTheCause) {
    TemporaryFolder folder;
    Log log;
    {
        const auto store = StoredSettings::open(folder.path(), log);
        store->setInt("Coins", 7);
        store->setString("Mode", "Desert");
    }
    // Taken after the block above has closed its store, so these are the bytes of a completely
    // saved file.
    const std::string bytes = readBytes(folder.path() / "settings.db");
    {
        // Declared before the store and therefore destroyed after it, so the disk is still full
        // when the store goes away.
        const FullDisk full;
        auto store = StoredSettings::open(folder.path(), log);
        EXPECT_TRUE(store->persistent());
        EXPECT_EQ(store->getInt("Coins"), 7);
        EXPECT_EQ(store->getString("Mode"), "Desert");
        EXPECT_TRUE(log.lines().empty()) << log.lines()[0].text;
        store->addInt("Coins", 1);
        // The failed save is reported by the return value and by one log line; the store's
        // destruction afterwards adds no second line, as the count further down shows.
        EXPECT_FALSE(store->close());
        ASSERT_EQ(log.lines().size(), 1u);
        EXPECT_EQ(log.lines()[0].text, "Stored settings: the last changes could not be saved (no space left on device)");
    }
    // The failed write left the file byte for byte as it was, so the reopened store reads 7, not
    // 8.
    EXPECT_EQ(readBytes(folder.path() / "settings.db"), bytes);
    const auto store = StoredSettings::open(folder.path(), log);
    EXPECT_EQ(store->getInt("Coins"), 7);
    EXPECT_EQ(log.lines().size(), 1u);
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder.path())) names.push_back(entry.path().filename());
    EXPECT_EQ(std::count_if(names.begin(), names.end(), [](const std::string& name) {
                  return name.find("damaged") != std::string::npos;
              }),
              0);
}

TEST(StoredSettingsFile, EveryCommitIsSyncedToTheDisk) {
    TemporaryFolder folder;
    Log log;
    EXPECT_TRUE(engine::SqliteStore::open(folder.path(), log)->syncsEveryCommit());
}

TEST(StoredSettingsFile, CopiesLeftByAKilledBackupRefreshAreRemoved) {
    TemporaryFolder folder;
    Log log;
    // Makes a complete settings file and backup first, so the leftovers lie beside good files.
    StoredSettings::open(folder.path(), log)->setInt("Coins", 3);
    for (const char* name : {"settings.db.bak.tmp-a1b2c3", "settings.db.bak.tmp-a1b2c3-wal", "settings.db.bak.tmp-zz"})
        writeBytes(folder.path() / name, "partial");
    EXPECT_EQ(StoredSettings::open(folder.path(), log)->getInt("Coins"), 3);
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder.path())) names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    // The exact list shows that the leftovers are gone, including the one ending in "-wal", and
    // that the settings, the backup and the lock file were spared.
    EXPECT_EQ(names, (std::vector<std::string>{"settings.db", "settings.db.bak", "settings.db.lock"}));
    EXPECT_TRUE(log.lines().empty());
}

}  // namespace
