// Replays: a run recorded with --record and played back headless ends in the same state, bit
// for bit (every printed pose, field and balance equal, the same frame number); the file
// keeps a two-minute race small; anything that is not a sound replay of this game's content
// is refused with a message and exit 1.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "app/replay/ContentHash.h"
#include "app/replay/ReplayFile.h"
#include "engine/scene/ContentDir.h"
#include "tests/app/GameRun.h"

namespace {

using app_test::RunResult;
using namespace app::replay;

void writeFile(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// Records `script` then `queries`, replays the recording and runs `queries` on its end: the
// answers must be the same, and so must the end frame.
void expectSameEnd(const std::string& script, const std::string& queries, const std::string& args,
                   const std::string& name) {
    const std::string file = app_test::tempPath(name + ".dtreplay");
    RunResult played = app_test::runGame(script + queries + "time\n", args + " --record " + file);
    ASSERT_EQ(played.status, 0) << played.err;
    RunResult replayed = app_test::runReplay(file, queries + "time\n");
    ASSERT_EQ(replayed.status, 0) << replayed.err;
    auto a = played.values(), b = replayed.values();
    ASSERT_GE(a.size(), b.size());
    a.erase(a.begin(), a.end() - static_cast<long>(b.size()));
    ASSERT_FALSE(b.empty());
    for (size_t i = 0; i < b.size(); ++i) EXPECT_EQ(a[i], b[i]) << "query " << i;
    EXPECT_GT(b.back()["frame"].get<int>(), 600);
    std::remove(file.c_str());
}

}  // namespace

// A race: the level and start by the scene's buttons, the player driving and steering and
// put back on the track by a move, a stored balance that the replay must not need the store
// for, and the opponents racing on.
TEST(Replay, ARecordedRaceReplaysToTheSameCarsBalanceAndFrame) {
    app_test::FreshStore store("replay_race.db");
    ASSERT_EQ(app_test::runGame("set-prefs MoneyBalance 4321\n", "--prefs " + store.path).status, 0);
    std::string queries = "vehicle\nget vehicle\nstatic money.moneyy\nprefs MoneyBalance\n";
    for (int i = 1; i <= 7; ++i) queries += "get /Opponents/Ai" + std::to_string(i) + "/Car\n";
    expectSameEnd(
        "frames 2\n"
        "click /Canvas/Hud/LevelPanel/normalButton\n"
        "click /Canvas/Hud/LevelPanel/StartButton\n"
        "run 5.5\n"
        "input throttle 1\n"
        "run 3\n"
        "input steer 0.4\n"
        "run 1.5\n"
        "input steer -0.2\n"
        "key reset down\n"
        "frames 1\n"
        "key reset up\n"
        "run 2\n"
        "move vehicle 0 1 -200\n"
        "run 1\n",
        queries, "--prefs " + store.path + " --scene 4", "race");
}

// A hunt on foot: out of the car, walking, shooting a magazine empty and reloading.
TEST(Replay, ARecordedHuntWithShootingReplaysToTheSameEnd) {
    app_test::FreshStore store("replay_hunt.db");
    expectSameEnd(
        "run 2.5\n"
        "click /Canvas/Banner25/Start\n"
        "run 3.1\n"
        "input throttle 1\n"
        "run 2\n"
        "input throttle 0\n"
        "input brake 1\n"
        "run 1\n"
        "key exit down\n"
        "frames 2\n"
        "key exit up\n"
        "run 1\n"
        "input walk-y 1\n"
        "run 1\n"
        "key fire down\n"
        "run 2\n"
        "key fire up\n"
        "input walk-x 0.5\n"
        "key reload down\n"
        "frames 1\n"
        "key reload up\n"
        "run 2\n",
        "get /FullPlayer/Player\nget /FullPlayer/Player/Gun Weapon\nget vehicle\nstatic Zombie.ZombieCOUNT\n"
        "static money.moneyy\nfind tag Zombie\n",
        "--prefs " + store.path + " --scene 3", "hunt");
}

// Two minutes of window play, the worst case for size: a new frame length every frame and a
// key changing about every quarter second.
TEST(Replay, TwoMinutesOfWindowPlayFitIn100KB) {
    Replay r;
    r.gameVersion = "0.1.0";
    r.frameCount = 120 * 60;
    engine::Input::State in;
    for (uint64_t f = 1; f <= r.frameCount; ++f) {
        FrameChanges c;
        c.frame = f;
        c.dt = 1.0f / 60 + float(f % 7) * 1e-5f;
        if (f % 15 == 0) {
            in.axes[f % 3] = in.axes[f % 3] == 0 ? 1.0f : 0.0f;
            in.down[f % 5] = !in.down[f % 5];
            c.input = in;
        }
        r.frames.push_back(c);
    }
    std::string bytes = encode(r);
    EXPECT_LT(bytes.size(), 100u * 1024);
    auto back = decode(bytes);
    ASSERT_TRUE(back.replay) << back.error;
    ASSERT_EQ(back.replay->frames.size(), r.frames.size());
    EXPECT_EQ(back.replay->frames[899].input, r.frames[899].input);
    EXPECT_EQ(back.replay->frames[7199].dt, r.frames[7199].dt);
}

TEST(Replay, EveryKindOfChangeSurvivesTheFile) {
    Replay r;
    r.gameVersion = "0.1.0";
    r.contentHash = 0x1234567890abcdefull;
    r.seed = 77;
    r.sceneIndex = -1;
    r.sceneFile = "/some/scene file.json";
    r.windowed = true;
    r.viewFrom = 3;
    r.frameCount = 5;
    r.endDigest = 99;
    r.stored = {{"MoneyBalance", engine::PrefsStore::ValueType::Int, -5, 0},
                {"Gain", engine::PrefsStore::ValueType::Float, 0, 0.25f}};
    engine::Input::State in;
    in.axes[2] = -0.3f;
    in.axes[0] = -0.0f;
    in.down[1] = in.pressed[1] = true;
    r.frames = {{1, 0.02f, in, {"click \"/Canvas/Go\"", "close-advert"}, false},
                {4, std::nullopt, engine::Input::State{}, {}, true},
                {6, std::nullopt, std::nullopt, {"move vehicle 1 2 3"}, false}};
    auto back = decode(encode(r));
    ASSERT_TRUE(back.replay) << back.error;
    const Replay& b = *back.replay;
    EXPECT_EQ(b.contentHash, r.contentHash);
    EXPECT_EQ(b.seed, 77u);
    EXPECT_EQ(b.sceneIndex, -1);
    EXPECT_EQ(b.sceneFile, r.sceneFile);
    EXPECT_TRUE(b.windowed);
    EXPECT_EQ(b.viewFrom, 3u);
    ASSERT_EQ(b.stored.size(), 2u);
    EXPECT_EQ(b.stored[0].i, -5);
    EXPECT_EQ(b.stored[1].f, 0.25f);
    ASSERT_EQ(b.frames.size(), 3u);
    EXPECT_EQ(b.frames[0].input, in);
    EXPECT_TRUE(std::signbit(b.frames[0].input->axes[0])) << "-0 is kept as it was";
    EXPECT_EQ(b.frames[0].actions, r.frames[0].actions);
    EXPECT_EQ(b.frames[1].input, engine::Input::State{});
    EXPECT_TRUE(b.frames[1].sceneSwitch);
    EXPECT_EQ(b.frames[2].actions, r.frames[2].actions) << "actions after the last frame";
}

// What `drivetown replay` refuses, and how it says so. Each row makes a file from a sound
// replay of this game's content.
struct Refusal {
    const char* what;
    std::string (*make)(const std::string& sound);
    const char* message;
};
void PrintTo(const Refusal& c, std::ostream* os) { *os << c.what; }

Replay soundReplay() {
    Replay r;
    r.gameVersion = "0.1.0";
    r.contentHash = contentHash(engine::ContentDir::standard().root);
    r.sceneIndex = 1;
    r.frameCount = 3;
    return r;
}

class ReplayRefusal : public ::testing::TestWithParam<Refusal> {};

TEST_P(ReplayRefusal, SaysWhyAndExitsWith1) {
    const std::string file = app_test::tempPath("refused.dtreplay");
    writeFile(file, GetParam().make(encode(soundReplay())));
    RunResult r = app_test::runReplay(file, "time\n");
    EXPECT_EQ(r.status, 1) << r.err;
    EXPECT_NE(r.err.find(GetParam().message), std::string::npos) << r.err;
    EXPECT_TRUE(r.lines.empty()) << "nothing ran";
    std::remove(file.c_str());
}

INSTANTIATE_TEST_SUITE_P(
    Replay, ReplayRefusal,
    ::testing::Values(
        // A file of something else.
        Refusal{"foreign", [](const std::string&) { return std::string("PNG\r\n\x1a\n and more"); },
                "not a drivetown replay"},
        Refusal{"empty", [](const std::string&) { return std::string(); }, "not a drivetown replay"},
        // Cut off half way: the checksum no longer matches.
        Refusal{"truncated", [](const std::string& s) { return s.substr(0, s.size() / 2); }, "damaged"},
        // One bit flipped in the header.
        Refusal{"flipped",
                [](const std::string& s) {
                    std::string d = s;
                    d[12] ^= 4;
                    return d;
                },
                "damaged"},
        // A later format of the file.
        Refusal{"newer",
                [](const std::string& s) {
                    std::string d = s;
                    d[8] = 9;
                    return d;
                },
                "format 9"},
        // Recorded against other content.
        Refusal{"other content",
                [](const std::string&) {
                    Replay r = soundReplay();
                    r.contentHash ^= 1;
                    return encode(r);
                },
                "other content"},
        // An action no recorder writes: frames run outside the replay's count.
        Refusal{"not an action",
                [](const std::string&) {
                    Replay r = soundReplay();
                    r.frames = {{2, std::nullopt, std::nullopt, {"frames 100000000000"}, false}};
                    return encode(r);
                },
                "is not a recorded action"},
        // A sound file whose run ended elsewhere than it says.
        Refusal{"diverged",
                [](const std::string&) {
                    Replay r = soundReplay();
                    r.endDigest = 42;
                    return encode(r);
                },
                "did not reach the end state"}),
    [](const auto& info) {
        std::string n = info.param.what;
        for (char& c : n)
            if (c == ' ') c = '_';
        return n;
    });

TEST(Replay, AMissingFileIsRefused) {
    RunResult r = app_test::runReplay(app_test::tempPath("no-such.dtreplay"), "time\n");
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("cannot read the replay"), std::string::npos) << r.err;
}
