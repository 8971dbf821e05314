// The zombie hunt through the console.
//
// On a small arena written here: the car drives through a line of zombies at speed with the
// counter three short of the first quota; it rises by the zombies actually hit, the reward
// appears at 25 and its credit is paid once.
//
// On the shipped scene with a fresh store, played query by query over the console's standard
// input: the first wave's banner is started, the car runs the first group down zombie by
// zombie until the quota, the reward pays, rounds are bought with it, the second wave starts;
// a later run of the game finds in the store what the hunt added and took.
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <numbers>
#include <string>
#include <vector>

#include "tests/app/GameRun.h"

namespace {

using app_test::RunResult;
using nlohmann::json;

using app_test::FreshStore;

bool componentEnabled(const json& object, const std::string& type) {
    for (const json& c : object["components"])
        if (c["type"] == type) return c["enabled"].get<bool>();
    return false;
}

// The game run interactively: each line goes to its standard input as it is written, and a
// query's answer is read back before the next line is sent.
class LiveGame {
public:
    explicit LiveGame(const std::string& args) {
        int in[2], out[2];
        if (pipe(in) != 0 || pipe(out) != 0) return;
        pid_ = fork();
        if (pid_ == 0) {
            dup2(in[0], 0);
            dup2(out[1], 1);
            close(in[1]);
            close(out[0]);
            std::string cmd = std::string(DRIVETOWN_EXE) + " --headless --script - " + args + " 2>/dev/null";
            execl("/bin/sh", "sh", "-c", cmd.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
        close(in[0]);
        close(out[1]);
        to_ = fdopen(in[1], "w");
        from_ = fdopen(out[0], "r");
    }
    ~LiveGame() { finish(); }

    bool running() const { return to_ && from_; }
    void send(const std::string& line) {
        if (!to_) return;
        std::fprintf(to_, "%s\n", line.c_str());
        std::fflush(to_);
    }
    json ask(const std::string& line) {
        send(line);
        std::string answer;
        char buf[8192];
        while (from_ && std::fgets(buf, sizeof buf, from_)) {
            answer += buf;
            if (!answer.empty() && answer.back() == '\n') break;
        }
        return json::parse(answer, nullptr, false);
    }
    // Ends the script (the store is committed) and gives the exit status.
    int finish() {
        if (to_) std::fclose(to_);
        to_ = nullptr;
        if (from_) std::fclose(from_);
        from_ = nullptr;
        if (pid_ <= 0) return -1;
        int status = 0;
        waitpid(pid_, &status, 0);
        pid_ = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

private:
    pid_t pid_ = -1;
    FILE* to_ = nullptr;
    FILE* from_ = nullptr;
};

// A 200 m floor with a navmesh, a player car heading +Z, the wallet, the waves with one group
// of five zombies standing in a line ahead of the car, and the first wave's reward.
std::string arena() {
    json holders = json::array();
    for (int i = 0; i < 5; ++i)
        holders.push_back({{"template", "ZombieHolder"},
                           {"name", "Z" + std::to_string(i)},
                           {"position", {0, 0, 30 + 12 * i}},
                           {"rotation", {0, 180, 0}},
                           {"overrides",
                            {{{"path", "."}, {"components", {{"ZombieOnOff", {{"Player", "/Car"}}}}}},
                             {{"path", "./Zombie"}, {"components", {{"Zombie", {{"wanderRadius", 0}}}}}}}}});
    json scene = {
        {"name", "Arena"},
        {"objects",
         {{{"name", "Ground"},
           {"position", {0, -0.5, 0}},
           {"scale", {200, 1, 200}},
           {"components", {{{"type", "BoxCollider"}}, {{"type", "NavGround"}}}}},
          {{"template", "Car0"}, {"name", "Car"}, {"position", {0, 0.6, 0}}},
          {{"name", "Money"}, {"components", {{{"type", "Text"}}}}},
          {{"name", "Kills"}, {"components", {{{"type", "Text"}}}}},
          {{"name", "Hunt"},
           {"components",
            {{{"type", "money"}, {"MoneyText", "/Money"}},
             {{"type", "OnOff"}, {"ZombieTEXT", "/Kills"}, {"nagrada", "/Reward"}, {"zombvolnaOBJ1", "/Group"}}}}},
          {{"name", "Group"}, {"children", holders}},
          {{"name", "Reward"}, {"active", false}, {"components", {{{"type", "addmoney"}, {"nagrmon", 300}}}}}}}};
    std::string path = app_test::tempPath("zombie_arena.json");
    std::ofstream(path) << scene.dump();
    return path;
}

}  // namespace

TEST(ZombieHuntPlay, DrivingThroughAGroupCountsTheZombiesHitAndTheRewardPaysOnceAtTheQuota) {
    FreshStore store("zombie_arena.db");
    LiveGame game("--prefs " + store.path + " --scene-file " + arena());
    ASSERT_TRUE(game.running());
    game.send("frames 1");
    game.send("set-static Zombie.ZombieCOUNT 22");
    game.send("input throttle 1");
    int count = 22;
    bool removed = false;
    for (int step = 0; step < 60 && !removed; ++step) {
        game.send("frames 10");
        count = game.ask("static Zombie.ZombieCOUNT").get<int>();
        removed = game.ask("find name Group").empty();
        const bool rewarded = game.ask("get /Reward")["active"].get<bool>();
        EXPECT_EQ(rewarded, count >= 25) << "the reward appears when the counter stands at 25";
        if (removed) break;
        int down = 0;
        for (int i = 0; i < 5; ++i)
            down += !componentEnabled(game.ask("get /Group/Z" + std::to_string(i) + "/Zombie"), "CharacterController");
        EXPECT_EQ(count - 22, down) << "one kill for each zombie hit, at step " << step;
    }
    ASSERT_TRUE(removed) << "the quota was not reached; counter at " << count << ", car " << game.ask("vehicle").dump();
    EXPECT_EQ(count, 25) << "the last zombie hit completed the wave";
    EXPECT_EQ(game.ask("static money.moneyy"), 300);
    game.send("run 3");
    EXPECT_EQ(game.ask("static money.moneyy"), 300) << "the reward credits once";
    EXPECT_EQ(game.finish(), 0);
}

TEST(ZombieHuntPlay, FirstWaveRunDownItsRewardBuysRoundsAndTheStoreKeepsTheBalance) {
    FreshStore store("zombie_play.db");
    LiveGame game("--prefs " + store.path + " --scene 3");
    ASSERT_TRUE(game.running());

    // Seated by the opening entry; the quota banner is started.
    game.send("run 2.5");
    EXPECT_EQ(game.ask("get /Canvas/KillsPanel/Quota Text.text"), "25");
    EXPECT_EQ(game.ask("static money.moneyy"), 0);
    game.send("click /Canvas/Banner25/Start");
    game.send("run 3.1");
    EXPECT_FALSE(game.ask("get /Canvas/Banner25")["active"].get<bool>());

    // Run the first group down: each time the car is put a few metres short of the nearest
    // zombie still standing, on its own heading, at speed.
    int count = 0;
    bool done = false;
    for (int attempt = 0; attempt < 80 && !done; ++attempt) {
        json car = game.ask("get vehicle");
        json speed = game.ask("vehicle");
        ASSERT_TRUE(car.is_object());
        game.send(std::string("input throttle ") + (speed["speedKmh"].get<double>() < 35 ? "1" : "0"));
        const double yaw = car["rotation"][1].get<double>() * std::numbers::pi / 180;
        const double fx = std::sin(yaw), fz = std::cos(yaw);
        const double cx = car["position"][0].get<double>(), cz = car["position"][2].get<double>();
        json best;
        double bestDistance = 1e9;
        for (const json& path : game.ask("find tag Zombie")) {
            if (path.get<std::string>().rfind("/Group1/", 0) != 0) continue;
            json z = game.ask("get " + path.get<std::string>());
            if (!componentEnabled(z, "CharacterController")) continue;
            const double d = std::hypot(z["position"][0].get<double>() - cx, z["position"][2].get<double>() - cz);
            if (d < bestDistance) bestDistance = d, best = z;
        }
        if (best.is_null()) break;
        const double x = best["position"][0].get<double>() - 7 * fx, z = best["position"][2].get<double>() - 7 * fz;
        game.send("move vehicle " + std::to_string(x) + " 0.5 " + std::to_string(z));
        game.send("frames 45");
        count = game.ask("static Zombie.ZombieCOUNT").get<int>();
        done = game.ask("get /Canvas/Reward1")["active"].get<bool>();
    }
    ASSERT_TRUE(done) << "wave 1 not completed; counter at " << count;
    EXPECT_EQ(count, 25);
    EXPECT_EQ(game.ask("find name Group1"), json::array()) << "the first group is gone";
    game.send("frames 2");
    EXPECT_EQ(game.ask("static money.moneyy"), 300) << "the first reward";

    // The reward buys rounds: 100 from the balance, 160 more in the weapon's reserve.
    json guns = game.ask("find type WeaponAmmo");
    ASSERT_EQ(guns.size(), 1u);
    const std::string gun = guns[0].get<std::string>();
    const int reserve = game.ask("get " + gun + " Weapon.reserve").get<int>();
    game.send("click /Canvas/AmmoButton");
    game.send("frames 2");
    EXPECT_EQ(game.ask("static money.moneyy"), 200);
    EXPECT_EQ(game.ask("get " + gun + " Weapon.reserve"), reserve + 160);

    // On to the second wave: the counter restarts against 40, the reward goes.
    game.send("click /Canvas/Reward1/Next");
    game.send("frames 2");
    EXPECT_EQ(game.ask("static Zombie.ZombieCOUNT"), 0);
    EXPECT_EQ(game.ask("get /Canvas/KillsPanel/Quota Text.text"), "40");
    EXPECT_FALSE(game.ask("get /Canvas/Reward1")["active"].get<bool>());
    EXPECT_TRUE(game.ask("get /Group2")["live"].get<bool>());
    EXPECT_EQ(game.finish(), 0);

    // What the hunt added (300) and took (100), as a later run finds it.
    RunResult later = app_test::runGame("prefs MoneyBalance\n", "--prefs " + store.path + " --scene 0");
    ASSERT_EQ(later.status, 0) << later.err;
    EXPECT_EQ(later.values().at(0)["value"], 200);
}

namespace {

struct Pose {
    double x = 0, z = 0, fx = 0, fz = 1;
};

Pose poseOf(const json& object) {
    Pose p;
    p.x = object["position"][0].get<double>();
    p.z = object["position"][2].get<double>();
    const double yaw = object["rotation"][1].get<double>() * std::numbers::pi / 180;
    p.fx = std::sin(yaw);
    p.fz = std::cos(yaw);
    return p;
}

// The first zombie of the first group still standing.
std::string standingZombie(LiveGame& game) {
    for (const json& path : game.ask("find tag Zombie")) {
        const std::string p = path.get<std::string>();
        if (p.rfind("/Group1/", 0) == 0 && componentEnabled(game.ask("get " + p), "CharacterController")) return p;
    }
    return {};
}

// The shipped hunt, seated by the opening entry.
void seated(LiveGame& game) {
    game.send("run 2.5");
    game.send("click /Canvas/Banner25/Start");
    game.send("run 0.5");
}

}  // namespace

TEST(ZombieHuntPlay, AZombieAtTheCarsNoseNeverPinsItAtFullThrottle) {
    FreshStore store("zombie_nose.db");
    LiveGame game("--prefs " + store.path + " --scene 3");
    ASSERT_TRUE(game.running());
    seated(game);
    const json start = game.ask("get vehicle")["position"];
    for (int attempt = 0; attempt < 3; ++attempt) {
        // Each go from the start, so the arena's walls stay far off.
        game.send("move vehicle " + start[0].dump() + " " + start[1].dump() + " " + start[2].dump());
        game.send("frames 1");
        const Pose car = poseOf(game.ask("get vehicle"));
        const std::string zombie = standingZombie(game);
        ASSERT_FALSE(zombie.empty());
        // 3 m ahead of the car's centre: its bumper is a metre away, too close to gather
        // run-over speed.
        game.send("move " + zombie + " " + std::to_string(car.x + 3 * car.fx) + " 0 " +
                  std::to_string(car.z + 3 * car.fz));
        game.send("frames 1");
        game.send("input throttle 1");
        game.send("run 3");
        const Pose after = poseOf(game.ask("get vehicle"));
        EXPECT_GE(std::hypot(after.x - car.x, after.z - car.z), 15) << "attempt " << attempt << ": pinned";
        const json z = game.ask("get " + zombie);
        EXPECT_LT(z["position"][1].get<double>(), 0.5) << "attempt " << attempt << ": the zombie rides the car";
        game.send("input throttle 0");
        game.send("input brake 1");
        game.send("run 2");
        game.send("input brake 0");
    }
    EXPECT_EQ(game.finish(), 0);
}

TEST(ZombieHuntPlay, ACounterThatJumpsPastTheQuotaCompletesTheWaveAndPaysOnce) {
    FreshStore store("zombie_jump.db");
    LiveGame game("--prefs " + store.path + " --scene 3");
    ASSERT_TRUE(game.running());
    seated(game);
    game.send("set-static Zombie.ZombieCOUNT 24");
    game.send("frames 1");
    game.send("set-static Zombie.ZombieCOUNT 26");
    game.send("frames 2");
    EXPECT_TRUE(game.ask("get /Canvas/Reward1")["active"].get<bool>());
    EXPECT_EQ(game.ask("find name Group1"), json::array());
    EXPECT_EQ(game.ask("static money.moneyy"), 300);
    game.send("set-static Zombie.ZombieCOUNT 27");
    game.send("run 2");
    EXPECT_EQ(game.ask("static money.moneyy"), 300) << "paid once";
    EXPECT_EQ(game.finish(), 0);
}

TEST(ZombieHuntPlay, OnFootAZombieSixMetresAheadFallsWithinAMagazine) {
    FreshStore store("zombie_foot.db");
    LiveGame game("--prefs " + store.path + " --scene 3");
    ASSERT_TRUE(game.running());
    seated(game);
    game.send("key exit down");
    game.send("frames 2");
    game.send("key exit up");
    game.send("frames 10");
    const json walker = game.ask("get @Player1");
    ASSERT_TRUE(componentEnabled(walker, "CharacterController")) << "on foot";
    const Pose me = poseOf(walker);
    const std::string gun = game.ask("find type WeaponAmmo")[0].get<std::string>();
    const int magazine = game.ask("get " + gun + " Weapon.magazine").get<int>();
    const std::string zombie = standingZombie(game);
    ASSERT_FALSE(zombie.empty());
    game.send("move " + zombie + " " + std::to_string(me.x + 6 * me.fx) + " 0 " + std::to_string(me.z + 6 * me.fz));
    game.send("frames 1");
    game.send("key fire down");
    bool down = false;
    for (int i = 0; i < 40 && !down; ++i) {
        game.send("frames 6");
        down = !componentEnabled(game.ask("get " + zombie), "CharacterController");
    }
    game.send("key fire up");
    EXPECT_TRUE(down) << "still standing after the magazine";
    EXPECT_EQ(game.ask("static Zombie.ZombieCOUNT"), 1);
    EXPECT_GT(game.ask("get " + gun + " Weapon.magazine").get<int>(), 0) << "of " << magazine << " rounds";
    EXPECT_EQ(game.finish(), 0);
}

TEST(ZombieHuntPlay, DrivenIntoTheArenaWallTheCarBacksAwayAndDrivesOff) {
    FreshStore store("zombie_wall.db");
    LiveGame game("--prefs " + store.path + " --scene 3");
    ASSERT_TRUE(game.running());
    seated(game);
    // Head-on into the north wall at speed, then reverse out and drive off along it.
    game.send("move vehicle -20 0.6 100");  // a lane clear of crates
    game.send("input throttle 1");
    game.send("run 3");
    const Pose hit = poseOf(game.ask("get vehicle"));
    EXPECT_GT(hit.z, 110) << "it reached the wall";
    game.send("input throttle 0");
    game.send("input brake 1");
    game.send("run 3");
    const Pose back = poseOf(game.ask("get vehicle"));
    EXPECT_LT(back.z, hit.z - 8) << "jammed on the wall";
    game.send("input brake 0");
    game.send("input throttle 1");
    game.send("input steer 1");
    game.send("run 4");  // from reversing at speed, through a stop
    const Pose away = poseOf(game.ask("get vehicle"));
    EXPECT_GT(std::hypot(away.x - back.x, away.z - back.z), 10);
    EXPECT_EQ(game.finish(), 0);
}
