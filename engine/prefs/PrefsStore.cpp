/*
 * Keeps the cached preferences and their SQLite file in step, and decides what a failure means for
 * the values. open() ends with a connected store, an offline one holding what the file could still
 * give, or an error. From then on commit() carries changes to the file: a plain write, a reconnect
 * first, or a whole new file when the old one has vanished. Two flags steer this: offline_ lets
 * commits try to connect again, and failing_ keeps a lasting failure from being reported every
 * frame.
 */
#include "engine/prefs/PrefsStore.h"

#include <chrono>
#include <filesystem>
#include <system_error>

#include "engine/core/UserFolders.h"
#include "engine/prefs/DamagedFileAside.h"

namespace engine {

namespace {

// How often a store that cannot be written is tried again, at most.
constexpr double kReconnectSeconds = 0.5;

double steadySeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

}  // namespace

// An offline store is not reconnected here and the result is dropped, so a caller that wants to
// report losses must call commitBeforeExit() first.
PrefsStore::~PrefsStore() {
    if (db_.connected()) commit();
}

std::string PrefsStore::connectAndLoad() {
    std::string why = db_.connect(&cache_);
    // close() has to leave damaged() and failure() readable, because open() asks for both
    // afterwards.
    if (!why.empty()) db_.close();
    return why;
}

PrefsStore::OpenResult PrefsStore::open(const std::string& path) {
    OpenResult result;
    if (path.empty()) {
        result.error = "preferences store: empty path";
        return result;
    }

    std::unique_ptr<PrefsStore> store(new PrefsStore(path));
    const std::string why = store->connectAndLoad();
    if (why.empty()) {
        result.store = std::move(store);
        return result;
    }
    const bool damaged = store->db_.damaged();
    const bool inMemory = path == ":memory:";
    // Copied before loadReadOnly() makes another connection, which may fail for a reason of its
    // own.
    store->connectFailure_ = store->db_.failure();
    if (!damaged && !inMemory && store->db_.cannotWriteNow() && store->db_.loadReadOnly(store->cache_).empty()) {
        // What the file holds is known, so this run shows it and saves changes once the
        // file can be written again; the warning is the one message until then.
        store->offline_ = true;
        // Counts the failed open as already reported: failed commits stay quiet, and the first
        // that works says so.
        store->failing_ = true;
        result.warning = "preferences store " + path + " cannot be written now (" + store->connectFailure_ +
                         "); using what it holds, keeping changes and retrying";
        result.store = std::move(store);
        return result;
    }
    if (!damaged || inMemory) {
        result.error = "preferences store " + path + ": " + why + " (left untouched)";
        return result;
    }

    const MovedAside aside = moveDamagedFileAside(path);
    if (!aside.error.empty()) {
        result.error =
            "preferences store " + path + " is damaged (" + why + ") and could not be moved aside: " + aside.error;
        return result;
    }
    // A new object starts with an empty cache, so nothing half-loaded from the damaged file stays.
    // The old one is already closed, so its destructor commits nothing.
    store.reset(new PrefsStore(path));
    if (std::string fresh = store->connectAndLoad(); !fresh.empty()) {
        result.error = "preferences store " + path + " was damaged (" + why + "), moved it to " + aside.to +
                       ", but a fresh store could not be started: " + fresh;
        return result;
    }
    result.store = std::move(store);
    result.warning = "preferences store " + path + " could not be read (" + why + "); moved it to " + aside.to +
                     " and started a fresh store";
    return result;
}

std::string PrefsStore::defaultPath() {
    namespace fs = std::filesystem;
    const fs::path dir = userFolder(UserFolder::Data);
    std::error_code ec;
    fs::create_directories(dir, ec);
    return (dir / "prefs.sqlite3").string();
}

// --- reads ------------------------------------------------------------------------------------

int PrefsStore::getInt(std::string_view key) const { return getInt(key, 0); }

int PrefsStore::getInt(std::string_view key, int def) const { return intValue(key).value_or(def); }

std::optional<int> PrefsStore::intValue(std::string_view key) const {
    const PrefsValue* v = cache_.find(key);
    if (!v) return std::nullopt;
    return v->type == ValueType::Int ? std::optional<int>(v->i) : wholeInt(v->f);
}

float PrefsStore::getFloat(std::string_view key, float def) const {
    const PrefsValue* v = cache_.find(key);
    if (!v) return def;
    // Large ints can lose precision here: 16777217 reads as 16777216.
    return v->type == ValueType::Float ? v->f : static_cast<float>(v->i);
}

bool PrefsStore::hasKey(std::string_view key) const { return cache_.find(key) != nullptr; }

PrefsStore::ValueType PrefsStore::typeOf(std::string_view key) const {
    const PrefsValue* v = cache_.find(key);
    return v ? v->type : ValueType::Absent;
}

// --- commits ----------------------------------------------------------------------------------

bool PrefsStore::clear() {
    // The database goes first: if the cache were emptied and the delete then failed, the entries
    // would be gone now but back at the next start.
    if (!db_.connected() || !db_.removeAll().empty()) return false;
    cache_.clear();
    return true;
}

PrefsStore::CommitResult PrefsStore::commit() {
    // A frame without changes ends here, so a deleted file goes unnoticed until the next change.
    if (cache_.dirty().empty()) return {};
    // Our connection would still write the old file, which nobody will read again.
    if (db_.fileMoved()) return writeAnew();
    if (!db_.connected()) {
        if (!offline_) return {};
        // Said once already (at open); quiet until a commit works again.
        if (!reconnect()) {
            CommitResult result;
            result.saved = false;
            result.why = connectFailure_;
            return result;
        }
    }
    return writeDirty();
}

PrefsStore::CommitResult PrefsStore::commitBeforeExit() {
    if (cache_.dirty().empty()) return {};
    db_.waitLongForLocks(true);
    // A file that could not be written a moment ago is tried once more now.
    lastReconnect_ = -1e9;
    CommitResult result = commit();
    db_.waitLongForLocks(false);
    return result;
}

PrefsStore::CommitResult PrefsStore::writeAnew() {
    db_.close();
    const std::string notice = "preferences store " + path_ + " was deleted or moved away while the game ran; ";
    // The new file holds nothing yet: every value is written, dirty or not.
    cache_.markAllDirty();
    // Connects without loading, so the cache stays the source. If this fails, every key is still
    // dirty and a later commit through reconnect() writes the file in full.
    if (!db_.connect().empty()) {
        connectFailure_ = db_.failure();
        db_.close();
        offline_ = true;
        CommitResult result;
        result.saved = false;
        result.why = connectFailure_;
        if (!failing_)
            result.message = notice + "could not write it anew (" + result.why + "), keeping changes and retrying";
        failing_ = true;
        return result;
    }
    CommitResult result = writeDirty();
    // Replaces any message from writeDirty(), so one save gives one message.
    if (result.saved) result.message = notice + "wrote it anew";
    return result;
}

PrefsStore::CommitResult PrefsStore::writeDirty() {
    CommitResult result;
    if (!db_.write(cache_)) {
        result.saved = false;
        result.why = db_.failure();
        // If commits 1 to 3 fail and 4 works, 1 and 4 carry a message while 2 and 3 only fill in
        // `why`.
        if (!failing_) {
            failing_ = true;
            result.message =
                "could not save preferences to " + path_ + ": " + result.why + " (keeping them and retrying)";
        }
        return result;
    }
    // Must follow the successful write; cleared any earlier, a failed write would lose track of
    // the changes.
    cache_.clearDirty();
    if (failing_) {
        failing_ = false;
        result.message = "preferences saved to " + path_ + " again";
    }
    return result;
}

bool PrefsStore::reconnect() {
    const double now = steadySeconds();
    // After a try at 10.0 s, a commit at 10.3 s gives up at once and one at 10.5 s tries again.
    if (now - lastReconnect_ < kReconnectSeconds) return false;
    lastReconnect_ = now;
    // No cache is passed, so the file's older values cannot replace unsaved changes in memory.
    if (db_.connect().empty()) {
        offline_ = false;
        return true;
    }
    connectFailure_ = db_.failure();
    db_.close();
    return false;
}

}  // namespace engine
