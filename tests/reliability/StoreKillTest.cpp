// The balance survives the game being killed at any moment. The real game, headless on a
// scene holding only the wallet, raises the balance every frame (the wallet writes it to the
// store every frame, and the frame's end commits it) and prints it after each frame; it is
// killed with SIGKILL at a random moment, 200 times. After each kill the store must open
// cleanly and hold the balance of the last frame it printed or of the frame after it (which
// may have committed before the kill cut its printing short): never an older one, and never
// anything else.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <random>
#include <string>

#include "engine/prefs/PrefsStore.h"
#include "tests/reliability/ChildGame.h"
#include "tests/reliability/TempFolder.h"

namespace {

using reliability::balanceOf;
using reliability::ChildGame;

constexpr int kKills = 200;
// Frames in each run's script: more than a run lasts before its kill.
constexpr int kFrames = 4000;

// Raises the balance from `base` by one a frame. The first frame's start loads the stored
// balance over the script's first value, so the printed balances run base, base+2, base+3...
void writeScript(const std::string& path, int base) {
    std::ofstream out(path, std::ios::trunc);
    for (int i = 1; i <= kFrames; ++i)
        out << "set-static money.moneyy " << base + i << "\nframes 1\nprefs MoneyBalance\n";
}

int after(int balance, int base) { return balance == base ? base + 2 : balance + 1; }

TEST(StoreUnderKill, EveryKillLeavesTheLastPrintedBalanceOrTheNext) {
    reliability::TempFolder dir;
    const std::string prefs = dir.path() + "/prefs.sqlite3";
    const std::string script = dir.path() + "/script.txt";
    std::mt19937 rng(20240611);

    int stored = 0;
    int survived = 0, killedWhileSaving = 0;
    long long framesPrinted = 0;
    for (int kill = 0; kill < kKills; ++kill) {
        const int base = stored;
        writeScript(script, base);
        ChildGame game({prefs, script});
        // One kill in five may land anywhere from start-up on; the rest after the first
        // committed frame, while the game is busy raising and saving the balance.
        if (kill % 5 == 0) {
            game.pump(std::uniform_real_distribution<double>(0, 0.08)(rng));
        } else {
            ASSERT_TRUE(game.waitForLine(60)) << "the game printed nothing; stderr:\n" << game.err();
            game.pump(std::uniform_real_distribution<double>(0, 0.03)(rng));
        }
        game.kill();

        std::optional<int> last;
        for (const std::string& line : game.lines())
            if (auto b = balanceOf(line)) last = b;
        framesPrinted += static_cast<long long>(game.lines().size());

        auto opened = engine::PrefsStore::open(prefs);
        ASSERT_TRUE(opened.store) << "after kill " << kill << ": " << opened.error;
        ASSERT_TRUE(opened.warning.empty()) << "after kill " << kill << ": " << opened.warning;
        const int now = opened.store->getInt("MoneyBalance", 0);
        if (!last) {
            EXPECT_EQ(now, base) << "after kill " << kill << " before any frame printed";
        } else {
            EXPECT_TRUE(now == *last || now == after(*last, base))
                << "after kill " << kill << ": stored " << now << ", last printed " << *last;
            if (now != *last) ++killedWhileSaving;
        }
        if (now >= stored && (!last || now == *last || now == after(*last, base))) ++survived;
        stored = now;
    }
    std::printf("kills %d, survived %d, killed between a commit and its line %d, frames printed %lld\n", kKills,
                survived, killedWhileSaving, framesPrinted);
    RecordProperty("kills", kKills);
    RecordProperty("survived", survived);
    EXPECT_EQ(survived, kKills);
}

}  // namespace
