#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

class Log;

// A stored value: a 32-bit integer or a text.
using StoredValue = std::variant<int, std::string>;

// value + delta, stopping at the 32-bit limits instead of overflowing.
int addSaturating(int value, long long delta);

// The settings file: an SQLite database "settings.db" with one table of keys and values, kept in
// write-ahead-log mode with every commit synced to the disk, so that neither a crash nor a power cut
// at any moment undoes a commit that returned, or damages the file.
// Beside it lives "settings.db.bak", a copy refreshed at every open that passed the integrity check
// and again when a process closes the store, and "settings.db.lock", which processes sharing the folder hold while they check, repair, create
// the file or refresh the backup, so that one process never judges another's work half done.
class SqliteStore {
public:
    static constexpr const char* fileName = "settings.db";
    // How long a commit waits for another process that is writing: a frame's commit only briefly (it
    // is retried at the next frame), the last one before closing as long as such a write can take.
    static constexpr std::chrono::milliseconds frameWait{250};
    static constexpr std::chrono::milliseconds closingWait{10'000};

    // One change of a commit: the key's new value, or null when the key was deleted. With additions
    // set instead, the additions are made in order to the integer the file holds at the commit (0
    // when it holds none), so another process's committed value is the base of the sum; write()
    // then leaves the stored result in sum.
    struct Change {
        std::string_view key;
        const StoredValue* value;
        const std::vector<long long>* additions = nullptr;
        int sum = 0;
    };

    // Opens (or creates) dataDir/settings.db. A damaged or foreign file, or an empty or missing one
    // while a backup exists, is moved aside and replaced by the last good backup or a fresh database,
    // with one error line naming the files; a backup that is unusable too is moved aside as well
    // before anything is written. A file or folder that cannot be written, or a disk with no space
    // left, opens the file for reading only. Null (after an error line) only when no database can be
    // used at all.
    static std::unique_ptr<SqliteStore> open(const std::filesystem::path& dataDir, Log& log);
    ~SqliteStore();

    SqliteStore(const SqliteStore&) = delete;
    SqliteStore& operator=(const SqliteStore&) = delete;

    std::vector<std::pair<std::string, StoredValue>> readAll() const;

    // Writes the changes in one transaction (after deleting every row, when asked), waiting up to
    // busyWait for another process's write. On failure the transaction is rolled back, the reason is
    // kept in lastError() and false is returned.
    bool write(bool deleteAllFirst, std::vector<Change>& changes, std::chrono::milliseconds busyWait);
    const std::string& lastError() const { return lastError_; }

    // Copies the file into settings.db.bak under the folder lock, as at open, so that the backup
    // holds what this process wrote. Nothing for a read-only store, or when another process has
    // replaced the file since this one opened it. A failure is an error line; the old backup stays.
    void refreshBackup(Log& log);

    // True when the file or its folder cannot be written, or the disk is full: reads work, every
    // write fails.
    bool readOnly() const { return readOnly_; }
    // Whether the connection syncs every commit to the disk (SQLite's synchronous FULL or EXTRA).
    bool syncsEveryCommit() const;

private:
    // readOnlyReason: why every write fails, empty for a writable store.
    SqliteStore(sqlite3* db, std::filesystem::path file, std::string readOnlyReason);
    bool prepareStatements();
    bool run(sqlite3_stmt* statement);
    bool add(Change& change);

    sqlite3* db_;
    std::filesystem::path file_;
    bool readOnly_;
    std::string readOnlyReason_;
    // The file's identity when it was opened, to tell it from a file another process put in its place.
    std::uintmax_t device_ = 0;
    std::uintmax_t inode_ = 0;
    sqlite3_stmt* begin_ = nullptr;
    sqlite3_stmt* commit_ = nullptr;
    sqlite3_stmt* rollback_ = nullptr;
    sqlite3_stmt* put_ = nullptr;
    sqlite3_stmt* erase_ = nullptr;
    sqlite3_stmt* eraseAll_ = nullptr;
    sqlite3_stmt* select_ = nullptr;
    std::string lastError_;
};

}  // namespace engine
