#pragma once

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
// write-ahead-log mode so that a crash at any moment leaves the last committed transaction intact.
// Beside it lives "settings.db.bak", a copy refreshed at every open that passed the integrity check.
class SqliteStore {
public:
    static constexpr const char* fileName = "settings.db";

    // One change of a commit: the key's new value, or null when the key was deleted.
    struct Change {
        std::string_view key;
        const StoredValue* value;
    };

    // Opens (or creates) dataDir/settings.db. A damaged or foreign file is moved aside and replaced
    // by the last good backup or a fresh database, with one error line naming both files. Null (after
    // an error line) only when no database can be used at all, e.g. an unwritable folder.
    static std::unique_ptr<SqliteStore> open(const std::filesystem::path& dataDir, Log& log);
    ~SqliteStore();

    SqliteStore(const SqliteStore&) = delete;
    SqliteStore& operator=(const SqliteStore&) = delete;

    std::vector<std::pair<std::string, StoredValue>> readAll() const;

    // Writes the changes in one transaction (after deleting every row, when asked). On failure the
    // transaction is rolled back, the reason is kept in lastError() and false is returned.
    bool write(bool deleteAllFirst, const std::vector<Change>& changes);
    const std::string& lastError() const { return lastError_; }

private:
    explicit SqliteStore(sqlite3* db) : db_(db) {}
    bool prepareStatements();
    bool run(sqlite3_stmt* statement);

    sqlite3* db_;
    sqlite3_stmt* begin_ = nullptr;
    sqlite3_stmt* commit_ = nullptr;
    sqlite3_stmt* rollback_ = nullptr;
    sqlite3_stmt* put_ = nullptr;
    sqlite3_stmt* erase_ = nullptr;
    sqlite3_stmt* eraseAll_ = nullptr;
    std::string lastError_;
};

}  // namespace engine
