/*
 * Keeps settings in a map in memory and sends what changed to an SQLite file in batches. Reads
 * look only at the map; a set, an addition or a delete alters the map at once and, when there is a
 * file, records the key as pending. write() turns the pending records into one list of changes for
 * SqliteStore and clears them only after it succeeds, so a failed batch goes out again with
 * whatever was changed since. A key with recorded deltas is also in the set of changed keys, and
 * that set is what write() walks.
 */
#include "engine/services/stored_settings.h"

#include "engine/core/current_run.h"
#include "engine/core/log.h"

#include <algorithm>

namespace engine {

namespace {

// Borrowed: nothing here deletes the store or resets this pointer, so whoever sets it must replace
// it before that store is destroyed.
StoredSettings* currentStore = nullptr;

}  // namespace

// Loaded values go straight into the map without being marked, so opening a file leaves nothing to
// write. A null file means the store lives in memory only.
StoredSettings::StoredSettings(std::unique_ptr<SqliteStore> file, Log* log) : file_(std::move(file)), log_(log) {
    if (!file_) return;
    for (auto& [key, value] : file_->readAll()) values_.emplace(std::move(key), std::move(value));
}

StoredSettings::~StoredSettings() { close(); }

std::unique_ptr<StoredSettings> StoredSettings::inMemory() {
    // The null log is never used: both error lines follow a failed write(), which needs a file.
    return std::unique_ptr<StoredSettings>(new StoredSettings(nullptr, nullptr));
}

std::unique_ptr<StoredSettings> StoredSettings::open(const std::filesystem::path& dataDir, Log& log) {
    return std::unique_ptr<StoredSettings>(new StoredSettings(SqliteStore::open(dataDir, log), &log));
}

int StoredSettings::getInt(std::string_view key) const { return getInt(key, 0); }

int StoredSettings::getInt(std::string_view key, int defaultValue) const {
    const StoredValue* value = find(key);
    // The kind must match exactly: a stored text "12" yields the default, not 12.
    const int* number = value ? std::get_if<int>(value) : nullptr;
    return number ? *number : defaultValue;
}

std::string StoredSettings::getString(std::string_view key) const {
    const StoredValue* value = find(key);
    const std::string* text = value ? std::get_if<std::string>(value) : nullptr;
    return text ? *text : std::string();
}

// An equal value may be skipped only if no additions are pending. With 10 loaded, addInt of 5
// makes 15; if setInt(15) then returned early, the commit would still add 5 to the file's value,
// giving 25 if another process had stored 20.
void StoredSettings::setInt(std::string_view key, int value) {
    const auto found = values_.find(key);
    if (found == values_.end()) {
        values_.emplace(std::string(key), value);
    } else if (found->second == StoredValue(value) && !additions_.contains(key)) {
        return;  // unchanged: nothing to write
    } else {
        found->second = value;
    }
    markWritten(key);
}

void StoredSettings::setString(std::string_view key, std::string_view value) {
    const auto found = values_.find(key);
    if (found == values_.end()) {
        values_.emplace(std::string(key), std::string(value));
    } else if (const std::string* text = std::get_if<std::string>(&found->second);
               text && *text == value && !additions_.contains(key)) {
        return;  // unchanged: nothing to write
    } else {
        found->second = std::string(value);
    }
    markWritten(key);
}

void StoredSettings::addInt(std::string_view key, long long delta) {
    // An absent key or a text counts as 0 here, and the text is replaced by the sum.
    const int sum = addSaturating(getInt(key), delta);
    // Written (set or deleted) earlier in this frame: the write of the new value stays a plain write.
    const bool written = changedKeys_.contains(key) && !additions_.contains(key);
    if (const auto found = values_.find(key); found != values_.end()) {
        found->second = sum;
    } else {
        values_.emplace(std::string(key), sum);
    }
    if (!file_) return;
    markChanged(key);
    // After setInt(5) and addInt(3) the pending write is simply the value 8; recording the delta
    // too would make it an addition to the file's old value.
    if (written) return;
    auto pending = additions_.find(key);
    if (pending == additions_.end()) pending = additions_.emplace(std::string(key), std::vector<long long>()).first;
    pending->second.push_back(delta);
}

bool StoredSettings::hasKey(std::string_view key) const { return find(key) != nullptr; }

const StoredValue* StoredSettings::find(std::string_view key) const {
    const auto found = values_.find(key);
    return found == values_.end() ? nullptr : &found->second;
}

void StoredSettings::deleteKey(std::string_view key) {
    const auto found = values_.find(key);
    if (found == values_.end()) return;
    values_.erase(found);
    markWritten(key);
}

void StoredSettings::deleteAll() {
    // Earlier pending changes can be dropped because their rows go as well. Changes made after
    // this are recorded anew and written after the rows are deleted.
    values_.clear();
    changedKeys_.clear();
    additions_.clear();
    deleteAllPending_ = file_ != nullptr;
}

std::vector<std::pair<std::string, StoredValue>> StoredSettings::entries() const {
    std::vector<std::pair<std::string, StoredValue>> all(values_.begin(), values_.end());
    // The map has no order of its own. Keys compare byte by byte, so "Zoo" comes before "apple".
    std::sort(all.begin(), all.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    return all;
}

void StoredSettings::markChanged(std::string_view key) {
    if (file_ && changedKeys_.find(key) == changedKeys_.end()) changedKeys_.emplace(key);
}

void StoredSettings::markWritten(std::string_view key) {
    // Dropping the deltas is what turns the key back into a plain write or delete.
    if (const auto pending = additions_.find(key); pending != additions_.end()) additions_.erase(pending);
    markChanged(key);
}

bool StoredSettings::write(std::chrono::milliseconds wait) {
    if (!file_ || (changedKeys_.empty() && !deleteAllPending_)) return true;
    // The entries point into changedKeys_, values_ and additions_, so none of these may lose an
    // element until the list is done with.
    std::vector<SqliteStore::Change> changes;
    changes.reserve(changedKeys_.size());
    for (const std::string& key : changedKeys_) {
        if (const auto pending = additions_.find(key); pending != additions_.end()) {
            changes.push_back({key, nullptr, &pending->second});
            continue;
        }
        const auto found = values_.find(key);
        // A changed key that is no longer in the map was deleted, which a null value without
        // additions tells the file.
        changes.push_back({key, found == values_.end() ? nullptr : &found->second});
    }
    if (file_->write(deleteAllPending_, changes, wait)) {
        // A counter now reads what the file holds: the sum on another process's value.
        for (const SqliteStore::Change& change : changes) {
            if (const auto found = values_.find(change.key); change.additions && found != values_.end())
                found->second = change.sum;
        }
        // Cleared only after the loop above, whose keys are views of the strings in this set.
        changedKeys_.clear();
        additions_.clear();
        deleteAllPending_ = false;
        commitFailing_ = false;
        return true;
    }
    return false;
}

void StoredSettings::commit() {
    // A false result implies a file, so file_ and log_ can be used below.
    if (!write(SqliteStore::frameWait) && !commitFailing_) {
        // Kept for the next commit; said once, not every frame.
        commitFailing_ = true;
        log_->error("Stored settings: could not save the settings (" + file_->lastError() +
                    "); trying again at the next commit");
    }
}

bool StoredSettings::close() {
    const bool saved = write(SqliteStore::closingWait);
    if (!saved) log_->error("Stored settings: the last changes could not be saved (" + file_->lastError() + ")");
    // A restore after damage then loses nothing this process saved.
    if (saved && file_) file_->refreshBackup(*log_);
    // From here write() has nothing to do and returns true, so the destructor can call close()
    // again after an explicit one. Changes that could not be saved stay readable in memory but are
    // no longer pending.
    file_.reset();
    changedKeys_.clear();
    additions_.clear();
    deleteAllPending_ = false;
    return saved;
}

StoredSettings& StoredSettings::current() { return currentOf(currentStore, "StoredSettings::current()"); }

void StoredSettings::setCurrent(StoredSettings* store) { currentStore = store; }

}  // namespace engine
