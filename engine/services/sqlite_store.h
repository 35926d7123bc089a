#pragma once

#include <chrono>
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

// The settings file: an SQLite database "settings.db" with one table of keys and values, kept in
// write-ahead-log mode with every commit synced to the disk, so that neither a crash nor a power cut
// at any moment undoes a commit that returned, or damages the file.
// Beside it lives "settings.db.bak", a copy refreshed at every open that passed the integrity check,
// and "settings.db.lock", which processes sharing the folder hold while they check, repair, create
// the file or refresh the backup, so that one process never judges another's work half done.
class SqliteStore {
public:
    static constexpr const char* fileName = "settings.db";
    // How long a commit waits for another process that is writing: a frame's commit only briefly (it
    // is retried at the next frame), the last one before closing as long as such a write can take.
    static constexpr std::chrono::milliseconds frameWait{250};
    static constexpr std::chrono::milliseconds closingWait{10'000};

    // One change of a commit: the key's new value, or null when the key was deleted.
    struct Change {
        std::string_view key;
        const StoredValue* value;
    };

    // Opens (or creates) dataDir/settings.db. A damaged or foreign file, or an empty or missing one
    // while a backup exists, is moved aside and replaced by the last good backup or a fresh database,
    // with one error line naming the files. A file or folder that cannot be written is opened for
    // reading only. Null (after an error line) only when no database can be used at all.
    static std::unique_ptr<SqliteStore> open(const std::filesystem::path& dataDir, Log& log);
    ~SqliteStore();

    SqliteStore(const SqliteStore&) = delete;
    SqliteStore& operator=(const SqliteStore&) = delete;

    std::vector<std::pair<std::string, StoredValue>> readAll() const;

    // Writes the changes in one transaction (after deleting every row, when asked), waiting up to
    // busyWait for another process's write. On failure the transaction is rolled back, the reason is
    // kept in lastError() and false is returned.
    bool write(bool deleteAllFirst, const std::vector<Change>& changes, std::chrono::milliseconds busyWait);
    const std::string& lastError() const { return lastError_; }

    // True when the file or its folder cannot be written: reads work, every write fails.
    bool readOnly() const { return readOnly_; }
    // Whether the connection syncs every commit to the disk (SQLite's synchronous FULL or EXTRA).
    bool syncsEveryCommit() const;

private:
    SqliteStore(sqlite3* db, std::string name, bool readOnly)
        : db_(db), name_(std::move(name)), readOnly_(readOnly) {}
    bool prepareStatements();
    bool run(sqlite3_stmt* statement);

    sqlite3* db_;
    std::string name_;  // the file, for error texts
    bool readOnly_;
    sqlite3_stmt* begin_ = nullptr;
    sqlite3_stmt* commit_ = nullptr;
    sqlite3_stmt* rollback_ = nullptr;
    sqlite3_stmt* put_ = nullptr;
    sqlite3_stmt* erase_ = nullptr;
    sqlite3_stmt* eraseAll_ = nullptr;
    std::string lastError_;
};

}  // namespace engine
