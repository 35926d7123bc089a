/*
 * Checks the prefs command from both sides: commands run in this process through
 * commando::runCommandLine, and the same data folder is opened as an engine::StoredSettings to see
 * what they stored or to plant values they refuse to store. Each test gets its own data folder,
 * which does not exist until a command, a store or the test creates it. The later tests put
 * several parties on one folder, an open store beside the command or eight processes at once, and
 * look into the backup file with SQLite.
 */
#include "app/prefs_command.h"

#include "engine/core/log.h"
#include "engine/services/stored_settings.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sqlite3.h>
#include <sys/stat.h>

#include <algorithm>
#include <fstream>
#include <sstream>

#include "tests/support/full_disk.h"
#include "tests/support/processes.h"
#include "tests/support/temporary_folder.h"

namespace {

namespace fs = std::filesystem;

// A fresh data folder per test, removed afterwards.
class PrefsCommand : public ::testing::Test {
protected:
    // What one command left behind. In these tests status 0 means done, 1 that the store could not
    // be used or changed, and 2 that the arguments were refused.
    struct Result {
        int status;
        std::string out;
        std::string err;
    };
    // Takes the words from the subcommand on and puts the data folder and "prefs" in front:
    // {"get", "Coins"} becomes --data-dir, the folder, prefs, get, Coins. The streams are new for
    // each call, so out and err hold the text of this command alone.
    Result run(std::vector<std::string> args) {
        args.insert(args.begin(), {"--data-dir", data().string(), "prefs"});
        std::ostringstream out;
        std::ostringstream err;
        const int status = commando::runCommandLine(args, out, err);
        return {status, out.str(), err.str()};
    }
    // A path below the temporary folder instead of the folder itself, so a test can leave it
    // absent, put a plain file in its place or remove it between rounds.
    fs::path data() const { return folder.path() / "data"; }
    // What the game would read from the folder after the command.
    std::unique_ptr<engine::StoredSettings> openStore() { return engine::StoredSettings::open(data(), log); }
    // Names left by a store that was set aside or by an unfinished temporary file; settings.db and
    // settings.db.bak do not count. The data folder must exist, because directory_iterator throws
    // otherwise.
    std::vector<std::string> damagedFiles() const {
        std::vector<std::string> found;
        for (const auto& entry : fs::directory_iterator(data())) {
            const std::string name = entry.path().filename().string();
            if (name.find("damaged") != std::string::npos || name.find("unusable") != std::string::npos ||
                name.find(".tmp-") != std::string::npos)
                found.push_back(name);
        }
        return found;
    }

    TemporaryFolder folder;
    // Handed to the stores opened through openStore, not to run, whose messages arrive in Result.
    // Tests that expect it to be empty check that their own openings had nothing to report.
    engine::Log log;
};

TEST_F(PrefsCommand, WritesWhatTheGameReadsAndReadsWhatTheGameWrote) {
    EXPECT_EQ(run({"set", "Coins", "1040"}).status, 0);
    EXPECT_EQ(run({"set", "Level Completed", "-2147483648"}).status, 0);
    EXPECT_EQ(run({"set-text", "Mode", "Jungle"}).status, 0);
    {
        // The block closes the store before the next command runs. LastRewardTime is set without a
        // call to commit, and the get below still has to find it.
        const auto store = openStore();
        EXPECT_EQ(store->getInt("Coins"), 1040);
        EXPECT_EQ(store->getInt("Level Completed"), -2147483648);
        EXPECT_EQ(store->getString("Mode"), "Jungle");
        store->setString("LastRewardTime", "2026-12-23T08:03:15.0000000+00:00");
    }
    // Texts print bare, without quotes, just like numbers. "coins" differs from the stored "Coins"
    // only in case and must count as absent.
    const struct {
        const char* key;
        const char* printed;
    } reads[] = {{"Coins", "1040\n"},
                 {"LastRewardTime", "2026-12-23T08:03:15.0000000+00:00\n"},
                 {"coins", "0\n"},  // absent: read as the game reads it
                 {"Mode", "Jungle\n"}};
    for (const auto& read : reads) {
        const Result result = run({"get", read.key});
        EXPECT_EQ(result.status, 0) << read.key;
        EXPECT_EQ(result.out, read.printed) << read.key;
        EXPECT_EQ(result.err, "") << read.key;
    }

    EXPECT_EQ(run({"delete", "Coins"}).status, 0);
    EXPECT_FALSE(openStore()->hasKey("Coins"));
    // Level Completed, Mode and LastRewardTime are still stored at this point, so the empty list
    // shows that reset removes texts and numbers alike.
    EXPECT_EQ(run({"reset"}).status, 0);
    EXPECT_TRUE(openStore()->entries().empty());
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(PrefsCommand, DumpsEveryKeyAsOneJsonObject) {
    EXPECT_EQ(run({"dump"}).out, "{}\n");
    {
        const auto store = openStore();
        store->setInt("Coins", -5);
        store->setString("Mode", "Desert");
        store->setString("say \"hi\"", "back\\slash\ttab\nline\x01 \xc3\xbc");
    }
    const Result result = run({"dump"});
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.out, "{\"Coins\":-5,\"Mode\":\"Desert\",\"say \\\"hi\\\"\":\"back\\\\slash\\ttab\\nline\\u0001 \xc3\xbc\"}\n");
}

// A byte that is not UTF-8 prints as U+FFFD and its hex digits, and so does each byte of a stored
// U+FFFD, so the dump is valid JSON and two different keys never print alike.
TEST_F(PrefsCommand, DumpIsValidJsonAndLosslessWhateverBytesTheStoreHolds) {
    const std::string mark = "\xef\xbf\xbd";  // U+FFFD
    {
        const auto store = openStore();
        // Four ways to break UTF-8: a lead byte with no continuation, bytes that never occur, a
        // form longer than needed and an encoded surrogate. Each bad byte is marked by itself, so
        // 0xFF 0xFE prints as two marks, one followed by FF and one by FE.
        store->setString("Mode", "cut \xc3 short, stray \xff\xfe, overlong \xc0\xaf, surrogate \xed\xa0\x80");
        // The length has to be given, because a string built from the literal alone would end at
        // the zero byte and keep only 10 bytes.
        store->setInt(std::string("key \x80 with\0nul", 14), 3);  // 14 bytes, the zero included
        // Keys that differ only in bytes that are not UTF-8, or look like their printed form.
        store->setInt("a\xff", 1);
        store->setInt("a\xfe", 2);
        // This key is, byte for byte, what the key "a\xff" prints as. They stay apart because the
        // three bytes of the stored mark are themselves printed as marks with EF, BF and BD, and
        // the plain letters FF follow.
        store->setInt("a" + mark + "FF", 4);
        store->setInt("a", 5);
    }
    const Result result = run({"dump"});
    EXPECT_EQ(result.status, 0);
    nlohmann::json parsed;
    ASSERT_NO_THROW(parsed = nlohmann::json::parse(result.out)) << result.out;
    // The parser keeps one value per key, so two keys printed alike would melt into one and leave
    // fewer than the six stored.
    EXPECT_EQ(parsed.size(), 6u) << result.out;
    EXPECT_EQ(parsed["Mode"], "cut " + mark + "C3 short, stray " + mark + "FF" + mark + "FE, overlong " + mark + "C0" +
                                  mark + "AF, surrogate " + mark + "ED" + mark + "A0" + mark + "80");
    EXPECT_EQ(parsed["key " + mark + "80 with" + std::string(1, '\0') + "nul"], 3);
    EXPECT_EQ(parsed["a" + mark + "FF"], 1);
    EXPECT_EQ(parsed["a" + mark + "FE"], 2);
    EXPECT_EQ(parsed["a" + mark + "EF" + mark + "BF" + mark + "BDFF"], 4);
    EXPECT_EQ(parsed["a"], 5);
}

// The settings tool stores only what it can print back: UTF-8 keys and texts.
TEST_F(PrefsCommand, SetRefusesAKeyOrTextThatIsNotUtf8) {
    // The offset counts bytes from 0: five letters stand before the bad byte in "Coins\xff", three
    // in "Des\xc3rt" and none in the last key. The message also names which argument, KEY or TEXT,
    // was at fault.
    const struct {
        std::vector<std::string> args;
        const char* error;
    } cases[] = {
        {{"set", "Coins\xff", "3"}, "commando prefs set: KEY: not valid UTF-8 (byte 0xFF at offset 5)"},
        {{"set-text", "Mode", "Des\xc3rt"}, "commando prefs set-text: TEXT: not valid UTF-8 (byte 0xC3 at offset 3)"},
        {{"set-text", "\xc0\xafMode", "Desert"}, "commando prefs set-text: KEY: not valid UTF-8 (byte 0xC0 at offset 0)"},
    };
    for (const auto& c : cases) {
        const Result result = run(c.args);
        EXPECT_EQ(result.status, 2) << c.error;
        EXPECT_EQ(result.err.rfind(c.error, 0), 0u) << result.err;
        EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1) << result.err;
    }
    // Valid characters of two, three and four bytes must be accepted in keys and texts, and both
    // get and dump give them back unescaped.
    EXPECT_EQ(run({"set-text", "Überfall ключ", "€ 5 \xf0\x9f\x92\xb0"}).status, 0);
    EXPECT_EQ(run({"get", "Überfall ключ"}).out, "€ 5 \xf0\x9f\x92\xb0\n");
    EXPECT_EQ(run({"dump"}).out, "{\"Überfall ключ\":\"€ 5 \xf0\x9f\x92\xb0\"}\n");
    // A key stored otherwise can still be read and deleted.
    openStore()->setInt("bad \xff", 9);
    // get and delete do not apply the check that set makes. If they did, such a key could be seen
    // in a dump but not removed by its name.
    EXPECT_EQ(run({"get", "bad \xff"}).out, "9\n");
    EXPECT_EQ(run({"delete", "bad \xff"}).status, 0);
    EXPECT_FALSE(openStore()->hasKey("bad \xff"));
}

// The folder must be made first, since ofstream does not create one. The command reports the
// damaged file on err but still succeeds, and the value lands in a store that can be opened again.
TEST_F(PrefsCommand, TellsAboutADamagedFileAndGoesOn) {
    fs::create_directories(data());
    std::ofstream(data() / "settings.db") << "not a database";
    const Result result = run({"set", "Coins", "3"});
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.err.rfind("commando prefs: Stored settings: ", 0), 0u) << result.err;
    EXPECT_EQ(openStore()->getInt("Coins"), 3);
}

// Here there is no folder in which a new store could be started, so unlike with a damaged file the
// command fails.
TEST_F(PrefsCommand, AnUnusableDataFolderIsStatusOne) {
    std::ofstream(data()) << "a file where the folder should be";
    const Result result = run({"set", "Coins", "3"});
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.err.rfind("commando prefs: Stored settings: cannot create the data folder", 0), 0u) << result.err;
}

// Reading works where writing cannot: a write-protected file, a folder that cannot be written.
TEST_F(PrefsCommand, ReadsAStoreItCannotWrite) {
    EXPECT_EQ(run({"set", "Coins", "7"}).status, 0);
    EXPECT_EQ(run({"set-text", "Mode", "Desert"}).status, 0);
    fs::permissions(folder.path(), fs::perms::all, fs::perm_options::add);  // reachable by the other user
    // The first round protects only the files, the second the folder as well.
    for (const bool folderToo : {false, true}) {
        for (const auto& entry : fs::directory_iterator(data())) fs::permissions(entry.path(), fs::perms(0444));
        // In the first round the folder is open to everyone, so the other user could create files
        // in it; only then does the check for new files beside the store prove something.
        fs::permissions(data(), folderToo ? fs::perms(0555) : fs::perms(0777));
        // Root can read and write whatever the permission bits say, so the commands must run
        // without privileges for the bits to count. The lambda reports by its returned text: empty
        // if everything held, otherwise the step that went wrong and what it printed.
        const std::string failure = inProcessWithoutPrivileges([this] {
            // Sorted because directory_iterator gives names in no fixed order, and the list is
            // compared with a second one taken after the three commands.
            const std::vector<std::string> before = [this] {
                std::vector<std::string> names;
                for (const auto& entry : fs::directory_iterator(data())) names.push_back(entry.path().filename());
                std::sort(names.begin(), names.end());
                return names;
            }();
            const Result get = run({"get", "Coins"});
            if (get.status != 0 || get.out != "7\n" || !get.err.empty()) return "get: " + get.out + get.err;
            const Result dump = run({"dump"});
            if (dump.status != 0 || dump.out != "{\"Coins\":7,\"Mode\":\"Desert\"}\n" || !dump.err.empty())
                return "dump: " + dump.out + dump.err;
            const Result set = run({"set", "Coins", "8"});
            if (set.status != 1 || set.err.find("is read-only") == std::string::npos) return "set: " + set.err;
            std::vector<std::string> after;
            for (const auto& entry : fs::directory_iterator(data())) after.push_back(entry.path().filename());
            std::sort(after.begin(), after.end());
            // Spelled as a std::string because the lambda declares no return type, so all its
            // returns must have the same one.
            if (after != before) return std::string("files appeared beside the store");
            return std::string();
        });
        EXPECT_EQ(failure, "") << (folderToo ? "read-only folder" : "write-protected file");
    }
    // Write permission is given back before the store is opened again and the folder is cleaned
    // up, since files cannot be removed from a folder that is not writable.
    fs::permissions(data(), fs::perms(0755));
    for (const auto& entry : fs::directory_iterator(data())) fs::permissions(entry.path(), fs::perms(0644));
    // Still 7: the refused set of 8 left no trace.
    EXPECT_EQ(openStore()->getInt("Coins"), 7);
}

// With no space left on the disk the settings still read; a change fails and says why.
TEST_F(PrefsCommand, AFullDiskStillReads) {
    EXPECT_EQ(run({"set", "Coins", "7"}).status, 0);
    // Created after the first set, which needs room to write, and alive to the end of the test, so
    // all the commands below meet the full disk.
    const FullDisk full;
    const Result get = run({"get", "Coins"});
    EXPECT_EQ(get.status, 0);
    EXPECT_EQ(get.out, "7\n");
    EXPECT_EQ(get.err, "");
    const Result set = run({"set", "Coins", "8"});
    EXPECT_EQ(set.status, 1);
    EXPECT_EQ(set.err, "commando prefs: Stored settings: the last changes could not be saved (no space left on device)\n");
}

// ---- Several processes on one data folder ----

// A running game adds its reward to what the settings tool stored meanwhile, not to the balance it
// read when it opened the store.
TEST_F(PrefsCommand, AGameRewardAddsToWhatTheToolStoredMeanwhile) {
    EXPECT_EQ(run({"set", "Coins", "5"}).status, 0);
    // Stays open while the tool writes through a store of its own, as a running game would.
    const auto game = openStore();
    EXPECT_EQ(game->getInt("Coins"), 5);
    EXPECT_EQ(run({"set", "Coins", "777777"}).status, 0);
    // The sum must start from the stored balance: 777777 + 100 = 777877. Adding to the 5 read
    // earlier would give 105 and lose what the tool stored.
    game->addInt("Coins", 100);
    game->commit();
    EXPECT_EQ(game->getInt("Coins"), 777877);
    EXPECT_EQ(run({"get", "Coins"}).out, "777877\n");
    EXPECT_TRUE(log.lines().empty());
}

// First use of a new data folder by several processes at once: each one's write lands, none takes
// another's new file for damage, none fails on a busy file.
TEST_F(PrefsCommand, ParallelWritersOnAFreshFolderAllSucceed) {
    constexpr int writers = 8;
    // A clash between processes depends on timing, so the race is run several times, each time
    // from a folder that does not exist yet.
    for (int round = 0; round < 6; ++round) {
        fs::remove_all(data());
        std::vector<CommandoProcess> processes;
        // All writers are started before the first is waited for. Calling finish in this loop
        // would run them one after another and test nothing in parallel.
        for (int i = 0; i < writers; ++i) {
            processes.emplace_back(std::vector<std::string>{"--data-dir", data().string(), "prefs", "set",
                                                            "Writer " + std::to_string(i), std::to_string(100 + i)},
                                   folder.path(), i);
        }
        for (int i = 0; i < writers; ++i) {
            const CommandoProcess::Outcome outcome = processes[i].finish();
            EXPECT_EQ(outcome.status, 0) << "round " << round << ", writer " << i << ": " << outcome.err;
            EXPECT_EQ(outcome.err, "") << "round " << round << ", writer " << i;
        }
        // Each writer has its own key and value, writer 3 for example "Writer 3" with 103, so a
        // lost write shows up as the 0 of an absent key.
        const auto store = openStore();
        for (int i = 0; i < writers; ++i)
            EXPECT_EQ(store->getInt("Writer " + std::to_string(i)), 100 + i) << "round " << round;
        EXPECT_EQ(damagedFiles(), std::vector<std::string>()) << "round " << round;
    }
    EXPECT_TRUE(log.lines().empty());
}

// Gives "ok" and the value of Coins, such as "ok 100", when the backup is whole and holds the key.
// Any failure yields another text, "cannot open" or SQLite's message, so one comparison covers the
// open, the integrity check and the content.
std::string backupIntegrityAndCoins(const fs::path& backup) {
    sqlite3* db = nullptr;
    std::string result = "cannot open";
    // Opened read-only, so a missing backup is an error and is not created as an empty database by
    // the check itself.
    if (sqlite3_open_v2(backup.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* query = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT (SELECT * FROM pragma_integrity_check) || ' ' || value FROM settings WHERE key = 'Coins'",
                               -1, &query, nullptr) == SQLITE_OK &&
            sqlite3_step(query) == SQLITE_ROW) {
            // Copied into the string here because the text belongs to the statement and is gone
            // once it is finalized.
            result = reinterpret_cast<const char*>(sqlite3_column_text(query, 0));
        } else {
            result = sqlite3_errmsg(db);
        }
        // The statement must be finalized before the connection can close; finalizing a null one,
        // left when the prepare failed, does nothing.
        sqlite3_finalize(query);
    }
    sqlite3_close(db);
    return result;
}

// Every reader refreshes the backup when it opens the store: they never trip over one another, and
// the backup is always a whole, good copy.
TEST_F(PrefsCommand, ParallelReadersWhileTheBackupRefreshes) {
    {
        // The block closes the store before the readers start, so they compete only with one
        // another.
        const auto store = openStore();
        store->setInt("Coins", 100);
        // Enough to make each refresh of the backup take a while.
        for (int i = 0; i < 2000; ++i) store->setString("filler " + std::to_string(i), std::string(100, 'f'));
    }
    constexpr int readers = 8;
    for (int round = 0; round < 4; ++round) {
        std::vector<CommandoProcess> processes;
        for (int i = 0; i < readers; ++i) {
            processes.emplace_back(std::vector<std::string>{"--data-dir", data().string(), "prefs", "get", "Coins"},
                                   folder.path(), i);
        }
        // The backup is looked at only after all eight have finished, so it is judged in the state
        // the last refresh left it.
        for (int i = 0; i < readers; ++i) {
            const CommandoProcess::Outcome outcome = processes[i].finish();
            EXPECT_EQ(outcome.status, 0) << "round " << round << ", reader " << i;
            EXPECT_EQ(outcome.out, "100\n") << "round " << round << ", reader " << i;
            EXPECT_EQ(outcome.err, "") << "round " << round << ", reader " << i;
        }
        EXPECT_EQ(backupIntegrityAndCoins(data() / "settings.db.bak"), "ok 100") << "round " << round;
        EXPECT_EQ(damagedFiles(), std::vector<std::string>()) << "round " << round;
    }
}

}  // namespace
