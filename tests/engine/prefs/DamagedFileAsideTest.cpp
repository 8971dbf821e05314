// Moving a damaged store aside, against real files in a fresh temporary folder.
#include "engine/prefs/DamagedFileAside.h"

#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {

namespace fs = std::filesystem;

std::string contentsOf(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class DamagedFileAside : public ::testing::Test {
protected:
    void SetUp() override {
        std::string tmpl = (fs::temp_directory_path() / "aside-test-XXXXXX").string();
        ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
        dir_ = tmpl;
        path_ = (dir_ / "prefs.sqlite3").string();
    }
    void TearDown() override { fs::remove_all(dir_); }

    void put(const std::string& suffix, const std::string& bytes) {
        std::ofstream(path_ + suffix, std::ios::binary) << bytes;
    }

    fs::path dir_;
    std::string path_;
};

TEST_F(DamagedFileAside, TheJournalTravelsWithTheFileAndAnEarlierCopyIsNeverOverwritten) {
    put("", "first");
    put("-wal", "first journal");
    put("-shm", "first index");
    const engine::MovedAside first = engine::moveDamagedFileAside(path_);
    ASSERT_TRUE(first.error.empty()) << first.error;
    EXPECT_FALSE(fs::exists(path_));
    EXPECT_FALSE(fs::exists(path_ + "-wal"));  // left behind, it would be replayed into a fresh store
    EXPECT_FALSE(fs::exists(path_ + "-shm"));
    EXPECT_EQ(contentsOf(first.to), "first");
    EXPECT_EQ(contentsOf(first.to + "-wal"), "first journal");
    EXPECT_EQ(contentsOf(first.to + "-shm"), "first index");

    // Damaged again within the same second: a new name, and the first copy as it was.
    put("", "second");
    const engine::MovedAside second = engine::moveDamagedFileAside(path_);
    ASSERT_TRUE(second.error.empty()) << second.error;
    EXPECT_NE(second.to, first.to);
    EXPECT_EQ(contentsOf(second.to), "second");
    EXPECT_EQ(contentsOf(first.to), "first");
    EXPECT_FALSE(fs::exists(second.to + "-wal"));
}

}  // namespace
