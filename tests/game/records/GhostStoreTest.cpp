// The ghost's laps: only a faster lap replaces the best; the folder brings it back in a
// later run; a damaged file is no lap.
#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <fstream>

#include "engine/core/Runtime.h"
#include "game/records/GhostStore.h"

namespace {

using game::GhostLap;
using game::GhostStore;

// Sample i sits at x = x0 + i, so x0 marks which lap a sample came from, while the number of steps
// serves as the lap's length: fewer steps is the faster lap.
GhostLap lapOf(size_t steps, float x0) {
    GhostLap lap;
    for (size_t i = 0; i < steps; ++i) {
        lap.positions.push_back({x0 + float(i), 0.5f, -float(i)});
        lap.rotations.push_back(engine::Quat::angleAxis(float(i), {0, 1, 0}));
    }
    return lap;
}

// The process id keeps test processes that run at once out of each other's folder. Whatever an
// earlier run left there is removed, or the first best() would find a lap; the path comes back
// with nothing at it.
std::string folder() {
    std::string f = ::testing::TempDir() + "ghost_store_" + std::to_string(::getpid());
    std::filesystem::remove_all(f);
    return f;
}

TEST(GhostStore, AFasterLapReplacesTheBestAndComesBackFromTheFolder) {
    const std::string dir = folder();
    {
        engine::Runtime rt;
        GhostStore& store = GhostStore::of(rt);
        store.setFolder(dir);
        EXPECT_EQ(store.best("racing"), nullptr);
        EXPECT_TRUE(store.offer("racing", lapOf(300, 0)));
        EXPECT_FALSE(store.offer("racing", lapOf(400, 1))) << "slower";
        EXPECT_TRUE(store.offer("racing", lapOf(250, 2))) << "faster";
        EXPECT_FALSE(store.offer("racing", GhostLap{})) << "empty";
    }
    // The first runtime is gone by now, so this lap has to come from the folder.
    engine::Runtime later;
    GhostStore& store = GhostStore::of(later);
    store.setFolder(dir);
    const GhostLap* best = store.best("racing");
    ASSERT_NE(best, nullptr);
    EXPECT_EQ(best->positions.size(), 250u);
    // Sample 10 of the lap with x0 = 2: 2 + 10 = 12. The slower lap would give 11.
    EXPECT_EQ(best->positions[10].x, 12.0f);
    EXPECT_EQ(best->rotations[7].y, lapOf(250, 2).rotations[7].y);
    EXPECT_EQ(store.best("other"), nullptr);
    std::filesystem::remove_all(dir);
}

TEST(GhostStore, ADamagedFileIsNoLap) {
    std::string bytes = GhostStore::encode(lapOf(20, 0));
    ASSERT_TRUE(GhostStore::decode(bytes));
    for (size_t at : {size_t(0), size_t(9), bytes.size() / 2, bytes.size() - 1}) {
        std::string d = bytes;
        // Flipping one bit always changes the byte, so each copy differs from the good one in a
        // single place.
        d[at] ^= 0x20;
        EXPECT_FALSE(GhostStore::decode(d)) << "byte " << at;
    }
    EXPECT_FALSE(GhostStore::decode(bytes.substr(0, bytes.size() - 9)));
    EXPECT_FALSE(GhostStore::decode(""));
}

}  // namespace
