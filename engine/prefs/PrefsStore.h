// Persistent preferences: a flat map from text keys to integer or float values, kept in one
// SQLite table and answered from an in-memory cache.
//
// Reads never touch the database. A write that leaves a key's type and value as they were does
// nothing at all; a write that changes something marks the key dirty, and commit() writes every
// dirty key in one transaction. The database runs in WAL mode with synchronous=NORMAL, so a
// crash loses at most the changes since the last commit and never damages the file.
//
// This class decides what to do when the file misbehaves; PrefsCache holds the values,
// PrefsDatabase talks to SQLite, and moveDamagedFileAside keeps a damaged file for recovery.
//
// How the runtime drives it (all calls on the main thread):
//   - open once at start-up: `PrefsStore::open(path)`. Print `warning` on stderr when it is
//     set. On `error`, print it and carry on with `PrefsStore::open(":memory:")`, which keeps
//     nothing but never fails, so a store that cannot be read is never written over.
//   - `commit()` at the end of every frame and when the application is paused or sent to the
//     background; `commitBeforeExit()` at quit, and on the way out after a termination signal.
//     Print `CommitResult::message` when it is not empty: a failure is reported once, and once
//     more when saving works again. What is still dirty after commitBeforeExit() is lost: tell
//     the user how many and `CommitResult::why`. The destructor commits once more as a last
//     resort.
//
// Type conversion: an int entry read with getFloat() gives the int converted to float. A float
// entry reads as an int only when it holds a whole number in the int range (1.0 is 1); any
// other float (0.6, 1.4, 3e9, infinity) reads as absent through getInt(), which then gives its
// default, so a flag stored as 0.6 is never taken for 1. Writing the other type to a key
// replaces its type.
#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/prefs/PrefsCache.h"
#include "engine/prefs/PrefsDatabase.h"

namespace engine {

class PrefsStore {
public:
    // What a key holds.
    using ValueType = PrefsValueType;

    // Outcome of open(). Exactly one of `store` and `error` is set.
    struct OpenResult;

    // Outcome of one commit().
    struct CommitResult {
        // True when every written value is now in the database (or nothing was dirty).
        bool saved = true;
        // For the user, on stderr: set on the first failure after a success (the values stay
        // dirty and the next commit retries) and on the first success after failures.
        std::string message;
        // Why the values were not saved, in a few words ("disk full"); empty when saved.
        std::string why;
    };

    // Work done against the database since open, for tests and diagnostics.
    using Counters = PrefsDatabase::Counters;

    // Opens or creates the store at `path` and loads every entry into the cache. ":memory:"
    // keeps nothing past this object. A file that is not a readable store of ours (not a
    // database, damaged, or another table layout) is renamed to `<path>.corrupt-<UTC time>`
    // (with its -wal and -shm files) and a fresh store is started; `warning` then says so.
    // A file that cannot be written now (a read-only folder, a full disk) but can be read is
    // opened from what it holds: `warning` says so, and every commit tries to reach the file
    // again (at most twice a second) until one saves. A file that cannot be read at all, is
    // locked, was written by a newer version, or is another program's database (tables, but
    // none of ours) is left untouched and reported in `error`.
    [[nodiscard]] static OpenResult open(const std::string& path);

    // `$XDG_DATA_HOME/drivetown/prefs.sqlite3`, else `~/.local/share/drivetown/prefs.sqlite3`.
    // Creates the folder; if that fails the path is still returned and open() reports it.
    static std::string defaultPath();

    ~PrefsStore();
    PrefsStore(const PrefsStore&) = delete;
    PrefsStore& operator=(const PrefsStore&) = delete;

    // The stored value, or 0 / `def` when the key is absent or holds no whole int.
    int getInt(std::string_view key) const;
    int getInt(std::string_view key, int def) const;
    // The key's value as an int: none when it is absent or holds no whole int.
    std::optional<int> intValue(std::string_view key) const;
    float getFloat(std::string_view key, float def) const;
    bool hasKey(std::string_view key) const;
    // For tools that show a value as it is stored (the automation console).
    ValueType typeOf(std::string_view key) const;

    // A later read in the same run returns the value; commit() makes it last. A NaN cannot be
    // stored (the database would turn it into NULL), so setFloat ignores it.
    void setInt(std::string_view key, int value) { cache_.setInt(key, value); }
    void setFloat(std::string_view key, float value) { cache_.setFloat(key, value); }

    // Writes every dirty key in one transaction. On failure the values stay dirty. A store
    // file deleted or moved away while the game runs is written anew at its path, in full.
    CommitResult commit();
    // Deletes every entry, from the database too: the store holds what a new one would.
    // False, with every entry kept, when the database cannot be changed now.
    bool clear();
    // The last commit as the game ends: it waits longer for another program's lock and tries
    // a file that could not be written at once. What stays dirty after it is lost.
    CommitResult commitBeforeExit();

    // A replay keeps the stored values its run started from. While tracking, the first use of
    // each key is noted; a first use that is a read of a present key is kept with the value it
    // found (a key written before any read needs no starting value).
    using StoredValue = PrefsCache::StoredValue;
    void trackFirstReads(bool on) { cache_.trackFirstReads(on); }
    const std::vector<StoredValue>& firstReads() const { return cache_.firstReads(); }

    // Keys changed since the last successful commit.
    std::size_t dirtyCount() const { return cache_.dirty().size(); }
    // Keys held; for a store opened empty, the keys this run wrote.
    std::size_t keyCount() const { return cache_.size(); }
    const Counters& counters() const { return db_.counters(); }
    const std::string& path() const { return path_; }

private:
    explicit PrefsStore(std::string path) : path_(path), db_(std::move(path)) {}

    // Connects and loads; an empty string on success, else what went wrong.
    std::string connectAndLoad();
    // Writes the dirty keys through the open connection, with the messages of a failure and
    // of saving again.
    CommitResult writeDirty();
    // The file was deleted or moved away under the connection: starts it anew at path_.
    CommitResult writeAnew();
    // While offline: connects again, at most twice a second. True when connected.
    bool reconnect();

    std::string path_;
    PrefsCache cache_;
    PrefsDatabase db_;
    // True from a failed commit until the next successful one (failures are reported once).
    bool failing_ = false;
    // The file could not be written when last tried; commits try to connect again.
    bool offline_ = false;
    // Why the last connection failed, in the words of PrefsDatabase::failure().
    std::string connectFailure_;
    // Steady-clock seconds of the last try to connect again.
    double lastReconnect_ = -1e9;
};

struct PrefsStore::OpenResult {
    std::unique_ptr<PrefsStore> store;
    // Set when the store could not be opened; nothing was changed on disk.
    std::string error;
    // Set when the store opened after moving a damaged file aside.
    std::string warning;
};

}  // namespace engine
