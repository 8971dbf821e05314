// Persistent preferences: a flat map from text keys to integer or float values, kept in one
// SQLite table and answered from an in-memory cache.
//
// Reads never touch the database. A write that leaves a key's type and value as they were does
// nothing at all; a write that changes something marks the key dirty, and commit() writes every
// dirty key in one transaction. The database runs in WAL mode with synchronous=NORMAL, so a
// crash loses at most the changes since the last commit and never damages the file.
//
// How the runtime drives it (all calls on the main thread):
//   - open once at start-up: `PrefsStore::open(path)`. Print `warning` on stderr when it is
//     set. On `error`, print it and carry on with `PrefsStore::open(":memory:")`, which keeps
//     nothing but never fails, so a store that cannot be read is never written over.
//   - `PrefsStore::installTerminationCommit()` once, before the frame loop (before SDL_Init,
//     whose own handlers then stay out of the way; installed later, it replaces them).
//   - `commit()` at the end of every frame and when the application is paused or sent to the
//     background; `commitBeforeExit()` at quit. Print `CommitResult::message` when it is not
//     empty: a failure is reported once, and once more when saving works again. What is still
//     dirty after commitBeforeExit() is lost: tell the user how many and `CommitResult::why`.
//   - check `PrefsStore::terminationRequested()` once per frame; when true, leave the loop,
//     commit, and exit normally. The destructor commits once more as a last resort.
//
// Type conversion: an int entry read with getFloat() gives the int converted to float. A float
// entry reads as an int only when it holds a whole number in the int range (1.0 is 1); any
// other float (0.6, 1.4, 3e9, infinity) reads as absent through getInt(), which then gives its
// default, so a flag stored as 0.6 is never taken for 1. Writing the other type to a key
// replaces its type.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

class PrefsStore {
public:
    // What a key holds.
    enum class ValueType : std::uint8_t { Absent, Int, Float };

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
    struct Counters {
        // sqlite3_step calls made, including those of open().
        std::uint64_t statements = 0;
        // Rows inserted or updated by commits.
        std::uint64_t rowsWritten = 0;
        // Transactions committed successfully.
        std::uint64_t commits = 0;
    };

    // Opens or creates the store at `path` and loads every entry into the cache. ":memory:"
    // keeps nothing past this object. A file that is not a readable store of ours (not a
    // database, damaged, or another table layout) is renamed to `<path>.corrupt-<UTC time>`
    // (with its -wal and -shm files) and a fresh store is started; `warning` then says so.
    // A file that cannot be written now (a read-only folder, a full disk) but can be read is
    // opened from what it holds: `warning` says so, and every commit tries to reach the file
    // again (at most once a second) until one saves. A file that cannot be read at all, is
    // locked, was written by a newer version, or is another program's database (tables, but
    // none of ours) is left untouched and reported in `error`.
    [[nodiscard]] static OpenResult open(const std::string& path);

    // `$XDG_DATA_HOME/drivetown/prefs.sqlite3`, else `~/.local/share/drivetown/prefs.sqlite3`.
    // Creates the folder; if that fails the path is still returned and open() reports it.
    static std::string defaultPath();

    // Installs SIGTERM and SIGINT handlers that only set a flag (async-signal-safe). A second
    // such signal while the flag is set ends the process at once with the default action.
    static void installTerminationCommit();
    // True once SIGTERM or SIGINT arrived after installTerminationCommit().
    static bool terminationRequested();
    // The signal that asked for termination, 0 before one did.
    static int terminationSignal();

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
    void setInt(std::string_view key, int value);
    void setFloat(std::string_view key, float value);

    // Writes every dirty key in one transaction. On failure the values stay dirty. A store
    // file deleted or moved away while the game runs is written anew at its path, in full.
    CommitResult commit();
    // The last commit as the game ends: it waits longer for another program's lock and tries
    // a file that could not be written at once. What stays dirty after it is lost.
    CommitResult commitBeforeExit();

    // A replay keeps the stored values its run started from. While tracking, the first use of
    // each key is noted; a first use that is a read of a present key is kept with the value it
    // found (a key written before any read needs no starting value).
    struct StoredValue {
        std::string key;
        ValueType type = ValueType::Int;
        int i = 0;
        float f = 0.0f;
    };
    void trackFirstReads(bool on) { tracking_ = on; }
    const std::vector<StoredValue>& firstReads() const { return firstReads_; }

    // Keys changed since the last successful commit.
    std::size_t dirtyCount() const { return dirty_.size(); }
    // Keys held; for a store opened empty, the keys this run wrote.
    std::size_t keyCount() const { return entries_.size(); }
    const Counters& counters() const { return counters_; }
    const std::string& path() const { return path_; }

private:
    struct Entry {
        ValueType type = ValueType::Int;
        bool dirty = false;
        int i = 0;
        float f = 0.0f;
    };
    struct KeyHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    using Map = std::unordered_map<std::string, Entry, KeyHash, std::equal_to<>>;

    explicit PrefsStore(std::string path);

    const Entry* find(std::string_view key) const;
    // Tracking first uses: `read` is the entry a read found (null for a write or an absent key).
    void noteUse(std::string_view key, const Entry* read, bool isRead) const;
    void markDirty(Map::value_type& kv);

    // Open steps; each returns an empty string on success, else what went wrong, and sets
    // corrupt_ when the file itself is at fault.
    std::string connect();
    std::string load();
    // Loads the entries from a read-only connection, then closes it.
    std::string loadReadOnly();
    // While offline: connects again, at most once a second. True when connected.
    bool reconnect();
    std::string run(const char* sql, std::string* out = nullptr);
    // Why a database with no table of ours must not become one: it holds another program's
    // tables. Empty for an empty database.
    std::string refuseForeign();
    // Writes the dirty keys through the open connection.
    CommitResult writeDirty();
    // sqlite3_step, counted.
    int step(sqlite3_stmt* s);
    // Remembers a failed call's result code and the system error behind it.
    void noteFailure(int rc);
    std::string lastError() const;
    // A failed step in a few words for the player: "disk full", "locked by another program".
    std::string describeFailure() const;
    // True when the file the connection writes is no longer at path_ (deleted or moved away).
    bool fileMoved() const;
    // Connects afresh at path_ and marks every entry dirty, so the next commit writes them all.
    bool startAnew();
    void close();

    std::string path_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* begin_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* commitStmt_ = nullptr;
    sqlite3_stmt* rollback_ = nullptr;
    Map entries_;
    // Node pointers stay valid while the map rehashes, so dirty keys are kept by address.
    std::vector<Map::value_type*> dirty_;
    Counters counters_;
    // True from a failed commit until the next successful one (failures are reported once).
    bool failing_ = false;
    // Why open() refused the file: it is damaged (move it aside) rather than unreachable.
    bool corrupt_ = false;
    // SQLite's primary result code of the last failed step of opening.
    int openFailure_ = 0;
    // The operating system's error number of that failure, when it had one.
    int openErrno_ = 0;
    // Why the last connect() failed, in the words of describeFailure().
    std::string connectFailure_;
    // Opened from a read-only look at the file, which could not be written then; commits try
    // to connect again.
    bool offline_ = false;
    // Steady-clock seconds of the last try to connect again.
    double lastReconnect_ = -1e9;
    // First uses while tracking (see trackFirstReads).
    bool tracking_ = false;
    mutable std::unordered_map<std::string, bool, KeyHash, std::equal_to<>> used_;
    mutable std::vector<StoredValue> firstReads_;
};

struct PrefsStore::OpenResult {
    std::unique_ptr<PrefsStore> store;
    // Set when the store could not be opened; nothing was changed on disk.
    std::string error;
    // Set when the store opened after moving a damaged file aside.
    std::string warning;
};

}  // namespace engine
