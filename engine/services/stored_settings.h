#pragma once

#include "engine/services/sqlite_store.h"

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <variant>
#include <vector>

namespace engine {

class Log;

// The game's persistent key-value store: each key holds a 32-bit integer or a text. Keys are case-
// sensitive and spaces count. Every write is visible at once; reads come from memory and never touch
// the file. Writes reach the file together at commit(), which the engine calls at the end of a frame:
// a crash or a power cut loses at most the frame being written.
class StoredSettings {
public:
    static std::unique_ptr<StoredSettings> inMemory();
    // Opens (or creates) "settings.db" in dataDir, creating the folder. Never fails: a damaged or
    // foreign file is moved aside and the last good backup (or an empty store) takes its place; a
    // file that cannot be written is read, and every commit then fails; if no file can be used at all
    // the store runs in memory. Error lines go to log, which must outlive the store.
    static std::unique_ptr<StoredSettings> open(const std::filesystem::path& dataDir, Log& log);
    ~StoredSettings();  // closes

    StoredSettings(const StoredSettings&) = delete;
    StoredSettings& operator=(const StoredSettings&) = delete;

    // 0 (or defaultValue) when the key is absent or holds a text.
    int getInt(std::string_view key) const;
    int getInt(std::string_view key, int defaultValue) const;
    // "" when the key is absent or holds an integer.
    std::string getString(std::string_view key) const;
    // A write of the other kind replaces the key's value.
    void setInt(std::string_view key, int value);
    void setString(std::string_view key, std::string_view value);
    // Read, add and write back; the sum stops at the 32-bit limits instead of overflowing. A counter
    // shared with other processes: at commit the addition is made, in one write transaction, to
    // the value the file then holds, so another process's committed change is never undone (a set
    // of the key in the same frame makes it a plain write again). Then the key reads that sum.
    void addInt(std::string_view key, long long delta);
    bool hasKey(std::string_view key) const;
    // The key's value, or null when absent (valid until the next write).
    const StoredValue* find(std::string_view key) const;
    void deleteKey(std::string_view key);
    void deleteAll();

    // Every key with its value, sorted by key.
    std::vector<std::pair<std::string, StoredValue>> entries() const;

    // Writes everything changed since the last commit in one transaction, synced to the disk: once
    // it returns, neither a crash nor a power cut loses it. Nothing to do in memory. Another process
    // writing to the file is waited for only briefly; a failed commit is reported once as an error
    // line and retried at the next commit.
    void commit();

    // The last commit, waiting as long as another process's write can take, then refreshes the
    // backup with what the file holds and lets go of the file (the store goes on in memory). False,
    // after an error line, when something changed could not be saved.
    bool close();

    // Whether the store is backed by a file (false in memory, when no file could be used, or after
    // close()).
    bool persistent() const { return file_ != nullptr; }

    // The running app's stored settings. Outside a run (no App is current) it throws NoCurrentRun:
    // there is no stand-in to fall back on.
    static StoredSettings& current();
    static void setCurrent(StoredSettings* store);

private:
    StoredSettings(std::unique_ptr<SqliteStore> file, Log* log);
    void markChanged(std::string_view key);
    // A set or a delete of the key: what is written at commit is its value, not a sum.
    void markWritten(std::string_view key);
    // Writes what changed since the last commit; true when it is saved (or there is no file).
    bool write(std::chrono::milliseconds wait);

    // Lets the maps be searched with a string_view without building a string.
    struct KeyHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view key) const { return std::hash<std::string_view>{}(key); }
    };

    std::unordered_map<std::string, StoredValue, KeyHash, std::equal_to<>> values_;
    // Keys written or deleted since the last commit; their current state is read from values_.
    std::unordered_set<std::string, KeyHash, std::equal_to<>> changedKeys_;
    // Changed keys that were only added to since the last commit: the deltas, in order.
    std::unordered_map<std::string, std::vector<long long>, KeyHash, std::equal_to<>> additions_;
    bool deleteAllPending_ = false;
    bool commitFailing_ = false;
    std::unique_ptr<SqliteStore> file_;
    Log* log_;
};

// Shorthand for the game's code: Prefs::getInt("Coins"), Prefs::setInt("Coins", 120), ... on the
// store of the running app.
class Prefs {
public:
    Prefs() = delete;

    static int getInt(std::string_view key) { return StoredSettings::current().getInt(key); }
    static int getInt(std::string_view key, int defaultValue) {
        return StoredSettings::current().getInt(key, defaultValue);
    }
    static std::string getString(std::string_view key) { return StoredSettings::current().getString(key); }
    static void setInt(std::string_view key, int value) { StoredSettings::current().setInt(key, value); }
    static void setString(std::string_view key, std::string_view value) {
        StoredSettings::current().setString(key, value);
    }
    static void addInt(std::string_view key, long long delta) { StoredSettings::current().addInt(key, delta); }
    static bool hasKey(std::string_view key) { return StoredSettings::current().hasKey(key); }
    static void deleteKey(std::string_view key) { StoredSettings::current().deleteKey(key); }
    static void deleteAll() { StoredSettings::current().deleteAll(); }
};

}  // namespace engine
