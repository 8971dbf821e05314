// The store's SQLite file: one connection, the checks that make a file ours before anything is
// written to it, loading every entry, and writing the dirty ones in one transaction.
//
// The database runs in WAL mode with synchronous=NORMAL, so a crash loses at most the changes
// since the last commit and never damages the file. A commit waits briefly for another
// program's write lock (it runs inside the frame) and fails rather than stall; the last commit
// as the game ends may wait longer. A failure is kept as SQLite's result code and the system
// error behind it, and said in a few words for the player ("disk full").
#pragma once

#include <cstdint>
#include <string>

#include "engine/prefs/PrefsCache.h"

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

class PrefsDatabase {
public:
    // Work done against the database, for tests and diagnostics.
    struct Counters {
        // sqlite3_step calls made, including those of opening.
        std::uint64_t statements = 0;
        // Rows inserted or updated by writes.
        std::uint64_t rowsWritten = 0;
        // Transactions committed successfully.
        std::uint64_t commits = 0;
    };

    explicit PrefsDatabase(std::string path) : path_(std::move(path)) {}
    ~PrefsDatabase() { close(); }
    PrefsDatabase(const PrefsDatabase&) = delete;
    PrefsDatabase& operator=(const PrefsDatabase&) = delete;

    // Each of these returns an empty string on success, else what went wrong; damaged() then
    // tells whether the file itself is at fault.
    //
    // Connects read-write, creating the file and the table when missing, and reads every
    // entry into `loadInto` when given. A file written by a newer version, a table of ours
    // with another layout and another program's database (tables, but none of ours) are
    // refused before anything is written to them.
    std::string connect(PrefsCache* loadInto = nullptr);
    // Reads every entry into `cache` through a read-only connection, then closes it: for a
    // file that cannot be written now. On failure `cache` is left empty.
    std::string loadReadOnly(PrefsCache& cache);
    void close();
    // Deletes every entry from the table; an empty string on success, else what went wrong.
    std::string removeAll() { return run("DELETE FROM prefs"); }
    bool connected() const { return db_ != nullptr; }

    // Writes the cache's dirty keys in one transaction. True when they are all in the file;
    // on failure the transaction is rolled back and failure() says why.
    bool write(const PrefsCache& cache);
    // How long a write waits for another program's lock: the frame's short wait, or the
    // longer one of the last commit as the game ends.
    void waitLongForLocks(bool longer);
    // True when the file the connection writes is no longer at its path (deleted or moved).
    bool fileMoved() const;

    // The file is at fault (not a database, damaged, a table of ours laid out otherwise).
    bool damaged() const { return damaged_; }
    // The last failure is one of a file that is there but cannot be written now: a read-only
    // folder or medium, a full disk, a failing device. Worth reading and trying again later.
    bool cannotWriteNow() const;
    // The last failure in a few words for the player: "disk full", "locked by another program".
    std::string failure() const;

    const Counters& counters() const { return counters_; }

private:
    std::string run(const char* sql, std::string* out = nullptr);
    std::string prepare(const char* sql, sqlite3_stmt** s);
    // Why a database with no table of ours must not become one: it holds another program's
    // tables. Empty for an empty database.
    std::string refuseForeign();
    std::string readEntries(PrefsCache& cache);
    // sqlite3_step, counted.
    int step(sqlite3_stmt* s);
    // Remembers a failed call's result code and the system error behind it.
    void noteFailure(int rc);
    std::string lastError() const;

    std::string path_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* begin_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* commit_ = nullptr;
    sqlite3_stmt* rollback_ = nullptr;
    Counters counters_;
    bool damaged_ = false;
    // SQLite's primary result code of the last failure.
    int failureCode_ = 0;
    // The operating system's error number of that failure, when it had one.
    int failureErrno_ = 0;
};

}  // namespace engine
