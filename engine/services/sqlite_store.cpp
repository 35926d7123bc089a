#include "engine/services/sqlite_store.h"

#include "engine/core/log.h"

#include <sqlite3.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <ctime>
#include <limits>
#include <optional>
#include <system_error>

namespace engine {

namespace {

namespace fs = std::filesystem;

// Marks a database as ours: a file without this id and version belongs to another program (or to a
// newer game) and is never written to.
constexpr int applicationId = 0x436d6e64;  // "Cmnd"
constexpr int schemaVersion = 1;

constexpr const char* notSaved = "; settings will not be saved in this run";

struct ConnectionCloser {
    void operator()(sqlite3* db) const { sqlite3_close(db); }
};
using Connection = std::unique_ptr<sqlite3, ConnectionCloser>;

struct StatementFinalizer {
    void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using Statement = std::unique_ptr<sqlite3_stmt, StatementFinalizer>;

fs::path withSuffix(const fs::path& path, std::string_view suffix) {
    fs::path result = path;
    result += suffix;
    return result;
}

// The database's companions: its write-ahead log, the log's index and a rollback journal.
constexpr const char* sideSuffixes[] = {"-wal", "-shm", "-journal"};

void removeDatabaseFiles(const fs::path& db) {
    std::error_code ignored;
    fs::remove(db, ignored);
    for (const char* suffix : sideSuffixes) fs::remove(withSuffix(db, suffix), ignored);
}

Connection openConnection(const fs::path& path, std::string& error) {
    sqlite3* raw = nullptr;
    const int result = sqlite3_open_v2(path.c_str(), &raw,
                                       SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    Connection db(raw);
    if (result != SQLITE_OK) {
        error = raw ? sqlite3_errmsg(raw) : sqlite3_errstr(result);
        return nullptr;
    }
    // Another process (the prefs command beside a running game) may hold the write lock for a moment.
    sqlite3_busy_timeout(raw, 250);
    return db;
}

// Opens a file to judge it. Until it is judged usable nothing may be written into it, not even the
// checkpoint SQLite makes when the last connection closes.
Connection openForInspection(const fs::path& path, std::string& error) {
    Connection db = openConnection(path, error);
    if (db) sqlite3_db_config(db.get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    return db;
}

Statement prepare(sqlite3* db, const char* sql) {
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(db, sql, -1, &statement, nullptr);
    return Statement(statement);
}

bool execute(sqlite3* db, const std::string& sql, std::string& error) {
    if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK) return true;
    error = sqlite3_errmsg(db);
    return false;
}

std::optional<long long> queryInt(sqlite3* db, const char* sql) {
    Statement statement = prepare(db, sql);
    if (!statement || sqlite3_step(statement.get()) != SQLITE_ROW) return std::nullopt;
    return sqlite3_column_int64(statement.get(), 0);
}

// Error lines are single lines; SQLite's integrity reports can span several.
std::string oneLine(std::string text) {
    for (char& c : text) {
        if (c == '\n' || c == '\r') c = ' ';
    }
    return text;
}

struct Inspection {
    enum class Verdict {
        Usable,       // our settings database
        Empty,        // a new, empty database: nothing to lose, it becomes ours
        Unusable,     // damaged or foreign: it must be moved aside
        Unavailable,  // could not be read at all (locked, no permission): left alone
    };
    Verdict verdict;
    std::string reason;
};
using Verdict = Inspection::Verdict;

Inspection readFailure(sqlite3* db) {
    const int code = sqlite3_errcode(db) & 0xff;
    std::string message = sqlite3_errmsg(db);
    if (code == SQLITE_NOTADB || code == SQLITE_CORRUPT) return {Verdict::Unusable, "damaged (" + message + ")"};
    return {Verdict::Unavailable, message};
}

Inspection inspect(sqlite3* db) {
    {
        Statement check = prepare(db, "PRAGMA integrity_check");
        if (!check || sqlite3_step(check.get()) != SQLITE_ROW) return readFailure(db);
        const auto* first = reinterpret_cast<const char*>(sqlite3_column_text(check.get(), 0));
        const std::string result = first ? first : "";
        if (result != "ok") return {Verdict::Unusable, "damaged (integrity check: " + oneLine(result) + ")"};
    }
    const auto id = queryInt(db, "PRAGMA application_id");
    const auto version = queryInt(db, "PRAGMA user_version");
    const auto tables = queryInt(db, "SELECT count(*) FROM sqlite_schema");
    if (!id || !version || !tables) return readFailure(db);
    if (*id == applicationId && *version == schemaVersion) {
        if (prepare(db, "SELECT key, value FROM settings")) return {Verdict::Usable, ""};
        return {Verdict::Unusable, "damaged (its settings table is missing)"};
    }
    if (*id == 0 && *version == 0 && *tables == 0) return {Verdict::Empty, ""};
    return {Verdict::Unusable, "not a settings file of this game"};
}

Inspection openAndInspect(const fs::path& path, Connection& db) {
    std::string error;
    db = openForInspection(path, error);
    return db ? inspect(db.get()) : Inspection{Verdict::Unavailable, error};
}

std::string utcStamp() {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm parts{};
    gmtime_r(&now, &parts);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%dT%H%M%S", &parts);
    return text;
}

// Gives the unusable file a second name that no earlier one has: "settings.db.damaged-<UTC time>",
// then "-2", "-3"... The bytes are never changed. Its write-ahead log and journal go with it: they
// belong to that file and must never be applied to another. Returns the new name, or empty.
fs::path keepAside(const fs::path& db, std::string& error) {
    const fs::path base = withSuffix(db, ".damaged-" + utcStamp());
    for (int attempt = 1; attempt < 1000; ++attempt) {
        const fs::path aside = attempt == 1 ? base : withSuffix(base, "-" + std::to_string(attempt));
        // A hard link keeps settings.db in place until its replacement is renamed over it, so a crash
        // here never leaves the folder without a settings file.
        bool kept = ::link(db.c_str(), aside.c_str()) == 0;
        if (!kept && errno == EEXIST) continue;
        if (!kept) {
            // No hard links on this file system: copy (copy_file never replaces an existing file).
            std::error_code ec;
            kept = fs::copy_file(db, aside, ec);
            if (ec == std::errc::file_exists) continue;
            if (!kept) {
                error = ec.message();
                return {};
            }
        }
        std::error_code ignored;
        for (const char* suffix : {"-wal", "-journal"}) {
            if (fs::exists(withSuffix(db, suffix), ignored)) {
                fs::rename(withSuffix(db, suffix), withSuffix(aside, suffix), ignored);
            }
        }
        fs::remove(withSuffix(db, "-shm"), ignored);
        return aside;
    }
    error = "too many damaged files already";
    return {};
}

// Replaces the unusable settings.db by a checked copy of the backup, or by nothing (a fresh store
// begins) when there is no backup or it is unusable too, after keeping the unusable file aside.
// A backup that merely cannot be read now (a full disk, an I/O error) may still be good: then both
// files are left as they are and this run keeps its settings in memory. Writes the one error line
// that tells what happened.
bool replaceUnusable(const fs::path& db, const std::string& reason, Log& log) {
    const fs::path backup = withSuffix(db, ".bak");
    const fs::path candidate = withSuffix(db, ".restoring");
    const std::string what = "Stored settings: " + db.string() + " is " + reason;
    removeDatabaseFiles(candidate);

    std::string backupProblem;  // why a fresh store begins; empty when the backup is restored
    std::error_code ec;
    if (!fs::exists(backup, ec)) {
        backupProblem = "there is no backup " + backup.string();
    } else {
        Inspection inspection{Verdict::Unavailable, ""};
        if (fs::copy_file(backup, candidate, ec)) {
            Connection copy;
            inspection = openAndInspect(candidate, copy);
            // A good copy is ours now: a normal close tidies its log files away.
            if (inspection.verdict == Verdict::Usable) {
                sqlite3_db_config(copy.get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
            }
        } else {
            inspection.reason = ec.message();
        }
        if (inspection.verdict == Verdict::Unavailable) {
            removeDatabaseFiles(candidate);
            log.error(what + "; its backup " + backup.string() + " cannot be read (" + inspection.reason +
                      "), so both are left as they are" + notSaved);
            return false;
        }
        if (inspection.verdict != Verdict::Usable) {
            removeDatabaseFiles(candidate);
            backupProblem = "the backup " + backup.string() + " is unusable too (" +
                            (inspection.reason.empty() ? "an empty database" : inspection.reason) + ")";
        }
    }

    std::string error;
    const fs::path aside = keepAside(db, error);
    if (aside.empty()) {
        removeDatabaseFiles(candidate);
        log.error(what + " and could not be moved aside (" + error + ")" + notSaved);
        return false;
    }
    if (backupProblem.empty()) {
        fs::rename(candidate, db, ec);
    } else {
        fs::remove(db, ec);
    }
    if (ec) {
        removeDatabaseFiles(candidate);
        log.error(what + "; kept it as " + aside.string() + " but could not replace it (" + ec.message() + ")" +
                  notSaved);
        return false;
    }
    if (backupProblem.empty()) {
        log.error(what + "; moved it aside to " + aside.string() + " and restored the last good backup " +
                  backup.string());
    } else {
        log.error(what + "; moved it aside to " + aside.string() + "; " + backupProblem + ", so a fresh store was begun");
    }
    return true;
}

bool prepareForUse(sqlite3* db, bool empty, std::string& error) {
    // WAL: a commit appends to the log and is atomic; a crash at any moment keeps the last commit.
    // synchronous=NORMAL: no fsync per commit (one frame's commit stays in the tens of microseconds).
    // A killed process loses nothing committed; only a power cut or kernel crash can lose the last
    // few commits since the previous checkpoint, and even then the file is never corrupted.
    if (!execute(db, "PRAGMA journal_mode = WAL", error) || !execute(db, "PRAGMA synchronous = NORMAL", error)) {
        return false;
    }
    if (!empty) return true;
    return execute(db,
                   "BEGIN;"
                   "CREATE TABLE settings ("
                   " key TEXT PRIMARY KEY NOT NULL,"
                   " value NOT NULL CHECK (typeof(value) = 'text' OR"
                   "  (typeof(value) = 'integer' AND value BETWEEN -2147483648 AND 2147483647))"
                   ") WITHOUT ROWID;"
                   "PRAGMA application_id = " +
                       std::to_string(applicationId) + ";PRAGMA user_version = " + std::to_string(schemaVersion) +
                       ";COMMIT;",
                   error);
}

// Copies the live database into settings.db.bak through a temporary file and a rename, so the
// backup is always a whole database. Runs once per open, after the integrity check passed; the
// file holds a few pages, so this costs about a millisecond.
void refreshBackup(sqlite3* live, const fs::path& backup, Log& log) {
    const fs::path temporary = withSuffix(backup, ".tmp");
    removeDatabaseFiles(temporary);
    std::string error;
    bool copied = false;
    if (Connection copy = openConnection(temporary, error)) {
        if (sqlite3_backup* job = sqlite3_backup_init(copy.get(), "main", live, "main")) {
            copied = sqlite3_backup_step(job, -1) == SQLITE_DONE;
            sqlite3_backup_finish(job);
        }
        if (!copied) error = sqlite3_errmsg(copy.get());
    }
    std::error_code ec;
    if (copied) fs::rename(temporary, backup, ec);
    if (!copied || ec) {
        removeDatabaseFiles(temporary);
        log.error("Stored settings: could not refresh the backup " + backup.string() + " (" +
                  (ec ? ec.message() : error) + ")");
    }
}

}  // namespace

std::unique_ptr<SqliteStore> SqliteStore::open(const fs::path& dataDir, Log& log) {
    std::error_code ec;
    fs::create_directories(dataDir, ec);
    if (ec) {
        log.error("Stored settings: cannot create the data folder " + dataDir.string() + " (" + ec.message() + ")" +
                  notSaved);
        return nullptr;
    }
    const fs::path db = dataDir / fileName;
    // A log or journal without its database means nothing and must not be applied to a new one.
    if (!fs::exists(db, ec)) removeDatabaseFiles(db);

    Connection connection;
    Inspection inspection = openAndInspect(db, connection);
    if (inspection.verdict == Verdict::Unusable) {
        connection.reset();
        if (!replaceUnusable(db, inspection.reason, log)) return nullptr;
        inspection = openAndInspect(db, connection);
    }
    if (inspection.verdict != Verdict::Usable && inspection.verdict != Verdict::Empty) {
        log.error("Stored settings: cannot use " + db.string() + " (" + inspection.reason + ")" + notSaved);
        return nullptr;
    }
    sqlite3_db_config(connection.get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);

    std::string error;
    if (!prepareForUse(connection.get(), inspection.verdict == Verdict::Empty, error)) {
        log.error("Stored settings: cannot set up " + db.string() + " (" + error + ")" + notSaved);
        return nullptr;
    }
    // A new store has nothing worth keeping yet; an unusable old backup stays until there is.
    if (inspection.verdict == Verdict::Usable) refreshBackup(connection.get(), withSuffix(db, ".bak"), log);

    std::unique_ptr<SqliteStore> store(new SqliteStore(connection.release()));
    if (!store->prepareStatements()) {
        log.error("Stored settings: cannot use " + db.string() + " (" + sqlite3_errmsg(store->db_) + ")" + notSaved);
        return nullptr;
    }
    return store;
}

bool SqliteStore::prepareStatements() {
    const auto make = [this](sqlite3_stmt*& statement, const char* sql) {
        return sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, &statement, nullptr) == SQLITE_OK;
    };
    return make(begin_, "BEGIN") && make(commit_, "COMMIT") && make(rollback_, "ROLLBACK") &&
           make(put_, "REPLACE INTO settings (key, value) VALUES (?1, ?2)") &&
           make(erase_, "DELETE FROM settings WHERE key = ?1") && make(eraseAll_, "DELETE FROM settings");
}

SqliteStore::~SqliteStore() {
    for (sqlite3_stmt* statement : {begin_, commit_, rollback_, put_, erase_, eraseAll_}) sqlite3_finalize(statement);
    // The last connection's close checkpoints the log into the database file and removes it.
    sqlite3_close(db_);
}

std::vector<std::pair<std::string, StoredValue>> SqliteStore::readAll() const {
    std::vector<std::pair<std::string, StoredValue>> rows;
    Statement select = prepare(db_, "SELECT key, value FROM settings");
    while (select && sqlite3_step(select.get()) == SQLITE_ROW) {
        sqlite3_stmt* row = select.get();
        std::string key(reinterpret_cast<const char*>(sqlite3_column_text(row, 0)),
                        static_cast<std::size_t>(sqlite3_column_bytes(row, 0)));
        if (sqlite3_column_type(row, 1) == SQLITE_INTEGER) {
            // The table's check keeps integers within 32 bits; a value outside is skipped, not wrapped.
            const sqlite3_int64 number = sqlite3_column_int64(row, 1);
            if (number >= std::numeric_limits<int>::min() && number <= std::numeric_limits<int>::max()) {
                rows.emplace_back(std::move(key), static_cast<int>(number));
            }
        } else {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(row, 1));
            rows.emplace_back(std::move(key),
                              std::string(text ? text : "", static_cast<std::size_t>(sqlite3_column_bytes(row, 1))));
        }
    }
    return rows;
}

bool SqliteStore::run(sqlite3_stmt* statement) {
    const int result = sqlite3_step(statement);
    if (result != SQLITE_DONE) lastError_ = sqlite3_errmsg(db_);
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    return result == SQLITE_DONE;
}

bool SqliteStore::write(bool deleteAllFirst, const std::vector<Change>& changes) {
    const auto bindText = [](sqlite3_stmt* statement, int index, std::string_view text) {
        // A key or text of zero length still needs a non-null pointer, or SQLite binds NULL.
        sqlite3_bind_text64(statement, index, text.empty() ? "" : text.data(), text.size(), SQLITE_STATIC,
                            SQLITE_UTF8);
    };
    bool ok = run(begin_) && (!deleteAllFirst || run(eraseAll_));
    for (auto change = changes.begin(); ok && change != changes.end(); ++change) {
        sqlite3_stmt* statement = change->value ? put_ : erase_;
        bindText(statement, 1, change->key);
        if (const int* number = change->value ? std::get_if<int>(change->value) : nullptr) {
            sqlite3_bind_int(statement, 2, *number);
        } else if (change->value) {
            bindText(statement, 2, std::get<std::string>(*change->value));
        }
        ok = run(statement);
    }
    ok = ok && run(commit_);
    if (!ok && !sqlite3_get_autocommit(db_)) {
        const std::string reason = lastError_;
        run(rollback_);
        lastError_ = reason;
    }
    return ok;
}

}  // namespace engine
