// The game when its store cannot be saved: it keeps running and showing the saved balance,
// says once that saving failed, and saves again as soon as it can; a kill while saving fails
// leaves the balance saved before. The real game, headless on the wallet scene, driven line
// by line through standard input.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstdio>
#include <string>

#include "engine/prefs/PrefsStore.h"
#include "tests/reliability/ChildGame.h"
#include "tests/reliability/FaultFolder.h"

namespace {

using reliability::balanceOf;
using reliability::ChildGame;

// Lines in which the game says saving failed.
int failuresSaid(const std::string& err) {
    int n = 0;
    for (const char* what : {"could not save preferences", "cannot be written now"})
        for (size_t p = err.find(what); p != std::string::npos; p = err.find(what, p + 1)) ++n;
    return n;
}

bool saidSavedAgain(const std::string& err) { return err.find(" again") != std::string::npos; }

class StoreFaults : public ::testing::Test {
protected:
    void SetUp() override { std::printf("faults made with %s\n", folder.how().c_str()); }

    std::string prefs() const { return folder.path() + "/prefs.sqlite3"; }
    ChildGame::Setup setup() const { return {prefs(), "", folder.startLimit()}; }

    // A run that saves `value` as the balance and quits.
    void saveBalance(int value) {
        ChildGame game(setup());
        game.send("frames 1\nset-static money.moneyy " + std::to_string(value) + "\nframes 1\n");
        game.closeInput();
        ASSERT_EQ(game.wait(), 0) << game.err();
        ASSERT_EQ(failuresSaid(game.err()), 0) << game.err();
    }

    // What the store holds, opened as the next run would.
    int storedBalance(const std::string& key = "MoneyBalance") {
        auto opened = engine::PrefsStore::open(prefs());
        EXPECT_TRUE(opened.store) << opened.error;
        EXPECT_TRUE(opened.warning.empty()) << opened.warning;
        return opened.store ? opened.store->getInt(key, -1) : -1;
    }

    static std::optional<int> shownBalance(ChildGame& game) {
        auto line = game.query("prefs MoneyBalance");
        return line ? balanceOf(*line) : std::nullopt;
    }

    // Runs frames until the game says it saved again, for at most ten seconds.
    static bool framesUntilSavedAgain(ChildGame& game) {
        for (int i = 0; i < 200 && !saidSavedAgain(game.err()); ++i) {
            game.send("frames 1\n");
            game.pump(0.05);
        }
        return saidSavedAgain(game.err());
    }

    reliability::FaultFolder folder;
};

TEST_F(StoreFaults, ReadOnlyFolderKeepsTheGameRunningAndSavesOnceWritable) {
    saveBalance(500);
    if (!folder.setReadOnly(true)) GTEST_SKIP() << "no read-only folder can be made here: " << folder.how();
    {
        ChildGame game(setup());
        game.send("frames 1\n");
        EXPECT_EQ(shownBalance(game), 500) << "the saved balance is shown though it cannot be written";
        game.send("set-static money.moneyy 600\nframes 30\n");
        EXPECT_EQ(shownBalance(game), 600) << game.err();

        ASSERT_TRUE(folder.setReadOnly(false));
        ASSERT_TRUE(framesUntilSavedAgain(game)) << game.err();
        game.send("set-static money.moneyy 700\nframes 1\n");
        game.closeInput();
        EXPECT_EQ(game.wait(), 0) << game.err();
        EXPECT_EQ(failuresSaid(game.err()), 1) << game.err();
    }
    EXPECT_EQ(storedBalance(), 700);

    // Killed while the folder is read-only: what was saved before stays.
    ASSERT_TRUE(folder.setReadOnly(true));
    {
        ChildGame game(setup());
        game.send("frames 1\nset-static money.moneyy 800\nframes 10\n");
        EXPECT_EQ(shownBalance(game), 800);
        game.kill();
    }
    ASSERT_TRUE(folder.setReadOnly(false));
    EXPECT_EQ(storedBalance(), 700);
}

TEST_F(StoreFaults, FullDiskKeepsTheGameRunningAndSavesOnceThereIsRoom) {
    saveBalance(500);
    {
        ChildGame game(setup());
        game.send("frames 1\n");
        EXPECT_EQ(shownBalance(game), 500);
        folder.setFull(true, game.pid());
        // A frame that changes much, as saving a car's tuning does, besides the balance.
        std::string frame = "set-static money.moneyy 600\n";
        for (int i = 0; i < 200; ++i) frame += "set-prefs tuning." + std::to_string(i) + " " + std::to_string(i) + "\n";
        game.send(frame + "frames 1\n");
        EXPECT_EQ(shownBalance(game), 600) << game.err();
        game.send("frames 30\n");
        EXPECT_EQ(shownBalance(game), 600) << game.err();
        EXPECT_EQ(failuresSaid(game.err()), 1) << game.err();

        folder.setFull(false, game.pid());
        ASSERT_TRUE(framesUntilSavedAgain(game)) << game.err();
        game.send("set-static money.moneyy 700\nframes 1\n");
        game.closeInput();
        EXPECT_EQ(game.wait(), 0) << game.err();
        EXPECT_EQ(failuresSaid(game.err()), 1) << game.err();
    }
    EXPECT_EQ(storedBalance(), 700);
    EXPECT_EQ(storedBalance("tuning.199"), 199);

    // Started on a full disk and killed there: the saved balance is shown, and stays saved.
    folder.setFull(true, -1);
    {
        ChildGame game(setup());
        game.send("frames 1\n");
        EXPECT_EQ(shownBalance(game), 700) << game.err();
        game.send("set-static money.moneyy 800\nframes 10\n");
        EXPECT_EQ(shownBalance(game), 800);
        EXPECT_EQ(failuresSaid(game.err()), 1) << game.err();
        game.kill();
    }
    folder.setFull(false, -1);
    EXPECT_EQ(storedBalance(), 700);
}

// Changes the last commit cannot save as the game ends are not dropped in silence: the run
// says how many and why, and exits with 1.
TEST_F(StoreFaults, ChangesLostAtExitAreCountedNamedAndFailTheRun) {
    saveBalance(500);
    {
        ChildGame game(setup());
        EXPECT_EQ(shownBalance(game), 500);
        folder.setFull(true, game.pid());
        // More new keys than the journal has room for already.
        std::string lines = "set-prefs MoneyBalance 600\n";
        for (int i = 0; i < 200; ++i) lines += "set-prefs tuning." + std::to_string(i) + " " + std::to_string(i) + "\n";
        game.send(lines);
        game.closeInput();
        EXPECT_EQ(game.wait(), 1) << game.err();
        const std::string why = folder.onTmpfs() ? "disk full" : "file size limit reached";
        EXPECT_NE(game.err().find("201 changes were not saved to " + prefs() + ": " + why), std::string::npos)
            << game.err();
        folder.setFull(false, -1);
    }
    EXPECT_EQ(storedBalance(), 500);

    // Full since the game started: the last try at quit fails as the first did.
    folder.setFull(true, -1);
    {
        ChildGame game(setup());
        EXPECT_EQ(shownBalance(game), 500);
        game.send("set-prefs MoneyBalance 650\n");
        game.closeInput();
        EXPECT_EQ(game.wait(), 1) << game.err();
        const std::string why = folder.onTmpfs() ? "disk full" : "file size limit reached";
        EXPECT_NE(game.err().find("1 change was not saved to " + prefs() + ": " + why), std::string::npos)
            << game.err();
    }
    folder.setFull(false, -1);
    EXPECT_EQ(storedBalance(), 500);

    // Another program holds the store's write lock until after the game has ended.
    {
        ChildGame game(setup());
        EXPECT_EQ(shownBalance(game), 500);
        sqlite3* other = nullptr;
        ASSERT_EQ(sqlite3_open(prefs().c_str(), &other), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
        game.send("set-prefs MoneyBalance 700\n");
        game.closeInput();
        EXPECT_EQ(game.wait(), 1) << game.err();
        EXPECT_NE(game.err().find("1 change was not saved to " + prefs() + ": locked by another program"),
                  std::string::npos)
            << game.err();
        sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close(other);
    }
    EXPECT_EQ(storedBalance(), 500);
}

}  // namespace
