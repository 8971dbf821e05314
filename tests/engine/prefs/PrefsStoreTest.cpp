// The preferences store against real SQLite files in a fresh temporary folder per test.
// "Another process" is a fork that ends with _Exit, so nothing is flushed or closed on its way
// out: what the parent then reads was made durable by commit() alone.
#include "engine/prefs/PrefsStore.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/ChildProcess.h"

namespace {

namespace fs = std::filesystem;
using engine::PrefsStore;

std::string readFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeFile(const fs::path& p, const std::string& bytes) {
    std::ofstream(p, std::ios::binary | std::ios::trunc) << bytes;
}

// Builds a database file directly with SQLite, bypassing the store.
void makeDatabase(const fs::path& p, const std::vector<std::string>& sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(p.c_str(), &db), SQLITE_OK);
    for (const std::string& s : sql) ASSERT_EQ(sqlite3_exec(db, s.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << s;
    sqlite3_close(db);
}

std::vector<fs::path> corruptCopies(const fs::path& dir) {
    std::vector<fs::path> found;
    for (const auto& e : fs::directory_iterator(dir))
        if (e.path().filename().string().find(".corrupt-") != std::string::npos) found.push_back(e.path());
    return found;
}

class PrefsStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string tmpl = (fs::temp_directory_path() / "prefs-test-XXXXXX").string();
        ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
        dir_ = tmpl;
        path_ = (dir_ / "prefs.sqlite3").string();
    }
    void TearDown() override { fs::remove_all(dir_); }

    std::unique_ptr<PrefsStore> openOk() {
        auto r = PrefsStore::open(path_);
        EXPECT_TRUE(r.error.empty()) << r.error;
        EXPECT_TRUE(r.warning.empty()) << r.warning;
        return std::move(r.store);
    }

    fs::path dir_;
    std::string path_;
};

TEST_F(PrefsStoreTest, CommittedValuesReachAnotherProcessAndUncommittedOnesDoNot) {
    int code = testing_support::exitOfChild([&] {
        auto r = PrefsStore::open(path_);
        if (!r.store) std::_Exit(1);
        r.store->setInt("MoneyBalance", 1234);
        r.store->setFloat("car_MaximumSpeed", 187.5f);
        if (!r.store->commit().saved) std::_Exit(2);
        r.store->setInt("neverCommitted", 1);
        std::_Exit(0);  // no destructor: a crash right after the frame's commit
    });
    ASSERT_EQ(code, 0);

    auto store = openOk();
    ASSERT_TRUE(store);
    EXPECT_EQ(store->getInt("MoneyBalance"), 1234);
    EXPECT_EQ(store->typeOf("car_MaximumSpeed"), PrefsStore::ValueType::Float);
    EXPECT_EQ(store->getFloat("car_MaximumSpeed", 0.0f), 187.5f);
    EXPECT_FALSE(store->hasKey("neverCommitted"));

    // And back: a commit made while this store stays open is read by a fresh process.
    store->setInt("MoneyBalance", -50);
    ASSERT_TRUE(store->commit().saved);
    code = testing_support::exitOfChild([&] {
        auto r = PrefsStore::open(path_);
        std::_Exit(r.store && r.store->getInt("MoneyBalance") == -50 ? 0 : 1);
    });
    EXPECT_EQ(code, 0);
}

TEST_F(PrefsStoreTest, ClearDeletesEveryEntryFromTheFileAndTheStoreGoesOn) {
    auto store = openOk();
    ASSERT_TRUE(store);
    store->setInt("MoneyBalance", 1234);
    store->setFloat("car_MaximumSpeed", 187.5f);
    ASSERT_TRUE(store->commit().saved);
    store->setInt("notYetCommitted", 7);

    ASSERT_TRUE(store->clear());
    EXPECT_EQ(store->keyCount(), 0u);
    EXPECT_EQ(store->dirtyCount(), 0u);
    EXPECT_FALSE(store->hasKey("MoneyBalance"));
    store->setInt("afterClear", 3);
    ASSERT_TRUE(store->commit().saved);
    store.reset();

    auto again = openOk();
    ASSERT_TRUE(again);
    EXPECT_EQ(again->keyCount(), 1u);
    EXPECT_FALSE(again->hasKey("MoneyBalance"));
    EXPECT_FALSE(again->hasKey("car_MaximumSpeed"));
    EXPECT_FALSE(again->hasKey("notYetCommitted"));
    EXPECT_EQ(again->getInt("afterClear"), 3);
}

TEST_F(PrefsStoreTest, AbsentKeysGiveDefaultsAndTypesConvertOnRead) {
    auto check = [](const PrefsStore& s) {
        EXPECT_FALSE(s.hasKey("absent"));
        EXPECT_EQ(s.typeOf("absent"), PrefsStore::ValueType::Absent);
        EXPECT_EQ(s.getInt("absent"), 0);
        EXPECT_EQ(s.getInt("absent", -1), -1);
        EXPECT_EQ(s.getFloat("absent", 2.5f), 2.5f);

        EXPECT_EQ(s.typeOf("int"), PrefsStore::ValueType::Int);
        EXPECT_EQ(s.getInt("int", 9), -7);
        EXPECT_EQ(s.getFloat("int", 9.0f), -7.0f);  // int read as float converts
        EXPECT_EQ(s.getInt("zero", 9), 0);          // a stored 0 is not "absent"

        EXPECT_EQ(s.typeOf("up"), PrefsStore::ValueType::Float);
        EXPECT_EQ(s.getFloat("up", 0.0f), 2.6f);
        // A float reads as an int only when it is a whole int; anything else falls back to
        // the default, so a flag stored as 0.6 or 1.4 is never taken for 1.
        struct FloatAsInt {
            const char* key;
            std::optional<int> value;
        };
        for (FloatAsInt c : {FloatAsInt{"one", 1},                   // 1.0 is 1
                             FloatAsInt{"negative", -300},           //
                             FloatAsInt{"bottom", INT_MIN},          // -2^31 is exact in a float
                             FloatAsInt{"up", std::nullopt},         // 2.6
                             FloatAsInt{"nearlyOne", std::nullopt},  // 0.6
                             FloatAsInt{"overOne", std::nullopt},    // 1.4
                             FloatAsInt{"half", std::nullopt},       // -2.5
                             FloatAsInt{"top", std::nullopt},        // 2^31, one past the range
                             FloatAsInt{"huge", std::nullopt},       // 1e20
                             FloatAsInt{"infinite", std::nullopt}}) {
            EXPECT_EQ(s.intValue(c.key), c.value) << c.key;
            EXPECT_EQ(s.getInt(c.key, 77), c.value.value_or(77)) << c.key;
            EXPECT_TRUE(s.hasKey(c.key)) << c.key;  // the entry is still there, as stored
        }
    };
    {
        auto store = openOk();
        store->setInt("int", -7);
        store->setInt("zero", 0);
        store->setFloat("up", 2.6f);
        store->setFloat("half", -2.5f);
        store->setFloat("huge", 1e20f);
        store->setFloat("one", 1.0f);
        store->setFloat("negative", -300.0f);
        store->setFloat("bottom", -2147483648.0f);
        store->setFloat("nearlyOne", 0.6f);
        store->setFloat("overOne", 1.4f);
        store->setFloat("top", 2147483648.0f);
        store->setFloat("infinite", std::numeric_limits<float>::infinity());
        store->setFloat("nan", std::numeric_limits<float>::quiet_NaN());  // cannot be kept, so not written
        EXPECT_FALSE(store->hasKey("nan"));
        check(*store);
        ASSERT_TRUE(store->commit().saved);
    }
    check(*openOk());  // the same after a reopen: types are stored, not guessed

    // ":memory:" behaves the same but keeps nothing.
    auto mem = PrefsStore::open(":memory:");
    ASSERT_TRUE(mem.store) << mem.error;
    mem.store->setInt("x", 1);
    EXPECT_TRUE(mem.store->commit().saved);
    mem.store.reset();
    EXPECT_FALSE(PrefsStore::open(":memory:").store->hasKey("x"));
}

TEST_F(PrefsStoreTest, UnchangedWritesDoNoWorkAtAll) {
    auto store = openOk();
    store->setInt("MoneyBalance", 500);
    store->setFloat("car_MaximumTorque", 310.0f);
    ASSERT_TRUE(store->commit().saved);
    const PrefsStore::Counters before = store->counters();

    // The wallet writes its balance every frame; nearly every frame it has not changed.
    for (int frame = 0; frame < 100; ++frame) {
        store->setInt("MoneyBalance", 500);
        store->setFloat("car_MaximumTorque", 310.0f);
        EXPECT_TRUE(store->commit().saved);
    }
    EXPECT_EQ(store->dirtyCount(), 0u);
    EXPECT_EQ(store->counters().statements, before.statements);
    EXPECT_EQ(store->counters().rowsWritten, before.rowsWritten);
    EXPECT_EQ(store->counters().commits, before.commits);

    // Same number, other type: that is a change. Two writes to one key before a commit are
    // one row.
    store->setFloat("MoneyBalance", 500.0f);
    store->setInt("car_MaximumTorque", 1);
    store->setInt("car_MaximumTorque", 2);
    EXPECT_EQ(store->dirtyCount(), 2u);
    ASSERT_TRUE(store->commit().saved);
    EXPECT_EQ(store->counters().rowsWritten, before.rowsWritten + 2);
    EXPECT_EQ(store->counters().commits, before.commits + 1);
}

// A file that is not a usable store, made from a valid one or from scratch.
struct DamageCase {
    const char* name;
    std::function<void(const fs::path&)> make;
};
void PrintTo(const DamageCase& c, std::ostream* os) { *os << c.name; }

class PrefsDamage : public PrefsStoreTest, public ::testing::WithParamInterface<DamageCase> {};

// A store of ours with enough rows to span several pages, closed cleanly (no -wal left).
void makeFullStore(const fs::path& p) {
    auto r = PrefsStore::open(p.string());
    ASSERT_TRUE(r.store) << r.error;
    for (int i = 0; i < 400; ++i) r.store->setInt("some_rather_long_key_name_" + std::to_string(i), i);
    ASSERT_TRUE(r.store->commit().saved);
}

TEST_P(PrefsDamage, IsMovedAsideWithAMessageAndAFreshStoreStarts) {
    GetParam().make(path_);
    const std::string original = readFile(path_);
    ASSERT_FALSE(original.empty());

    auto r = PrefsStore::open(path_);
    ASSERT_TRUE(r.store) << r.error;
    ASSERT_FALSE(r.warning.empty());
    std::vector<fs::path> aside = corruptCopies(dir_);
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_NE(r.warning.find(aside[0].string()), std::string::npos) << r.warning;
    EXPECT_TRUE(readFile(aside[0]) == original);  // kept byte for byte

    EXPECT_FALSE(r.store->hasKey("some_rather_long_key_name_7"));
    r.store->setInt("selectedCharacter", 4);
    ASSERT_TRUE(r.store->commit().saved);
    r.store.reset();
    EXPECT_EQ(openOk()->getInt("selectedCharacter"), 4);
}

INSTANTIATE_TEST_SUITE_P(
    Files, PrefsDamage,
    ::testing::Values(
        // bytes that were never a database
        DamageCase{"Garbage", [](const fs::path& p) { writeFile(p, std::string(5000, '\x5a')); }},
        // cut inside the 100-byte header
        DamageCase{"TruncatedHeader",
                   [](const fs::path& p) {
                       makeFullStore(p);
                       fs::resize_file(p, 40);
                   }},
        // header intact, but the table's later pages are gone
        DamageCase{"TruncatedPages",
                   [](const fs::path& p) {
                       makeFullStore(p);
                       fs::resize_file(p, 2 * 4096);
                   }},
        // another program's table under our name
        DamageCase{"OtherColumns",
                   [](const fs::path& p) {
                       makeDatabase(p, {"CREATE TABLE prefs(name TEXT, amount INTEGER)",
                                        "INSERT INTO prefs VALUES('some_rather_long_key_name_7', 7)"});
                   }},
        // the same, named in other letters' case: still the table `prefs` to SQL
        DamageCase{"OtherColumnsOtherCase",
                   [](const fs::path& p) {
                       makeDatabase(p, {"CREATE TABLE Prefs(name TEXT, amount INTEGER)",
                                        "INSERT INTO Prefs VALUES('some_rather_long_key_name_7', 7)"});
                   }},
        // right columns, but no key to update rows by
        DamageCase{"NoPrimaryKey",
                   [](const fs::path& p) {
                       makeDatabase(p, {"CREATE TABLE prefs(key TEXT, value ANY)",
                                        "INSERT INTO prefs VALUES('some_rather_long_key_name_7', 7)"});
                   }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PrefsStoreTest, StoresItCannotUseSafelyAreRefusedAndLeftUntouched) {
    // Written by a later version: its data may be fine, just not ours to rewrite.
    makeDatabase(path_, {"CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, value ANY) STRICT, WITHOUT ROWID",
                         "INSERT INTO prefs VALUES('MoneyBalance', 900)", "PRAGMA user_version=99"});
    const std::string original = readFile(path_);
    auto r = PrefsStore::open(path_);
    EXPECT_FALSE(r.store);
    EXPECT_NE(r.error.find("newer"), std::string::npos) << r.error;
    EXPECT_TRUE(readFile(path_) == original);
    EXPECT_TRUE(corruptCopies(dir_).empty());

    // A folder that does not exist.
    r = PrefsStore::open((dir_ / "missing" / "prefs.sqlite3").string());
    EXPECT_FALSE(r.store);
    EXPECT_FALSE(r.error.empty());
    EXPECT_FALSE(fs::exists(dir_ / "missing"));
}

// Another program's database given as the store: refused as it is, never taken over (no table
// of ours added to it) and never moved aside as if it were damaged.
TEST_F(PrefsStoreTest, AnotherProgramsDatabaseIsRefusedNotTakenOver) {
    makeDatabase(path_,
                 {"CREATE TABLE photos(id INTEGER PRIMARY KEY, name TEXT)", "INSERT INTO photos VALUES(1, 'x')"});
    const std::string original = readFile(path_);
    auto r = PrefsStore::open(path_);
    EXPECT_FALSE(r.store);
    EXPECT_NE(r.error.find("other tables"), std::string::npos) << r.error;
    EXPECT_TRUE(readFile(path_) == original);
    EXPECT_TRUE(corruptCopies(dir_).empty());
}

// The store file deleted (or moved away) while the game runs: the next commit writes every
// value at the path again, not into the deleted file.
TEST_F(PrefsStoreTest, FileDeletedWhileRunningIsWrittenAnew) {
    auto store = openOk();
    store->setInt("MoneyBalance", 900);
    store->setInt("selectedCharacter", 2);
    ASSERT_TRUE(store->commit().saved);
    for (const char* suffix : {"", "-wal", "-shm"}) fs::remove(path_ + suffix);

    store->setInt("MoneyBalance", 950);
    auto r = store->commit();
    EXPECT_TRUE(r.saved) << r.why;
    EXPECT_NE(r.message.find("anew"), std::string::npos) << r.message;
    store.reset();
    auto again = openOk();
    EXPECT_EQ(again->getInt("MoneyBalance"), 950);
    EXPECT_EQ(again->getInt("selectedCharacter"), 2);  // unchanged since, written all the same
}

// Another connection holds the write lock through the game's last commit: the changes stay
// dirty (so the game can say how many were lost) and the reason names the lock.
TEST_F(PrefsStoreTest, LockHeldByAnotherConnectionAtExitIsNamed) {
    auto store = openOk();
    store->setInt("MoneyBalance", 1);
    ASSERT_TRUE(store->commit().saved);

    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(path_.c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    store->setInt("MoneyBalance", 2);
    store->setInt("Ind", 3);
    auto r = store->commitBeforeExit();
    EXPECT_FALSE(r.saved);
    EXPECT_EQ(r.why, "locked by another program");
    EXPECT_EQ(store->dirtyCount(), 2u);

    // Once the lock is gone the same values save.
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    EXPECT_TRUE(store->commitBeforeExit().saved);
    store.reset();
    EXPECT_EQ(openOk()->getInt("Ind"), 3);
}

// Writes are refused by the kernel (file size limit 0: every write fails, even for root, like a
// full disk) and allowed again later, inside a child so the limit stays there.
TEST_F(PrefsStoreTest, FailedCommitKeepsValuesReportsOnceAndRetries) {
    int code = testing_support::exitOfChild([&] {
        auto r = PrefsStore::open(path_);
        if (!r.store) std::_Exit(1);
        PrefsStore& s = *r.store;
        s.setInt("a", 1);
        if (!s.commit().saved) std::_Exit(2);

        std::signal(SIGXFSZ, SIG_IGN);
        rlimit old{};
        getrlimit(RLIMIT_FSIZE, &old);
        rlimit none = old;
        none.rlim_cur = 0;
        setrlimit(RLIMIT_FSIZE, &none);

        s.setInt("a", 2);
        s.setFloat("b", 3.5f);
        auto first = s.commit();
        if (first.saved || first.message.empty()) std::_Exit(3);  // fails, and says so
        s.setInt("c", 4);
        auto second = s.commit();
        if (second.saved || !second.message.empty()) std::_Exit(4);    // fails quietly
        if (s.dirtyCount() != 3 || s.getInt("a") != 2) std::_Exit(5);  // nothing dropped

        setrlimit(RLIMIT_FSIZE, &old);
        auto third = s.commit();
        if (!third.saved || third.message.empty()) std::_Exit(6);  // recovers, and says so
        if (s.dirtyCount() != 0 || !s.commit().message.empty()) std::_Exit(7);
        std::_Exit(0);
    });
    ASSERT_EQ(code, 0);
    auto store = openOk();
    EXPECT_EQ(store->getInt("a"), 2);
    EXPECT_EQ(store->getFloat("b", 0.0f), 3.5f);
    EXPECT_EQ(store->getInt("c"), 4);
}

TEST_F(PrefsStoreTest, DefaultPathFollowsXdgAndCreatesTheFolder) {
    auto saved = [](const char* name) -> std::optional<std::string> {
        const char* v = std::getenv(name);
        return v ? std::optional<std::string>(v) : std::nullopt;
    };
    auto restore = [](const char* name, const std::optional<std::string>& v) {
        if (v)
            setenv(name, v->c_str(), 1);
        else
            unsetenv(name);
    };
    const auto home = saved("HOME"), xdg = saved("XDG_DATA_HOME");
    setenv("HOME", (dir_ / "home").c_str(), 1);

    const std::string data = (dir_ / "data").string();
    struct Case {
        const char* xdg;
        fs::path expected;
    };
    const Case cases[] = {
        {data.c_str(), dir_ / "data" / "drivetown" / "prefs.sqlite3"},
        {"relative/ignored", dir_ / "home" / ".local" / "share" / "drivetown" / "prefs.sqlite3"},
        {nullptr, dir_ / "home" / ".local" / "share" / "drivetown" / "prefs.sqlite3"},
    };
    for (const Case& c : cases) {
        if (c.xdg)
            setenv("XDG_DATA_HOME", c.xdg, 1);
        else
            unsetenv("XDG_DATA_HOME");
        std::string got = PrefsStore::defaultPath();
        EXPECT_EQ(got, c.expected.string());
        EXPECT_TRUE(fs::is_directory(c.expected.parent_path())) << got;
    }
    restore("HOME", home);
    restore("XDG_DATA_HOME", xdg);
}

}  // namespace

// What a replay keeps of the store: each key's value at its first use when that use is a
// read of a present key; a key written first, or absent when read, needs no starting value.
TEST(PrefsFirstReads, KeepTheValueEachKeyHadWhenTheRunFirstUsedIt) {
    auto store = PrefsStore::open(":memory:").store;
    store->setInt("balance", 700);
    store->setFloat("gain", 0.5f);
    store->setInt("written", 1);
    store->trackFirstReads(true);
    EXPECT_EQ(store->getInt("balance"), 700);
    store->setInt("balance", 900);
    EXPECT_EQ(store->getInt("balance"), 900);
    store->setInt("written", 2);
    EXPECT_EQ(store->getInt("written"), 2);
    EXPECT_FALSE(store->hasKey("absent"));
    EXPECT_EQ(store->getFloat("gain", 0), 0.5f);
    store->trackFirstReads(false);
    store->getInt("later");
    const auto& reads = store->firstReads();
    ASSERT_EQ(reads.size(), 2u);
    EXPECT_EQ(reads[0].key, "balance");
    EXPECT_EQ(reads[0].i, 700) << "the value before the run changed it";
    EXPECT_EQ(reads[1].key, "gain");
    EXPECT_EQ(reads[1].type, PrefsStore::ValueType::Float);
    EXPECT_EQ(reads[1].f, 0.5f);
}
