#include "engine/prefs/PrefsDatabase.h"

#include <sqlite3.h>

#include <cerrno>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace engine {

namespace {

// Bumped when the table layout changes; a file with a larger number is left alone.
constexpr int kSchemaVersion = 1;

// How long a write waits for another process's write lock before it fails and is retried at
// the next commit (milliseconds). Short, because commits run inside the frame.
constexpr int kBusyTimeoutMs = 10;
// The same for the last commit as the game ends, which has no frame to keep.
constexpr int kExitBusyTimeoutMs = 1000;

constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY NOT NULL, value ANY) STRICT, "
    "WITHOUT ROWID";
constexpr const char* kSelectAll = "SELECT key, value FROM prefs";
constexpr const char* kUpsert =
    "INSERT INTO prefs(key, value) VALUES(?1, ?2) "
    "ON CONFLICT(key) DO UPDATE SET value = excluded.value";
// Asked of the parsed schema, where names match in any letter case as in SQL.
constexpr const char* kCountOurTable = "SELECT count(*) FROM pragma_table_list('prefs') WHERE schema = 'main'";

bool isDamage(int rc) {
    int primary = rc & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

// A file name as the path of an SQLite URI.
std::string uriPath(const std::string& path) {
    std::string out;
    for (char c : path) {
        if (c == '%' || c == '?' || c == '#') {
            char buf[4];
            std::snprintf(buf, sizeof buf, "%%%02X", static_cast<unsigned char>(c));
            out += buf;
        } else {
            out += c;
        }
    }
    return out;
}

int clampToInt(sqlite3_int64 v) {
    if (v > INT_MAX) return INT_MAX;
    if (v < INT_MIN) return INT_MIN;
    return static_cast<int>(v);
}

float toFloat(double d) {
    if (d > FLT_MAX) return INFINITY;
    if (d < -FLT_MAX) return -INFINITY;
    return static_cast<float>(d);
}

}  // namespace

std::string PrefsDatabase::connect(PrefsCache* loadInto) {
    damaged_ = false;
    int rc =
        sqlite3_open_v2(path_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) {
        noteFailure(rc);
        return "cannot open: " + lastError();
    }
    sqlite3_extended_result_codes(db_, 1);
    sqlite3_busy_timeout(db_, kBusyTimeoutMs);

    // The checks and the load read the file as one snapshot, under one lock: each statement
    // on its own would take and drop the locks and look for journals again. On a failure the
    // caller closes the connection, which ends the transaction.
    if (std::string why = run("BEGIN"); !why.empty()) return why;

    // The first statement reads the header: a file that is not a database fails here.
    std::string version;
    if (std::string why = run("PRAGMA user_version", &version); !why.empty()) return why;
    int schema = std::atoi(version.c_str());
    if (schema > kSchemaVersion)
        return "written by a newer version of drivetown (schema " + version + ", this one knows " +
               std::to_string(kSchemaVersion) + ")";

    std::string check;
    if (std::string why = run("PRAGMA quick_check", &check); !why.empty()) return why;
    if (check != "ok") {
        damaged_ = true;
        return "damaged: " + check;
    }

    // A table of the same name but another layout fails to compile these: not ours to use.
    // Checked before anything is written, so a file moved aside keeps its exact bytes.
    std::string tables;
    if (std::string why = run(kCountOurTable, &tables); !why.empty()) return why;
    const bool haveTable = tables != "0";
    if (haveTable) {
        for (const char* sql : {kSelectAll, kUpsert}) {
            sqlite3_stmt* probe = nullptr;
            std::string why = prepare(sql, &probe);
            sqlite3_finalize(probe);
            if (!why.empty()) return why;
        }
        if (loadInto) {
            if (std::string why = readEntries(*loadInto); !why.empty()) return why;
        }
    } else if (std::string why = refuseForeign(); !why.empty()) {
        return why;
    }
    std::string journal;
    if (std::string why = run("PRAGMA journal_mode", &journal); !why.empty()) return why;
    if (std::string why = run("COMMIT"); !why.empty()) return why;

    // WAL is stored in the file, and set outside a transaction; synchronous is per
    // connection. A ":memory:" store stays "memory", which is fine.
    if (journal != "wal") {
        if (std::string why = run("PRAGMA journal_mode=WAL"); !why.empty()) return why;
    }
    if (std::string why = run("PRAGMA synchronous=NORMAL"); !why.empty()) return why;
    if (!haveTable || schema < kSchemaVersion) {
        // The table and the number that says its layout, together or not at all.
        if (std::string why = run("BEGIN IMMEDIATE"); !why.empty()) return why;
        if (std::string why = run(kCreateTable); !why.empty()) return why;
        const std::string set = "PRAGMA user_version=" + std::to_string(kSchemaVersion);
        if (std::string why = run(set.c_str()); !why.empty()) return why;
        if (std::string why = run("COMMIT"); !why.empty()) return why;
    }

    if (std::string why = prepare(kUpsert, &upsert_); !why.empty()) return why;
    if (std::string why = prepare("BEGIN IMMEDIATE", &begin_); !why.empty()) return why;
    if (std::string why = prepare("COMMIT", &commit_); !why.empty()) return why;
    if (std::string why = prepare("ROLLBACK", &rollback_); !why.empty()) return why;
    return {};
}

std::string PrefsDatabase::loadReadOnly(PrefsCache& cache) {
    cache.clear();
    // With no journal beside it the main file holds everything, so it is read as immutable:
    // no lock to take and no shared-memory file to create where nothing can be written.
    std::error_code ec;
    std::uintmax_t journal = std::filesystem::file_size(path_ + "-wal", ec);
    bool hasJournal = !ec && journal > 0;
    std::string uri = "file:" + uriPath(path_) + (hasJournal ? "?mode=ro" : "?immutable=1");
    int rc = sqlite3_open_v2(uri.c_str(), &db_, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX, nullptr);
    std::string why = rc == SQLITE_OK ? "" : "cannot open: " + lastError();
    std::string version, tables;
    if (why.empty()) why = run("PRAGMA user_version", &version);
    if (why.empty() && std::atoi(version.c_str()) > kSchemaVersion) why = "written by a newer version";
    if (why.empty()) why = run(kCountOurTable, &tables);
    if (why.empty() && tables == "0") why = refuseForeign();
    if (why.empty() && tables != "0") why = readEntries(cache);
    close();
    if (!why.empty()) cache.clear();
    return why;
}

std::string PrefsDatabase::readEntries(PrefsCache& cache) {
    sqlite3_stmt* s = nullptr;
    int rc = sqlite3_prepare_v2(db_, kSelectAll, -1, &s, nullptr);
    if (rc != SQLITE_OK) {
        if ((rc & 0xff) == SQLITE_ERROR || isDamage(rc)) damaged_ = true;
        sqlite3_finalize(s);
        return "unexpected table layout: " + lastError();
    }
    while ((rc = step(s)) == SQLITE_ROW) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
        if (!text) continue;
        std::string key(text, static_cast<std::size_t>(sqlite3_column_bytes(s, 0)));
        PrefsValue v;
        switch (sqlite3_column_type(s, 1)) {
            case SQLITE_INTEGER:
                v.type = PrefsValueType::Int;
                v.i = clampToInt(sqlite3_column_int64(s, 1));
                break;
            case SQLITE_FLOAT:
                v.type = PrefsValueType::Float;
                v.f = toFloat(sqlite3_column_double(s, 1));
                break;
            default:
                // Text, blobs and NULLs are not ours: leave them in the file, unseen.
                continue;
        }
        cache.putLoaded(std::move(key), v);
    }
    std::string why = rc == SQLITE_DONE ? "" : lastError();
    sqlite3_finalize(s);
    return why;
}

bool PrefsDatabase::write(const PrefsCache& cache) {
    std::uint64_t rows = 0;
    int rc = step(begin_);
    sqlite3_reset(begin_);
    const auto& dirty = cache.dirty();
    for (std::size_t n = 0; rc == SQLITE_DONE && n < dirty.size(); ++n) {
        const auto& [key, entry] = *dirty[n];
        sqlite3_bind_text(upsert_, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        if (entry.value.type == PrefsValueType::Int)
            sqlite3_bind_int(upsert_, 2, entry.value.i);
        else
            sqlite3_bind_double(upsert_, 2, entry.value.f);
        rc = step(upsert_);
        if (rc == SQLITE_DONE) rows += static_cast<std::uint64_t>(sqlite3_changes(db_));
        sqlite3_reset(upsert_);
    }
    sqlite3_clear_bindings(upsert_);
    if (rc == SQLITE_DONE) {
        rc = step(commit_);
        sqlite3_reset(commit_);
    }
    if (rc != SQLITE_DONE) {
        // A failed statement or COMMIT can leave the transaction open; close it so the next
        // write starts clean. The failure stays the one to report, not the rollback's.
        const int code = failureCode_, err = failureErrno_;
        if (!sqlite3_get_autocommit(db_)) {
            step(rollback_);
            sqlite3_reset(rollback_);
        }
        failureCode_ = code;
        failureErrno_ = err;
        return false;
    }
    counters_.rowsWritten += rows;
    ++counters_.commits;
    return true;
}

void PrefsDatabase::waitLongForLocks(bool longer) {
    if (db_) sqlite3_busy_timeout(db_, longer ? kExitBusyTimeoutMs : kBusyTimeoutMs);
}

bool PrefsDatabase::fileMoved() const {
    if (!db_ || path_ == ":memory:") return false;
    int moved = 0;
    if (sqlite3_file_control(db_, "main", SQLITE_FCNTL_HAS_MOVED, &moved) != SQLITE_OK) return false;
    return moved != 0;
}

bool PrefsDatabase::cannotWriteNow() const {
    const int p = failureCode_;
    return p == SQLITE_READONLY || p == SQLITE_CANTOPEN || p == SQLITE_FULL || p == SQLITE_IOERR || p == SQLITE_PERM;
}

std::string PrefsDatabase::failure() const {
    const int err = failureErrno_;
    const int code = failureCode_;
    if (code == SQLITE_FULL || err == ENOSPC || err == EDQUOT) return "disk full";
    if (err == EFBIG) return "file size limit reached";
    if (code == SQLITE_BUSY || code == SQLITE_LOCKED) return "locked by another program";
    if (code == SQLITE_READONLY || err == EROFS || err == EACCES || err == EPERM) return "cannot be written";
    if (code == SQLITE_CANTOPEN) return err ? "cannot open (" + std::string(std::strerror(err)) + ")" : "cannot open";
    if (code == SQLITE_IOERR)
        return err ? "disk I/O error (" + std::string(std::strerror(err)) + ")" : "disk I/O error";
    return sqlite3_errstr(code);
}

void PrefsDatabase::close() {
    for (sqlite3_stmt** s : {&begin_, &upsert_, &commit_, &rollback_}) {
        sqlite3_finalize(*s);
        *s = nullptr;
    }
    if (db_) sqlite3_close(db_);
    db_ = nullptr;
}

std::string PrefsDatabase::prepare(const char* sql, sqlite3_stmt** s) {
    int rc = sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, s, nullptr);
    if (rc == SQLITE_OK) return {};
    if ((rc & 0xff) == SQLITE_ERROR || isDamage(rc)) damaged_ = true;
    return "unexpected table layout: " + lastError();
}

std::string PrefsDatabase::refuseForeign() {
    std::string others;
    if (std::string why = run("SELECT count(*) FROM sqlite_schema", &others); !why.empty()) return why;
    if (others == "0") return {};
    return "the database holds other tables and no preferences, so it is not a drivetown store";
}

// Runs one statement to its end; `out`, when given, receives the first column of the first
// row. Returns an empty string on success.
std::string PrefsDatabase::run(const char* sql, std::string* out) {
    sqlite3_stmt* s = nullptr;
    int rc = sqlite3_prepare_v2(db_, sql, -1, &s, nullptr);
    if (isDamage(rc)) damaged_ = true;
    if (rc != SQLITE_OK) noteFailure(rc);
    bool first = true;
    while (rc == SQLITE_OK || rc == SQLITE_ROW) {
        rc = step(s);
        if (rc == SQLITE_ROW && first && out) {
            const unsigned char* text = sqlite3_column_text(s, 0);
            *out = text ? reinterpret_cast<const char*>(text) : "";
        }
        if (rc == SQLITE_ROW) first = false;
    }
    std::string why = rc == SQLITE_DONE ? "" : lastError();
    sqlite3_finalize(s);
    return why;
}

int PrefsDatabase::step(sqlite3_stmt* s) {
    ++counters_.statements;
    int rc = sqlite3_step(s);
    if (isDamage(rc)) damaged_ = true;
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) noteFailure(rc);
    return rc;
}

void PrefsDatabase::noteFailure(int rc) {
    failureCode_ = rc & 0xff;
    failureErrno_ = db_ ? sqlite3_system_errno(db_) : 0;
}

std::string PrefsDatabase::lastError() const { return db_ ? sqlite3_errmsg(db_) : "no database"; }

}  // namespace engine
