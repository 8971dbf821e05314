// The preferences store opening a file of arbitrary bytes. Whatever the bytes, open() either
// uses the file, or moves it aside intact and starts a fresh store (with a warning), or reads
// it without writing it (with a warning), or refuses it and leaves it untouched (with an
// error); it never crashes. A store made from the bytes takes a value, and a commit that says
// it saved must be read back by the next open.
#include <sqlite3.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/prefs/PrefsStore.h"
#include "fuzz/FuzzTemp.h"
#include "fuzz/SqliteArena.h"

namespace {

namespace fs = std::filesystem;
using engine::PrefsStore;

// A broken promise is reported like a crash, naming the promise.
#define REQUIRE(what)                                                \
    do {                                                             \
        if (!(what)) {                                               \
            std::fprintf(stderr, "prefs_fuzz: broken: %s\n", #what); \
            std::abort();                                            \
        }                                                            \
    } while (0)

// The file the damaged store was moved to, if there is one.
fs::path asideCopy() {
    for (const auto& e : fs::directory_iterator(fuzz::tempFolder())) {
        std::string name = e.path().filename().string();
        if (name.find(".corrupt-") != std::string::npos && name.find("-wal") == std::string::npos &&
            name.find("-shm") == std::string::npos)
            return e.path();
    }
    return {};
}

// SQLite keeps its pages in a fixed buffer and takes the rest of its memory from an arena of
// its own (see SqliteArena.h): the store's handling of the file is what is fuzzed. Set once,
// before SQLite starts.
//
// Files are locked the way a single process may: SQLite's own exclusive-lock file system,
// which keeps the journal's index in memory rather than in a -shm file and takes no lock
// twice. Only this process ever sees these files, and nothing an input holds reaches the
// locking, which the store's tests cover against a second process; most of the system calls
// per input went there.
void configureSqlite() {
    static const bool done = [] {
        constexpr int kPageSlot = 4096 + 512;  // a default-sized page and its header
        constexpr int kPages = 64;
        static std::vector<char> pages(static_cast<size_t>(kPageSlot) * kPages);
        sqlite3_config(SQLITE_CONFIG_PAGECACHE, pages.data(), kPageSlot, kPages);
        sqlite3_config(SQLITE_CONFIG_LOOKASIDE, 512, 256);
        sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0);
        fuzz::SqliteArena::install();
        if (sqlite3_vfs* exclusive = sqlite3_vfs_find("unix-excl")) sqlite3_vfs_register(exclusive, 1);
        return true;
    }();
    (void)done;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    configureSqlite();
    fuzz::clearTempFolder();
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const std::string path = fuzz::writeTempFile("prefs.sqlite3", bytes);

    PrefsStore::OpenResult r = PrefsStore::open(path);
    REQUIRE(static_cast<bool>(r.store) != !r.error.empty());
    if (!r.store) {
        REQUIRE(fuzz::readFile(path) == bytes);
        return 0;
    }
    // A warning means the file was moved aside intact, or that it can be read but not
    // written now (and so is left as it was, and said to be so once).
    const fs::path aside = asideCopy();
    const bool offline = !r.warning.empty() && aside.empty();
    if (!aside.empty()) REQUIRE(!r.warning.empty() && fuzz::readFile(aside) == bytes);
    if (offline) REQUIRE(fuzz::readFile(path) == bytes);
    // A fresh store is the same whatever the input held: writing it and reading it back
    // again would add nothing but time.
    if (!aside.empty()) return 0;

    // Whatever it held, the store takes a new value and keeps it.
    const int value = r.store->getInt("fuzz.check", 0) == 7 ? 8 : 7;
    r.store->setInt("fuzz.check", value);
    PrefsStore::CommitResult c = r.store->commit();
    REQUIRE(c.saved || !c.message.empty() || offline);
    r.store.reset();
    if (!c.saved) return 0;

    PrefsStore::OpenResult again = PrefsStore::open(path);
    REQUIRE(again.store && again.warning.empty());
    REQUIRE(again.store->getInt("fuzz.check", 0) == value);
    return 0;
}
