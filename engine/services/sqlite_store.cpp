#include "engine/services/sqlite_store.h"

#include "engine/core/log.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <stdio.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <limits>
#include <optional>
#include <system_error>
#include <thread>

namespace engine {

namespace {

namespace fs = std::filesystem;

// Marks a database as ours: a file without this id and version belongs to another program (or to a
// newer game) and is never written to.
constexpr int applicationId = 0x436d6e64;  // "Cmnd"
constexpr int schemaVersion = 1;

constexpr const char* notSaved = "; settings will not be saved in this run";
constexpr const char* noSpace = "no space left on device";

// How long opening waits for another process: its check, repair or backup refresh under the lock,
// or its write to the database.
constexpr std::chrono::milliseconds openWait{10'000};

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

bool somethingAt(const fs::path& path) {
    std::error_code ignored;
    return fs::symlink_status(path, ignored).type() != fs::file_type::not_found;
}

bool writable(const fs::path& path) { return ::access(path.c_str(), W_OK) == 0; }

// Pushes a file's bytes, or a folder's list of names (after a rename), to the disk.
void syncToDisk(const fs::path& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

// Held while a process checks, repairs or creates the settings file or refreshes its backup: an
// advisory lock on "settings.db.lock", released when the process ends, however it ends.
class FolderLock {
public:
    explicit FolderLock(const fs::path& file) {
        fd_ = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
        // Made by another user: the lock works as well through a descriptor that can only read.
        if (fd_ < 0 && errno == EACCES) fd_ = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd_ < 0) {
            error_ = std::strerror(errno);
            return;
        }
        const auto giveUp = std::chrono::steady_clock::now() + openWait;
        while (::flock(fd_, LOCK_EX | LOCK_NB) != 0) {
            if (errno != EWOULDBLOCK && errno != EINTR) {
                error_ = std::strerror(errno);
                return;
            }
            if (std::chrono::steady_clock::now() > giveUp) {
                error_ = "another process has held it for " + std::to_string(openWait.count() / 1000) + " s";
                return;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        locked_ = true;
    }
    ~FolderLock() {
        if (fd_ >= 0) ::close(fd_);  // closing releases the lock
    }
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

    bool locked() const { return locked_; }
    const std::string& error() const { return error_; }

private:
    int fd_ = -1;
    bool locked_ = false;
    std::string error_;
};

// A file name as an SQLite URI ("file:" and the path with every byte outside a safe set escaped), so
// that query parameters can follow it.
std::string fileUri(const fs::path& path) {
    std::string uri = "file:";
    for (const unsigned char c : path.string()) {
        if (std::isalnum(c) || std::strchr("/-._~", c)) {
            uri += static_cast<char>(c);
        } else {
            char escaped[4];
            std::snprintf(escaped, sizeof escaped, "%%%02X", c);
            uri += escaped;
        }
    }
    return uri;
}

Connection openConnection(const std::string& name, int flags, std::string& error) {
    sqlite3* raw = nullptr;
    const int result = sqlite3_open_v2(name.c_str(), &raw, flags | SQLITE_OPEN_NOMUTEX, nullptr);
    Connection db(raw);
    if (result != SQLITE_OK) {
        error = raw ? sqlite3_errmsg(raw) : sqlite3_errstr(result);
        return nullptr;
    }
    // Another process (the prefs command beside a running game) may be writing for a moment.
    sqlite3_busy_timeout(raw, static_cast<int>(openWait.count()));
    return db;
}

Connection openConnection(const fs::path& path, std::string& error) {
    return openConnection(path.string(), SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, error);
}

// Opens a file to judge it. Until it is judged usable nothing may be written into it, not even the
// checkpoint SQLite makes when the last connection closes.
Connection openForInspection(const fs::path& path, std::string& error) {
    Connection db = openConnection(path.string(), SQLITE_OPEN_READWRITE, error);
    if (db) sqlite3_db_config(db.get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    return db;
}

Statement prepare(sqlite3* db, const char* sql) {
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(db, sql, -1, &statement, nullptr);
    return Statement(statement);
}

// Whether SQLite's last failure on db was a full disk: SQLITE_FULL from a write, or an I/O error
// (growing the log's index file) of a system call that found no space.
bool diskFull(sqlite3* db) {
    const int code = sqlite3_errcode(db) & 0xff;
    return code == SQLITE_FULL || (code == SQLITE_IOERR && sqlite3_system_errno(db) == ENOSPC);
}

// SQLite's last failure on db for an error line; a full disk is named as such, not "disk I/O error".
std::string failureOf(sqlite3* db) { return diskFull(db) ? noSpace : sqlite3_errmsg(db); }

bool execute(sqlite3* db, const std::string& sql, std::string& error) {
    if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK) return true;
    error = failureOf(db);
    return false;
}

void bindText(sqlite3_stmt* statement, int index, std::string_view text) {
    // A key or text of zero length still needs a non-null pointer, or SQLite binds NULL.
    sqlite3_bind_text64(statement, index, text.empty() ? "" : text.data(), text.size(), SQLITE_STATIC, SQLITE_UTF8);
}

std::optional<long long> queryInt(sqlite3* db, const char* sql) {
    Statement statement = prepare(db, sql);
    if (!statement || sqlite3_step(statement.get()) != SQLITE_ROW) return std::nullopt;
    return sqlite3_column_int64(statement.get(), 0);
}

// SQLite's integrity report, from the row check stands on: a problem a line, under headings, in one
// or more rows; it can run to kilobytes. Error lines are short single lines: the first problem and
// how many more there are.
std::string integrityProblems(sqlite3_stmt* check) {
    constexpr std::size_t longest = 160;
    std::string first;
    int count = 0;
    do {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(check, 0));
        std::string_view rest = text ? text : "";
        while (!rest.empty()) {
            const std::size_t end = std::min(rest.find_first_of("\r\n"), rest.size());
            const std::string_view line = rest.substr(0, end);
            rest.remove_prefix(std::min(end + 1, rest.size()));
            if (line.empty() || line.starts_with("*** ")) continue;  // a heading such as "*** in database main ***"
            if (count++ == 0) first = line.substr(0, longest);
        }
    } while (sqlite3_step(check) == SQLITE_ROW);
    if (count == 0) return "failed";
    if (count == 1) return first;
    return first + ", and " + std::to_string(count - 1) + (count == 2 ? " more problem" : " more problems");
}

struct Inspection {
    enum class Verdict {
        Missing,      // no file at all
        Empty,        // no bytes, or a database with nothing in it: nothing to lose, it can become ours
        Usable,       // our settings database
        Unusable,     // damaged or foreign: it must be moved aside
        Unavailable,  // could not be read at all (no permission, an I/O error): left alone
    };
    Verdict verdict;
    std::string reason;
    bool diskFull = false;  // unavailable because the disk is full: it can still be read
};
using Verdict = Inspection::Verdict;

Inspection readFailure(sqlite3* db) {
    const int code = sqlite3_errcode(db) & 0xff;
    if (code == SQLITE_NOTADB || code == SQLITE_CORRUPT)
        return {Verdict::Unusable, "damaged (" + std::string(sqlite3_errmsg(db)) + ")"};
    return {Verdict::Unavailable, failureOf(db), diskFull(db)};
}

Inspection inspect(sqlite3* db) {
    {
        Statement check = prepare(db, "PRAGMA integrity_check");
        if (!check || sqlite3_step(check.get()) != SQLITE_ROW) return readFailure(db);
        const auto* first = reinterpret_cast<const char*>(sqlite3_column_text(check.get(), 0));
        if (std::string_view(first ? first : "") != "ok")
            return {Verdict::Unusable, "damaged (integrity check: " + integrityProblems(check.get()) + ")"};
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

// Judges what lies at path before SQLite touches it: SQLite would take a short file for a new
// database, and would delete the write-ahead log of a file without pages.
Inspection inspectBytes(const fs::path& path) {
    std::error_code ec;
    const fs::file_status status = fs::status(path, ec);
    if (status.type() == fs::file_type::not_found) return {Verdict::Missing, ""};
    if (ec) return {Verdict::Unavailable, ec.message()};
    if (status.type() != fs::file_type::regular) return {Verdict::Unusable, "not a regular file"};
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return {Verdict::Unavailable, std::strerror(errno)};
    constexpr char header[] = "SQLite format 3";  // 16 bytes with its terminating zero
    char start[sizeof header] = {};
    const ssize_t got = ::read(fd, start, sizeof start);
    ::close(fd);
    if (got < 0) return {Verdict::Unavailable, std::strerror(errno)};
    if (got == 0) return {Verdict::Empty, ""};
    if (got < static_cast<ssize_t>(sizeof header) || std::memcmp(start, header, sizeof header) != 0)
        return {Verdict::Unusable, "damaged (not an SQLite database)"};
    return {Verdict::Usable, ""};
}

Inspection openAndInspect(const fs::path& path, Connection& db) {
    db.reset();
    Inspection bytes = inspectBytes(path);
    if (bytes.verdict != Verdict::Usable) return bytes;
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

// Tries "<path>.<what>-<UTC time>", then "-2", "-3"... until place(candidate) succeeds without
// replacing anything. place returns 0 on success or an errno value. Returns the name, or empty.
template <class Place>
fs::path placeAside(const fs::path& path, std::string_view what, Place place, std::string& error) {
    const fs::path base = withSuffix(path, "." + std::string(what) + "-" + utcStamp());
    for (int attempt = 1; attempt < 1000; ++attempt) {
        const fs::path aside = attempt == 1 ? base : withSuffix(base, "-" + std::to_string(attempt));
        const int result = place(aside);
        if (result == 0) return aside;
        if (result != EEXIST) {
            error = std::strerror(result);
            return {};
        }
    }
    error = "too many such files already";
    return {};
}

// Gives the unusable file a second name that no earlier one has: "settings.db.damaged-<UTC time>",
// then "-2", "-3"... The bytes are never changed. Its write-ahead log and journal go with it: they
// belong to that file and must never be applied to another. Returns the new name, or empty.
fs::path keepAside(const fs::path& db, std::string& error) {
    const fs::path aside = placeAside(
        db, "damaged",
        [&db](const fs::path& candidate) {
            // A folder can have no second name: it is renamed aside (never over anything).
            std::error_code ec;
            if (fs::is_directory(fs::symlink_status(db, ec)))
                return ::renameat2(AT_FDCWD, db.c_str(), AT_FDCWD, candidate.c_str(), RENAME_NOREPLACE) == 0 ? 0
                                                                                                          : errno;
            // A hard link keeps settings.db in place until its replacement is renamed over it, so a
            // crash here never leaves the folder without a settings file.
            if (::link(db.c_str(), candidate.c_str()) == 0) return 0;
            if (errno == EEXIST) return EEXIST;
            // No hard links on this file system: copy (copy_file never replaces an existing file).
            if (fs::copy_file(db, candidate, ec)) return 0;
            return ec == std::errc::file_exists ? EEXIST : (ec.value() ? ec.value() : EIO);
        },
        error);
    if (aside.empty()) return {};
    std::error_code ignored;
    for (const char* suffix : {"-wal", "-journal"}) {
        if (somethingAt(withSuffix(db, suffix))) fs::rename(withSuffix(db, suffix), withSuffix(aside, suffix), ignored);
    }
    fs::remove(withSuffix(db, "-shm"), ignored);
    return aside;
}

// Renames an unusable backup out of the way as "settings.db.bak.<what>-<UTC time>", never replacing
// anything: "unusable" for what is not a file (a folder, a pipe), "damaged" for a file whose bytes
// may still hold settings. Returns the new name, or empty.
fs::path moveBackupAside(const fs::path& backup, std::string_view what, std::string& error) {
    return placeAside(
        backup, what,
        [&backup](const fs::path& candidate) {
            return ::renameat2(AT_FDCWD, backup.c_str(), AT_FDCWD, candidate.c_str(), RENAME_NOREPLACE) == 0 ? 0
                                                                                                            : errno;
        },
        error);
}

// Replaces the unusable (or empty, or missing) settings.db by a checked copy of the backup, or by
// nothing (a fresh store begins) when there is no backup or it is unusable too, after keeping the
// unusable file aside. A backup that merely cannot be read now (no permission, an I/O error) may
// still be good: then both files are left as they are and this run keeps its settings in memory.
// Writes the one error line that tells what happened. Runs under the folder lock.
bool replaceUnusable(const fs::path& db, bool dbPresent, const std::string& reason, Log& log) {
    const fs::path backup = withSuffix(db, ".bak");
    const fs::path candidate = withSuffix(db, ".restoring");
    const std::string what = "Stored settings: " + db.string() + " is " + reason;
    removeDatabaseFiles(candidate);

    std::string backupProblem;  // why a fresh store begins; empty when the backup is restored
    std::error_code ec;
    const fs::file_type backupType = fs::status(backup, ec).type();
    if (backupType == fs::file_type::not_found) {
        backupProblem = "there is no backup " + backup.string();
    } else if (backupType != fs::file_type::regular) {
        // A folder or a pipe can hold no settings, and a pipe would never finish being read.
        std::string error;
        const fs::path aside = moveBackupAside(backup, "unusable", error);
        backupProblem = "the backup " + backup.string() + " is not a regular file" +
                        (aside.empty() ? " (" + error + ")" : " (moved aside to " + aside.string() + ")");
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
                            (inspection.verdict == Verdict::Empty ? "an empty database" : inspection.reason) + ")";
            // Its bytes may still hold settings a tool can save: moved aside now, before the fresh
            // store's backup could take its name.
            std::string error;
            const fs::path aside = moveBackupAside(backup, "damaged", error);
            if (aside.empty()) {
                log.error(what + "; " + backupProblem + " and could not be moved aside (" + error + ")" + notSaved);
                return false;
            }
            backupProblem += " and was moved aside to " + aside.string();
        }
    }

    fs::path aside;
    if (dbPresent) {
        std::string error;
        aside = keepAside(db, error);
        if (aside.empty()) {
            removeDatabaseFiles(candidate);
            log.error(what + " and could not be moved aside (" + error + ")" + notSaved);
            return false;
        }
    }
    if (backupProblem.empty()) {
        syncToDisk(candidate);
        fs::rename(candidate, db, ec);
    } else if (dbPresent) {
        fs::remove(db, ec);
    }
    if (ec) {
        removeDatabaseFiles(candidate);
        log.error(what + "; kept it as " + aside.string() + " but could not replace it (" + ec.message() + ")" +
                  notSaved);
        return false;
    }
    syncToDisk(db.parent_path());
    const std::string keptAs = dbPresent ? "; moved it aside to " + aside.string() : "";
    if (backupProblem.empty()) {
        log.error(what + keptAs + " and restored the last good backup " + backup.string());
    } else {
        log.error(what + keptAs + "; " + backupProblem + ", so a fresh store was begun");
    }
    return true;
}

// Write-ahead log: a commit appends to the log and is atomic, so a crash at any moment keeps the
// last commit. synchronous=FULL: every commit is synced to the disk before it returns, so a power
// cut loses nothing that was committed either. Frames that write are few (a mission's end, a
// purchase); the sync costs a few hundred microseconds on them.
bool prepareForUse(sqlite3* db, std::string& error) {
    return execute(db, "PRAGMA journal_mode = WAL", error) && execute(db, "PRAGMA synchronous = FULL", error);
}

// Gives an empty database the settings table and marks it as ours, in one transaction that first
// looks again: a second process that got here too finds the table made and changes nothing.
bool createSchema(sqlite3* db, std::string& error) {
    if (!execute(db, "BEGIN IMMEDIATE", error)) return false;
    const auto tables = queryInt(db, "SELECT count(*) FROM sqlite_schema");
    const bool ok = tables &&
                    (*tables > 0 ||
                     execute(db,
                             "CREATE TABLE settings ("
                             " key TEXT PRIMARY KEY NOT NULL,"
                             " value NOT NULL CHECK (typeof(value) = 'text' OR"
                             "  (typeof(value) = 'integer' AND value BETWEEN -2147483648 AND 2147483647))"
                             ") WITHOUT ROWID;"
                             "PRAGMA application_id = " +
                                 std::to_string(applicationId) +
                                 ";PRAGMA user_version = " + std::to_string(schemaVersion),
                             error)) &&
                    execute(db, "COMMIT", error);
    if (!tables) error = sqlite3_errmsg(db);
    if (!ok) sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    return ok;
}

// Runs step again while it fails on a lock another process holds, for up to the open's wait. SQLite
// does not wait by itself when that could deadlock: a change of journal mode while another
// connection is about to write.
template <class Step>
bool untilNotBusy(sqlite3* db, Step step) {
    const auto giveUp = std::chrono::steady_clock::now() + openWait;
    while (!step()) {
        if ((sqlite3_errcode(db) & 0xff) != SQLITE_BUSY || std::chrono::steady_clock::now() > giveUp) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

// Temporary copies of the backup left by a process that was killed while it made one.
constexpr std::string_view backupTemporaryPrefix = ".bak.tmp-";

void removeStaleBackupTemporaries(const fs::path& db) {
    const std::string prefix = db.filename().string() + std::string(backupTemporaryPrefix);
    std::error_code ec;
    for (fs::directory_iterator entry(db.parent_path(), ec), end; !ec && entry != end; entry.increment(ec)) {
        if (entry->path().filename().string().starts_with(prefix)) removeDatabaseFiles(entry->path());
    }
}

// Copies the live database into settings.db.bak through a temporary file of a name of its own,
// checks the copy, and renames it over the backup, so the backup is always a whole, good database.
// Runs under the folder lock at open, after the integrity check passed, and at a clean close; the
// file holds a few pages, so this costs about a millisecond.
void copyIntoBackup(sqlite3* live, const fs::path& db, Log& log) {
    const fs::path backup = withSuffix(db, ".bak");
    std::string pattern = withSuffix(db, std::string(backupTemporaryPrefix) + "XXXXXX").string();
    std::string error;
    bool copied = false;
    const int fd = ::mkstemp(pattern.data());
    const fs::path temporary = pattern;
    if (fd < 0) {
        error = std::strerror(errno);
    } else {
        ::close(fd);
        // The copy is synced once, whole, before it is renamed into place; until then it is nobody's.
        Connection copy = openConnection(temporary, error);
        if (copy && !execute(copy.get(), "PRAGMA journal_mode = OFF; PRAGMA synchronous = OFF", error)) copy.reset();
        if (copy) {
            if (sqlite3_backup* job = sqlite3_backup_init(copy.get(), "main", live, "main")) {
                copied = sqlite3_backup_step(job, -1) == SQLITE_DONE;
                sqlite3_backup_finish(job);
            }
            if (!copied) error = sqlite3_errmsg(copy.get());
        }
    }
    if (copied) {
        Connection check;
        const Inspection inspection = openAndInspect(temporary, check);
        // A good copy may be closed normally, which tidies away the log files the check made.
        if (inspection.verdict == Verdict::Usable) sqlite3_db_config(check.get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
        if (inspection.verdict != Verdict::Usable) {
            copied = false;
            error = "the copy failed its check: " + (inspection.reason.empty() ? "empty" : inspection.reason);
        }
    }
    std::error_code ec;
    if (copied) {
        syncToDisk(temporary);
        fs::rename(temporary, backup, ec);
        if (!ec) syncToDisk(db.parent_path());
    }
    if (!copied || ec) {
        removeDatabaseFiles(temporary);
        log.error("Stored settings: could not refresh the backup " + backup.string() + " (" +
                  (ec ? ec.message() : error) + ")");
    }
}

// Whether no connection can be writing the file: its write-ahead log is absent, or empty while the
// log's index beside it is shorter than the one page (32 KiB) every connection in use maps. A try to
// open the file on a full disk leaves an empty log and a 3-byte index.
bool noProcessWriting(const fs::path& db) {
    const fs::path wal = withSuffix(db, "-wal");
    const fs::path shm = withSuffix(db, "-shm");
    if (!somethingAt(wal)) return true;
    std::error_code ec;
    if (fs::file_size(wal, ec) != 0 || ec) return false;
    if (!somethingAt(shm)) return true;
    const std::uintmax_t indexSize = fs::file_size(shm, ec);
    return !ec && indexSize < 32 * 1024;
}

// A settings file that this process may not change, in a folder it may not write to, or on a full
// disk: read it as it is. Without a write-ahead log, all of it is in the file, which nobody can
// change without first making it writable; SQLite then reads it as it stands, creating no log
// files beside it (which it could not, or which would be left behind read-only). cause says why
// it cannot be written.
Connection openReadOnly(const fs::path& db, const std::string& cause, Log& log) {
    Inspection inspection = inspectBytes(db);
    Connection connection;
    if (inspection.verdict == Verdict::Usable) {
        const bool unchanging = noProcessWriting(db);
        std::string error;
        connection = openConnection(fileUri(db) + (unchanging ? "?immutable=1" : ""),
                                    SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, error);
        inspection = connection ? inspect(connection.get()) : Inspection{Verdict::Unavailable, error};
    }
    if (inspection.verdict == Verdict::Usable) return connection;
    const std::string& readOnly = cause;
    std::string problem;
    switch (inspection.verdict) {
        case Verdict::Missing:
            problem = "cannot create " + db.string() + " (" + readOnly + ")";
            break;
        case Verdict::Empty:
        case Verdict::Unusable:
            problem = db.string() + " is " + (inspection.reason.empty() ? "empty" : inspection.reason) +
                      " and cannot be replaced (" + readOnly + ")";
            break;
        default:
            problem = "cannot read " + db.string() + " (" + inspection.reason + ")";
    }
    log.error("Stored settings: " + problem + notSaved);
    return nullptr;
}

}  // namespace

int addSaturating(int value, long long delta) {
    // Every delta beyond 2^32 either way saturates alike; bounding it first keeps the sum in 64 bits.
    constexpr long long bound = 1LL << 32;
    const long long sum = value + std::clamp(delta, -bound, bound);
    return static_cast<int>(
        std::clamp<long long>(sum, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

SqliteStore::SqliteStore(sqlite3* db, fs::path file, std::string readOnlyReason)
    : db_(db), file_(std::move(file)), readOnly_(!readOnlyReason.empty()), readOnlyReason_(std::move(readOnlyReason)) {
    struct stat status{};
    if (::stat(file_.c_str(), &status) == 0) {
        device_ = status.st_dev;
        inode_ = status.st_ino;
    }
}

std::unique_ptr<SqliteStore> SqliteStore::open(const fs::path& dataDir, Log& log) {
    std::error_code ec;
    fs::create_directories(dataDir, ec);
    if (ec) {
        log.error("Stored settings: cannot create the data folder " + dataDir.string() + " (" + ec.message() + ")" +
                  notSaved);
        return nullptr;
    }
    const fs::path db = dataDir / fileName;
    // What is there is read as it stands when it cannot be written: cause says why.
    const auto readOnlyStore = [&db, &log](const std::string& cause) {
        Connection connection = openReadOnly(db, cause, log);
        return std::unique_ptr<SqliteStore>(connection ? new SqliteStore(connection.release(), db, cause) : nullptr);
    };
    // Nothing can be repaired or created in a folder that cannot be written; what is there is read.
    if (!writable(dataDir)) return readOnlyStore("the folder " + dataDir.string() + " is read-only");

    const FolderLock lock(withSuffix(db, ".lock"));
    if (!lock.locked()) {
        log.error("Stored settings: cannot lock " + withSuffix(db, ".lock").string() + " (" + lock.error() + ")" +
                  notSaved);
        return nullptr;
    }
    removeStaleBackupTemporaries(db);
    if (somethingAt(db) && !writable(db)) return readOnlyStore(db.string() + " is read-only");

    Connection connection;
    Inspection inspection = openAndInspect(db, connection);
    // A full disk leaves SQLite no room for the log's index, which a connection that may write
    // needs even to read; the file itself is intact.
    if (inspection.diskFull) {
        connection.reset();
        return readOnlyStore(noSpace);
    }
    // A log or journal without its database means nothing and must not be applied to a new one.
    if (inspection.verdict == Verdict::Missing) removeDatabaseFiles(db);
    const bool present = inspection.verdict != Verdict::Missing;
    // Beside a backup, an empty or missing file is not a first start: the settings were lost.
    const bool fresh = !present || inspection.verdict == Verdict::Empty;
    if (fresh && somethingAt(withSuffix(db, ".bak"))) inspection = {Verdict::Unusable, present ? "empty" : "missing"};
    if (inspection.verdict == Verdict::Unusable) {
        connection.reset();
        if (!replaceUnusable(db, present, inspection.reason, log)) return nullptr;
        inspection = openAndInspect(db, connection);
    }

    std::string error;
    if (inspection.verdict == Verdict::Missing || inspection.verdict == Verdict::Empty) {
        connection = openConnection(db, error);
        if (!connection || !untilNotBusy(connection.get(), [&] {
                return prepareForUse(connection.get(), error) && createSchema(connection.get(), error);
            })) {
            log.error("Stored settings: cannot create " + db.string() + " (" + error + ")" + notSaved);
            return nullptr;
        }
    } else if (inspection.verdict == Verdict::Usable) {
        sqlite3_db_config(connection.get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
        if (!untilNotBusy(connection.get(), [&] { return prepareForUse(connection.get(), error); })) {
            if (diskFull(connection.get())) {
                sqlite3_db_config(connection.get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
                connection.reset();
                return readOnlyStore(noSpace);
            }
            log.error("Stored settings: cannot set up " + db.string() + " (" + error + ")" + notSaved);
            return nullptr;
        }
    } else {
        log.error("Stored settings: cannot use " + db.string() + " (" + inspection.reason + ")" + notSaved);
        return nullptr;
    }
    copyIntoBackup(connection.get(), db, log);

    std::unique_ptr<SqliteStore> store(new SqliteStore(connection.release(), db, ""));
    if (!store->prepareStatements()) {
        log.error("Stored settings: cannot use " + db.string() + " (" + sqlite3_errmsg(store->db_) + ")" + notSaved);
        return nullptr;
    }
    return store;
}

void SqliteStore::refreshBackup(Log& log) {
    if (readOnly_) return;
    const fs::path lockFile = withSuffix(file_, ".lock");
    const FolderLock lock(lockFile);
    if (!lock.locked()) {
        log.error("Stored settings: could not refresh the backup " + withSuffix(file_, ".bak").string() +
                  " (cannot lock " + lockFile.string() + ": " + lock.error() + ")");
        return;
    }
    // Another process that found the file damaged has kept it aside and restored or begun another:
    // this connection's file is no longer the settings, and the backup is that process's to keep.
    struct stat status{};
    if (::stat(file_.c_str(), &status) != 0 || status.st_dev != device_ || status.st_ino != inode_) return;
    copyIntoBackup(db_, file_, log);
}

bool SqliteStore::prepareStatements() {
    const auto make = [this](sqlite3_stmt*& statement, const char* sql) {
        return sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, &statement, nullptr) == SQLITE_OK;
    };
    return make(begin_, "BEGIN IMMEDIATE") && make(commit_, "COMMIT") && make(rollback_, "ROLLBACK") &&
           make(put_, "REPLACE INTO settings (key, value) VALUES (?1, ?2)") &&
           make(erase_, "DELETE FROM settings WHERE key = ?1") && make(eraseAll_, "DELETE FROM settings") &&
           make(select_, "SELECT value FROM settings WHERE key = ?1");
}

SqliteStore::~SqliteStore() {
    for (sqlite3_stmt* statement : {begin_, commit_, rollback_, put_, erase_, eraseAll_, select_}) sqlite3_finalize(statement);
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
    if (result != SQLITE_DONE) lastError_ = failureOf(db_);
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    return result == SQLITE_DONE;
}

bool SqliteStore::syncsEveryCommit() const {
    const auto mode = queryInt(db_, "PRAGMA synchronous");
    return mode && *mode >= 2;  // FULL or EXTRA
}

bool SqliteStore::write(bool deleteAllFirst, std::vector<Change>& changes, std::chrono::milliseconds busyWait) {
    if (readOnly_) {
        lastError_ = readOnlyReason_;
        return false;
    }
    sqlite3_busy_timeout(db_, static_cast<int>(busyWait.count()));
    bool ok = run(begin_) && (!deleteAllFirst || run(eraseAll_));
    for (auto change = changes.begin(); ok && change != changes.end(); ++change) {
        if (change->additions) {
            ok = add(*change);
            continue;
        }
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
#ifdef __EMSCRIPTEN__
    // In the browser the data folder lives in memory until the page copies it to IndexedDB.
    if (ok) EM_ASM({ if (Module.storeCommitted) Module.storeCommitted(); });
#endif
    return ok;
}

// Reads the key's integer inside the write transaction, which holds the file's write lock, so no
// other process's commit can come between the read and the write of the sum.
bool SqliteStore::add(Change& change) {
    bindText(select_, 1, change.key);
    const int step = sqlite3_step(select_);
    int sum = 0;  // a text or an absent key counts as 0, as the game reads it
    if (step == SQLITE_ROW && sqlite3_column_type(select_, 0) == SQLITE_INTEGER) {
        const sqlite3_int64 stored = sqlite3_column_int64(select_, 0);
        if (stored >= std::numeric_limits<int>::min() && stored <= std::numeric_limits<int>::max())
            sum = static_cast<int>(stored);
    }
    const bool read = step == SQLITE_ROW || step == SQLITE_DONE;
    if (!read) lastError_ = failureOf(db_);
    sqlite3_reset(select_);
    sqlite3_clear_bindings(select_);
    if (!read) return false;
    for (const long long delta : *change.additions) sum = addSaturating(sum, delta);
    change.sum = sum;
    bindText(put_, 1, change.key);
    sqlite3_bind_int(put_, 2, sum);
    return run(put_);
}

}  // namespace engine
