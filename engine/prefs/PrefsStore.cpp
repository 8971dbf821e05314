#include "engine/prefs/PrefsStore.h"
#include "engine/core/UserFolders.h"

#include <sqlite3.h>

#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cfloat>
#include <climits>
#include <cmath>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <system_error>

namespace engine {

namespace {

// Bumped when the table layout changes; a file with a larger number is left alone.
constexpr int kSchemaVersion = 1;

// How long a commit waits for another process's write lock before it fails and retries at the
// next commit (milliseconds). Short, because commits run inside the frame.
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

volatile std::sig_atomic_t gTerminationRequested = 0;
volatile std::sig_atomic_t gTerminationSignal = 0;

void onTerminationSignal(int sig) {
    if (gTerminationRequested) {
        // Asked twice: the frame loop is not getting there, so stop the way the sender meant.
        std::signal(sig, SIG_DFL);
        std::raise(sig);
        return;
    }
    gTerminationSignal = sig;
    gTerminationRequested = 1;
}

// The file is there but cannot be written now: a read-only folder or medium, a full disk, a
// failing device. Worth reading as it is and trying again later.
bool cannotWriteNow(int primary) {
    return primary == SQLITE_READONLY || primary == SQLITE_CANTOPEN || primary == SQLITE_FULL ||
           primary == SQLITE_IOERR || primary == SQLITE_PERM;
}

double steadySeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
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

bool isDamage(int rc) {
    int primary = rc & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

// A float that holds a whole int exactly; none for fractions, NaN and values past the range.
std::optional<int> wholeInt(float f) {
    if (!(f >= -2147483648.0f && f < 2147483648.0f) || std::trunc(f) != f) return std::nullopt;
    return static_cast<int>(f);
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

std::string utcStamp() {
    std::time_t now = std::time(nullptr);
    std::tm tm{};
    gmtime_r(&now, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%dT%H%M%SZ", &tm);
    return buf;
}

// `<path>.corrupt-<stamp>`, with a counter when that name is taken.
std::string asideName(const std::string& path) {
    std::string base = path + ".corrupt-" + utcStamp();
    std::string name = base;
    std::error_code ec;
    for (int n = 2; std::filesystem::exists(name, ec) || std::filesystem::exists(name + "-wal", ec);
         ++n)
        name = base + "-" + std::to_string(n);
    return name;
}

// Renames `from` to `to` if `from` exists. Returns an empty string on success.
std::string moveIfPresent(const std::string& from, const std::string& to) {
    std::error_code ec;
    if (!std::filesystem::exists(from, ec)) return {};
    std::filesystem::rename(from, to, ec);
    if (ec) return "cannot rename " + from + " to " + to + ": " + ec.message();
    return {};
}

}  // namespace

PrefsStore::PrefsStore(std::string path) : path_(std::move(path)) {}

PrefsStore::~PrefsStore() {
    if (db_) commit();
    close();
}

PrefsStore::OpenResult PrefsStore::open(const std::string& path) {
    OpenResult result;
    if (path.empty()) {
        result.error = "preferences store: empty path";
        return result;
    }

    std::unique_ptr<PrefsStore> store(new PrefsStore(path));
    std::string why = store->connect();
    if (why.empty()) why = store->load();
    if (why.empty()) {
        result.store = std::move(store);
        return result;
    }
    bool damaged = store->corrupt_;
    store->connectFailure_ = store->describeFailure();
    store->close();
    if (!damaged && path != ":memory:" && cannotWriteNow(store->openFailure_) && store->loadReadOnly().empty()) {
        // What the file holds is known, so this run shows it and saves changes once the
        // file can be written again; the warning is the one message until then.
        store->offline_ = true;
        store->failing_ = true;
        result.warning = "preferences store " + path + " cannot be written now (" + store->connectFailure_ +
                         "); using what it holds, keeping changes and retrying";
        result.store = std::move(store);
        return result;
    }
    if (!damaged || path == ":memory:") {
        result.error = "preferences store " + path + ": " + why + " (left untouched)";
        return result;
    }

    // Keep the damaged file and its journal side by side under the new name, so nothing that
    // could still be recovered by hand is lost; a journal left behind would be replayed into
    // the fresh store.
    std::string aside = asideName(path);
    std::string moveError = moveIfPresent(path, aside);
    if (moveError.empty()) moveError = moveIfPresent(path + "-wal", aside + "-wal");
    if (moveError.empty()) moveError = moveIfPresent(path + "-shm", aside + "-shm");
    if (!moveError.empty()) {
        result.error = "preferences store " + path + " is damaged (" + why +
                       ") and could not be moved aside: " + moveError;
        return result;
    }

    store.reset(new PrefsStore(path));
    std::string fresh = store->connect();
    if (fresh.empty()) fresh = store->load();
    if (!fresh.empty()) {
        store->close();
        result.error = "preferences store " + path + " was damaged (" + why + "), moved it to " +
                       aside + ", but a fresh store could not be started: " + fresh;
        return result;
    }
    result.store = std::move(store);
    result.warning = "preferences store " + path + " could not be read (" + why +
                     "); moved it to " + aside + " and started a fresh store";
    return result;
}

std::string PrefsStore::defaultPath() {
    namespace fs = std::filesystem;
    const fs::path dir = userFolder(UserFolder::Data);
    std::error_code ec;
    fs::create_directories(dir, ec);
    return (dir / "prefs.sqlite3").string();
}

void PrefsStore::installTerminationCommit() {
    struct sigaction sa {};
    sa.sa_handler = onTerminationSignal;
    sigemptyset(&sa.sa_mask);
    // Restart interrupted reads and writes: the flag is seen by the frame loop, and content
    // loading must not fail with EINTR on the way there.
    sa.sa_flags = SA_RESTART;
    sigaction(SIGTERM, &sa, nullptr);
    sigaction(SIGINT, &sa, nullptr);
}

bool PrefsStore::terminationRequested() { return gTerminationRequested != 0; }

int PrefsStore::terminationSignal() { return gTerminationSignal; }

// --- reads and writes -------------------------------------------------------------------------

const PrefsStore::Entry* PrefsStore::find(std::string_view key) const {
    auto it = entries_.find(key);
    const Entry* e = it == entries_.end() ? nullptr : &it->second;
    if (tracking_) noteUse(key, e, true);
    return e;
}

void PrefsStore::noteUse(std::string_view key, const Entry* read, bool isRead) const {
    if (used_.find(key) != used_.end()) return;
    used_.emplace(std::string(key), true);
    if (isRead && read) firstReads_.push_back({std::string(key), read->type, read->i, read->f});
}

int PrefsStore::getInt(std::string_view key) const { return getInt(key, 0); }

int PrefsStore::getInt(std::string_view key, int def) const { return intValue(key).value_or(def); }

std::optional<int> PrefsStore::intValue(std::string_view key) const {
    const Entry* e = find(key);
    if (!e) return std::nullopt;
    return e->type == ValueType::Int ? std::optional<int>(e->i) : wholeInt(e->f);
}

float PrefsStore::getFloat(std::string_view key, float def) const {
    const Entry* e = find(key);
    if (!e) return def;
    return e->type == ValueType::Float ? e->f : static_cast<float>(e->i);
}

bool PrefsStore::hasKey(std::string_view key) const { return find(key) != nullptr; }

PrefsStore::ValueType PrefsStore::typeOf(std::string_view key) const {
    const Entry* e = find(key);
    return e ? e->type : ValueType::Absent;
}

void PrefsStore::setInt(std::string_view key, int value) {
    if (tracking_) noteUse(key, nullptr, false);
    auto it = entries_.find(key);
    if (it == entries_.end()) it = entries_.emplace(std::string(key), Entry{}).first;
    else if (it->second.type == ValueType::Int && it->second.i == value) return;
    it->second.type = ValueType::Int;
    it->second.i = value;
    markDirty(*it);
}

void PrefsStore::setFloat(std::string_view key, float value) {
    if (std::isnan(value)) return;
    if (tracking_) noteUse(key, nullptr, false);
    auto it = entries_.find(key);
    if (it == entries_.end()) {
        it = entries_.emplace(std::string(key), Entry{}).first;
    } else if (it->second.type == ValueType::Float) {
        // Compare bits: 0.0 and -0.0 are different values to keep.
        float old = it->second.f;
        if (std::memcmp(&old, &value, sizeof value) == 0) return;
    }
    it->second.type = ValueType::Float;
    it->second.f = value;
    markDirty(*it);
}

void PrefsStore::markDirty(Map::value_type& kv) {
    if (kv.second.dirty) return;
    kv.second.dirty = true;
    dirty_.push_back(&kv);
}

// --- database ---------------------------------------------------------------------------------

PrefsStore::CommitResult PrefsStore::commit() {
    CommitResult result;
    if (dirty_.empty()) return result;
    if (db_ && fileMoved()) {
        // Our connection still writes the old file, which nobody will read again.
        close();
        std::string notice = "preferences store " + path_ + " was deleted or moved away while the game ran; ";
        if (!startAnew()) {
            offline_ = true;
            result.saved = false;
            result.why = connectFailure_;
            if (!failing_) result.message = notice + "could not write it anew (" + result.why + "), keeping changes and retrying";
            failing_ = true;
            return result;
        }
        result = writeDirty();
        if (result.saved) result.message = notice + "wrote it anew";
        return result;
    }
    if (!db_) {
        if (!offline_) return result;
        // Said once already (at open); quiet until a commit works again.
        if (!reconnect()) {
            result.saved = false;
            result.why = connectFailure_;
            return result;
        }
    }
    return writeDirty();
}

PrefsStore::CommitResult PrefsStore::commitBeforeExit() {
    if (dirty_.empty()) return {};
    if (db_) sqlite3_busy_timeout(db_, kExitBusyTimeoutMs);
    // A file that could not be written a moment ago is tried once more now.
    lastReconnect_ = -1e9;
    CommitResult result = commit();
    if (db_) sqlite3_busy_timeout(db_, kBusyTimeoutMs);
    return result;
}

PrefsStore::CommitResult PrefsStore::writeDirty() {
    CommitResult result;
    std::uint64_t rows = 0;
    int rc = step(begin_);
    sqlite3_reset(begin_);
    for (std::size_t n = 0; rc == SQLITE_DONE && n < dirty_.size(); ++n) {
        const auto& [key, e] = *dirty_[n];
        sqlite3_bind_text(upsert_, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        if (e.type == ValueType::Int) sqlite3_bind_int(upsert_, 2, e.i);
        else sqlite3_bind_double(upsert_, 2, e.f);
        rc = step(upsert_);
        if (rc == SQLITE_DONE) rows += static_cast<std::uint64_t>(sqlite3_changes(db_));
        sqlite3_reset(upsert_);
    }
    sqlite3_clear_bindings(upsert_);
    if (rc == SQLITE_DONE) {
        rc = step(commitStmt_);
        sqlite3_reset(commitStmt_);
    }

    if (rc != SQLITE_DONE) {
        std::string why = describeFailure();
        // A failed statement or COMMIT can leave the transaction open; close it so the next
        // commit starts clean. The cache still holds every value, marked dirty.
        if (!sqlite3_get_autocommit(db_)) {
            step(rollback_);
            sqlite3_reset(rollback_);
        }
        result.saved = false;
        result.why = why;
        if (!failing_) {
            failing_ = true;
            result.message = "could not save preferences to " + path_ + ": " + why +
                             " (keeping them and retrying)";
        }
        return result;
    }

    for (auto* kv : dirty_) kv->second.dirty = false;
    dirty_.clear();
    counters_.rowsWritten += rows;
    ++counters_.commits;
    if (failing_) {
        failing_ = false;
        result.message = "preferences saved to " + path_ + " again";
    }
    return result;
}

int PrefsStore::step(sqlite3_stmt* s) {
    ++counters_.statements;
    int rc = sqlite3_step(s);
    if (isDamage(rc)) corrupt_ = true;
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) noteFailure(rc);
    return rc;
}

void PrefsStore::noteFailure(int rc) {
    openFailure_ = rc & 0xff;
    openErrno_ = db_ ? sqlite3_system_errno(db_) : 0;
}

std::string PrefsStore::describeFailure() const {
    const int err = openErrno_;
    if (openFailure_ == SQLITE_FULL || err == ENOSPC || err == EDQUOT) return "disk full";
    if (err == EFBIG) return "file size limit reached";
    if (openFailure_ == SQLITE_BUSY || openFailure_ == SQLITE_LOCKED) return "locked by another program";
    if (openFailure_ == SQLITE_READONLY || err == EROFS || err == EACCES || err == EPERM) return "cannot be written";
    if (openFailure_ == SQLITE_CANTOPEN) return err ? "cannot open (" + std::string(std::strerror(err)) + ")" : "cannot open";
    if (openFailure_ == SQLITE_IOERR) return err ? "disk I/O error (" + std::string(std::strerror(err)) + ")" : "disk I/O error";
    return sqlite3_errstr(openFailure_);
}

bool PrefsStore::fileMoved() const {
    if (!db_ || path_ == ":memory:") return false;
    int moved = 0;
    if (sqlite3_file_control(db_, "main", SQLITE_FCNTL_HAS_MOVED, &moved) != SQLITE_OK) return false;
    return moved != 0;
}

bool PrefsStore::startAnew() {
    // The new file holds nothing yet: every value is written, dirty or not.
    for (auto& kv : entries_) markDirty(kv);
    if (connect().empty()) return true;
    connectFailure_ = describeFailure();
    close();
    return false;
}

bool PrefsStore::reconnect() {
    double now = steadySeconds();
    if (now - lastReconnect_ < 0.5) return false;
    lastReconnect_ = now;
    if (connect().empty()) {
        offline_ = false;
        return true;
    }
    connectFailure_ = describeFailure();
    close();
    return false;
}

std::string PrefsStore::loadReadOnly() {
    entries_.clear();
    // With no journal beside it the main file holds everything, so it is read as immutable:
    // no lock to take and no shared-memory file to create where nothing can be written.
    std::error_code ec;
    std::uintmax_t journal = std::filesystem::file_size(path_ + "-wal", ec);
    bool hasJournal = !ec && journal > 0;
    std::string uri = "file:" + uriPath(path_) + (hasJournal ? "?mode=ro" : "?immutable=1");
    int rc = sqlite3_open_v2(uri.c_str(), &db_, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX,
                             nullptr);
    std::string why = rc == SQLITE_OK ? "" : "cannot open: " + lastError();
    std::string version, tables;
    if (why.empty()) why = run("PRAGMA user_version", &version);
    if (why.empty() && std::atoi(version.c_str()) > kSchemaVersion) why = "written by a newer version";
    if (why.empty()) why = run("SELECT count(*) FROM pragma_table_list('prefs') WHERE schema = 'main'", &tables);
    if (why.empty() && tables == "0") why = refuseForeign();
    if (why.empty() && tables != "0") why = load();
    close();
    if (!why.empty()) entries_.clear();
    return why;
}

std::string PrefsStore::refuseForeign() {
    std::string others;
    if (std::string why = run("SELECT count(*) FROM sqlite_schema", &others); !why.empty()) return why;
    if (others == "0") return {};
    return "the database holds other tables and no preferences, so it is not a drivetown store";
}

std::string PrefsStore::lastError() const {
    return db_ ? sqlite3_errmsg(db_) : "no database";
}

// Runs one statement to its end; `out`, when given, receives the first column of the first
// row. Returns an empty string on success.
std::string PrefsStore::run(const char* sql, std::string* out) {
    sqlite3_stmt* s = nullptr;
    int rc = sqlite3_prepare_v2(db_, sql, -1, &s, nullptr);
    if (isDamage(rc)) corrupt_ = true;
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

std::string PrefsStore::connect() {
    int rc = sqlite3_open_v2(path_.c_str(), &db_,
                             SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                             nullptr);
    if (rc != SQLITE_OK) {
        noteFailure(rc);
        return "cannot open: " + lastError();
    }
    sqlite3_extended_result_codes(db_, 1);
    sqlite3_busy_timeout(db_, kBusyTimeoutMs);

    // The first statement reads the header: a file that is not a database fails here.
    std::string version;
    if (std::string why = run("PRAGMA user_version", &version); !why.empty()) return why;
    int schema = std::atoi(version.c_str());
    if (schema > kSchemaVersion)
        return "written by a newer version of drivetown (schema " + version +
               ", this one knows " + std::to_string(kSchemaVersion) + ")";

    std::string check;
    if (std::string why = run("PRAGMA quick_check", &check); !why.empty()) return why;
    if (check != "ok") {
        corrupt_ = true;
        return "damaged: " + check;
    }

    // A table of the same name but another layout fails to compile these: not ours to use.
    // Checked before anything is written, so a file moved aside keeps its exact bytes.
    auto prepare = [this](const char* sql, sqlite3_stmt** s) -> std::string {
        int prc = sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, s, nullptr);
        if (prc == SQLITE_OK) return {};
        if ((prc & 0xff) == SQLITE_ERROR || isDamage(prc)) corrupt_ = true;
        return "unexpected table layout: " + lastError();
    };
    std::string tables;
    // Asked of the parsed schema, where names match in any letter case as in SQL.
    if (std::string why = run("SELECT count(*) FROM pragma_table_list('prefs') WHERE schema = 'main'", &tables);
        !why.empty())
        return why;
    if (tables != "0") {
        for (const char* sql : {kSelectAll, kUpsert}) {
            sqlite3_stmt* probe = nullptr;
            std::string why = prepare(sql, &probe);
            sqlite3_finalize(probe);
            if (!why.empty()) return why;
        }
    } else if (std::string why = refuseForeign(); !why.empty()) {
        return why;
    }

    // WAL is stored in the file; synchronous is per connection. A ":memory:" store answers
    // "memory" here, which is fine.
    if (std::string why = run("PRAGMA journal_mode=WAL"); !why.empty()) return why;
    if (std::string why = run("PRAGMA synchronous=NORMAL"); !why.empty()) return why;
    if (std::string why = run(kCreateTable); !why.empty()) return why;
    if (schema < kSchemaVersion) {
        std::string set = "PRAGMA user_version=" + std::to_string(kSchemaVersion);
        if (std::string why = run(set.c_str()); !why.empty()) return why;
    }

    if (std::string why = prepare(kUpsert, &upsert_); !why.empty()) return why;
    if (std::string why = prepare("BEGIN IMMEDIATE", &begin_); !why.empty()) return why;
    if (std::string why = prepare("COMMIT", &commitStmt_); !why.empty()) return why;
    if (std::string why = prepare("ROLLBACK", &rollback_); !why.empty()) return why;
    return {};
}

std::string PrefsStore::load() {
    sqlite3_stmt* s = nullptr;
    int rc = sqlite3_prepare_v2(db_, kSelectAll, -1, &s, nullptr);
    if (rc != SQLITE_OK) {
        if ((rc & 0xff) == SQLITE_ERROR || isDamage(rc)) corrupt_ = true;
        sqlite3_finalize(s);
        return "unexpected table layout: " + lastError();
    }
    while ((rc = step(s)) == SQLITE_ROW) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
        if (!text) continue;
        std::string key(text, static_cast<std::size_t>(sqlite3_column_bytes(s, 0)));
        Entry e;
        switch (sqlite3_column_type(s, 1)) {
            case SQLITE_INTEGER:
                e.type = ValueType::Int;
                e.i = clampToInt(sqlite3_column_int64(s, 1));
                break;
            case SQLITE_FLOAT:
                e.type = ValueType::Float;
                e.f = toFloat(sqlite3_column_double(s, 1));
                break;
            default:
                // Text, blobs and NULLs are not ours: leave them in the file, unseen.
                continue;
        }
        entries_.insert_or_assign(std::move(key), e);
    }
    std::string why = rc == SQLITE_DONE ? "" : lastError();
    sqlite3_finalize(s);
    return why;
}

void PrefsStore::close() {
    for (sqlite3_stmt** s : {&begin_, &upsert_, &commitStmt_, &rollback_}) {
        sqlite3_finalize(*s);
        *s = nullptr;
    }
    if (db_) sqlite3_close(db_);
    db_ = nullptr;
}

}  // namespace engine
