// The automation console end to end: the real executable runs scripts on a fixture scene.
#include <signal.h>
#include <unistd.h>

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <sys/wait.h>
#include <array>
#include <csignal>
#include <cstdio>
#include <fstream>
#include <initializer_list>
#include <string>
#include <utility>

#include <nlohmann/json.hpp>

#include "app/ScriptLexer.h"
#include "engine/prefs/PrefsStore.h"
#include "tests/app/GameRun.h"

namespace {

using app_test::RunResult;
using app_test::tempPath;

RunResult runScript(const std::string& script, const std::string& extraArgs = "") {
    return app_test::runGame(
        script, "--prefs :memory: --scene-file " DRIVETOWN_APP_TEST_DATA "/console_scene.json " + extraArgs);
}

}  // namespace

TEST(ScriptLexer, SplitsWordsAndKeepsQuotedBlanks) {
    auto r = app::lexLine(R"(set /A Text.text "ЗАГРУЗКА   ")");
    ASSERT_FALSE(r.error);
    EXPECT_EQ(r.line.words, (std::vector<std::string>{"set", "/A", "Text.text", "ЗАГРУЗКА   "}));
    EXPECT_TRUE(app::lexLine("   # a comment").line.words.empty());
    EXPECT_TRUE(app::lexLine(R"(type /A "open)").error);
}

TEST(Console, QueriesPrintOneJsonValuePerLine) {
    RunResult r = runScript(
        "frames 2\n"
        "time\n"
        "get /Shop\n"
        "get /Canvas/Balance Text.text\n"
        "find tag Shop\n"
        "find type ScriptMoney\n"
        "static money.moneyy\n"
        "prefs MoneyBalance\n"
        "prefs Nothing\n"
        "vehicle\n");
    ASSERT_EQ(r.status, 0) << r.err;
    ASSERT_EQ(r.lines.size(), 9u);
    EXPECT_EQ(r.lines[0]["frame"], 2);
    EXPECT_EQ(r.lines[0]["timeScale"], 1.0);
    EXPECT_EQ(r.lines[1]["name"], "Shop");
    EXPECT_EQ(r.lines[1]["position"], (nlohmann::json{1.0, 2.0, 3.0}));
    EXPECT_EQ(r.lines[1]["components"][1]["type"], "ScriptMoney");
    EXPECT_EQ(r.lines[1]["components"][1]["purch"], 100);
    EXPECT_EQ(r.lines[2], "0$");
    EXPECT_EQ(r.lines[3], nlohmann::json::array({"/Shop"}));
    EXPECT_EQ(r.lines[4], nlohmann::json::array({"/Shop"}));
    EXPECT_EQ(r.lines[5], 0);
    EXPECT_EQ(r.lines[6], (nlohmann::json{{"key", "MoneyBalance"}, {"present", true}, {"value", 0}}));
    EXPECT_EQ(r.lines[7], (nlohmann::json{{"key", "Nothing"}, {"present", false}, {"value", nullptr}}));
    EXPECT_TRUE(r.lines[8].is_null());
}

TEST(Console, ActionsReachBehavioursAndEventsAreReported) {
    RunResult r = runScript(
        "frames 1\n"
        "events on\n"
        "set-static money.moneyy 150\n"
        "click /Canvas/BuyButton\n"
        "frames 1\n"
        "get /Canvas/Balance Text.text\n"
        "prefs Item1\n"
        "send /Shop On\n"
        "call /Shop ScriptMoney On\n"
        "set /Shop ScriptMoney.purch 7\n"
        "get /Shop ScriptMoney.purch\n"
        "move /Shop 4 5 6\n"
        "get /Shop\n"
        "pick /Canvas/Choice 1\n"
        "get /Canvas/Choice Dropdown.value\n"
        "set-prefs Custom 12\n"
        "prefs Custom\n");
    ASSERT_EQ(r.status, 0) << r.err;
    std::vector<nlohmann::json> events, values;
    for (auto& l : r.lines) (l.is_object() && l.contains("event") ? events : values).push_back(l);
    ASSERT_GE(events.size(), 4u);
    EXPECT_EQ(events[0], (nlohmann::json{{"event", "play"}, {"source", "/Shop"}, {"clip", "cash"}}));
    EXPECT_EQ(events[1], (nlohmann::json{{"event", "message"}, {"target", "/Shop"}, {"name", "On"}}));
    EXPECT_EQ(events[2]["clip"], "fail");  // 50 left: the message's buy is refused
    EXPECT_EQ(events[3]["clip"], "fail");
    ASSERT_EQ(values.size(), 6u);
    EXPECT_EQ(values[0], "50$");
    EXPECT_EQ(values[1]["value"], 1);
    EXPECT_EQ(values[2], 7);
    EXPECT_EQ(values[3]["position"], (nlohmann::json{4.0, 5.0, 6.0}));
    EXPECT_EQ(values[4], 1);
    EXPECT_EQ(values[5]["value"], 12);
}

struct BadLine {
    const char* name;  // test name, stable between test discovery and the run
    const char* script;
    const char* message;  // part of the error after "FILE:LINE: "
    int line;
};
void PrintTo(const BadLine& c, std::ostream* os) { *os << c.name; }
class ConsoleBadLine : public ::testing::TestWithParam<BadLine> {};
INSTANTIATE_TEST_SUITE_P(
    Console, ConsoleBadLine,
    ::testing::Values(
        BadLine{"UnknownCommand", "frames 1\nfly away\n", "unknown command \"fly\"", 2},           // no such command
        BadLine{"NotACount", "frames x\n", "frames takes a count", 1},                             // not a count
        BadLine{"MissingObject", "get /Nowhere\n", "no object at /Nowhere", 1},                    // missing object
        BadLine{"DisabledButton", "click /Canvas/Disabled\n", "not interactable", 1},              // disabled button
        BadLine{"WrongType", "set /Shop ScriptMoney.purch \"lots\"\n", "expected an integer", 1},  // wrong type
        BadLine{"UnknownField", "set /Shop ScriptMoney.nope 1\n", "no field \"nope\"", 1},         // unknown field
        BadLine{"ReadOnlyField", "get /Rival AIDriver.laps\nset /Rival AIDriver.laps 3\n", "AIDriver.laps is read-only",
                2},  // worked out by the driver
        BadLine{"UnknownOperation", "call /Shop ScriptMoney Nope\n", "no operation \"Nope\"", 1},  // unknown op
        BadLine{"OutOfRange", "input throttle 3\n", "from -1 to 1", 1},                            // out of range
        BadLine{"PastFloatRange", "move /Shop 1e39 0 0\n", "move takes three numbers", 1},         // would be infinity
        BadLine{"TooManyFrames", "run 1e30\n", "at most", 1},                        // frame count overflow
        BadLine{"UnknownKey", "key jump down\n", "unknown key", 1},                  // unknown key
        BadLine{"NotAnInteger", "set-static money.moneyy 1.5\n", "cannot hold", 1},  // not an integer
        BadLine{"WrappingPrefsInteger", "set-prefs K 18446744073709551615\n", "out of 32-bit range", 1},  // not -1
        BadLine{"InfinitePrefsNumber", "set-prefs K 1e39\n", "out of float range", 1},  // not infinity
        BadLine{"WrappingBuildIndex", "load 4294967297\n", "takes a build index", 1},   // not scene 1
        BadLine{"BadQuoting", "type /Shop \"unclosed\n", "unterminated", 1}),           // bad quoting
    [](const ::testing::TestParamInfo<BadLine>& info) { return std::string(info.param.name); });
TEST_P(ConsoleBadLine, StopsTheRunWithFileLineAndExitTwo) {
    RunResult r = runScript(GetParam().script);
    EXPECT_EQ(r.status, 2);
    std::string prefix = tempPath("script.txt") + ":" + std::to_string(GetParam().line) + ": ";
    EXPECT_EQ(r.err.rfind(prefix, 0), 0u) << r.err;
    EXPECT_NE(r.err.find(GetParam().message), std::string::npos) << r.err;
}

TEST(Console, BadCommandLineIsRefused) {
    const char* cmd = DRIVETOWN_EXE " --dt banana >/dev/null 2>&1";
    int status = std::system(cmd);
    EXPECT_NE(WEXITSTATUS(status), 0);
}

namespace {

// Runs the game on `script` like runScript, but sends `sig` once the first line is printed
// and the frames after it have had a moment to start. With `fromStdin` the script comes
// through standard input, which stays open until the game has ended.
RunResult runScriptThenSignal(const std::string& script, const std::string& extraArgs, int sig, bool fromStdin) {
    std::string scriptPath = tempPath("signal-script.txt");
    std::ofstream(scriptPath) << script;
    std::string errPath = tempPath("signal-stderr.txt");
    int out[2], in[2];
    if (pipe(out) != 0 || pipe(in) != 0) return {};
    pid_t pid = fork();
    if (pid == 0) {
        dup2(out[1], 1);
        dup2(in[0], 0);
        for (int fd : {out[0], out[1], in[0], in[1]}) close(fd);
        std::string cmd = std::string("exec ") + DRIVETOWN_EXE + " --headless --script " +
                          (fromStdin ? "-" : scriptPath) +
                          " --scene-file " DRIVETOWN_APP_TEST_DATA "/console_scene.json " + extraArgs + " 2>" + errPath;
        execl("/bin/sh", "sh", "-c", cmd.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    close(out[1]);
    close(in[0]);
    if (fromStdin && write(in[1], script.data(), script.size()) != static_cast<ssize_t>(script.size())) return {};
    std::string text;
    char c;
    while (read(out[0], &c, 1) == 1) {
        text += c;
        if (c == '\n') break;
    }
    usleep(300 * 1000);
    kill(pid, sig);
    while (read(out[0], &c, 1) == 1) text += c;
    close(out[0]);
    close(in[1]);
    int status = 0;
    waitpid(pid, &status, 0);
    RunResult r;
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::ifstream e(errPath);
    r.err.assign(std::istreambuf_iterator<char>(e), {});
    return r;
}

// `head`, then each run of one character, then `tail` (appended, as GCC 12 misreads the
// bounds of a long temporary string added to a literal).
std::string hardLineText(const char* head, std::initializer_list<std::pair<size_t, char>> runs, const char* tail) {
    std::string s = head;
    for (auto [count, c] : runs) s.append(count, c);
    return s.append(tail);
}

}  // namespace

// Lines made to break the console: each is refused (or, for the signal, stops the run) with a
// short message and its exit status, and the game never crashes or runs on regardless.
struct HardLine {
    const char* name;
    std::string (*script)();
    const char* message;  // part of standard error
    int status;
    int signal = 0;  // sent once the first line is printed
    bool fromStdin = false;
};
class ConsoleHardLine : public ::testing::TestWithParam<HardLine> {};
INSTANTIATE_TEST_SUITE_P(
    Console, ConsoleHardLine,
    ::testing::Values(
        // 50,000 levels of brackets: refused at the content files' depth, not a stack overflow
        HardLine{"DeepNesting",
                 [] {
                     return hardLineText("set-static money.moneyy ", {{50000, '['}, {50000, ']'}}, "\n");
                 },
                 "value nested deeper than 512 levels", 2},
        // a long bad word is echoed cut short
        HardLine{"LongUnknownCommand",
                 [] {
                     return hardLineText("", {{100000, 'x'}}, "\n");
                 },
                 "unknown command \"xxxx", 2},
        HardLine{"LongBadValue",
                 [] {
                     return hardLineText("set-static money.moneyy {", {{100000, 'y'}}, "\n");
                 },
                 "value is not JSON: {yyy", 2},
        // a line past the reader's bound is a bad line, not an exhausted memory and exit 0
        HardLine{"OversizedLine",
                 [] {
                     return hardLineText("type /Shop ", {{(1 << 20) + 10, 'a'}}, "\nframes 1\n");
                 },
                 "line longer than 1048576 bytes", 2},
        // physics fields outside their bounds, which would turn the body's position into NaN
        HardLine{"HugeVelocity", [] { return std::string("set /Crate Rigidbody.velocity [1e38, 0, 0]\n"); },
                 "Rigidbody.velocity: must be from -1000 to 1000", 2},
        HardLine{"TinyMass", [] { return std::string("set /Crate Rigidbody.mass 1e-45\n"); },
                 "Rigidbody.mass: must be from 0.001 to 1000000", 2},
        HardLine{"MoveOffTheWorld", [] { return std::string("move /Crate 3e38 0 0\n"); }, "from -100000 to 100000", 2},
        // a run of hours stopped by SIGTERM within a frame, its changes saved on the way out
        HardLine{"HugeCountThenSigterm", [] { return std::string("set-prefs Ind 3\ntime\nframes 1000000000000\n"); },
                 "stopped by signal 15", 128 + SIGTERM, SIGTERM},
        // the same while waiting on an open standard input for the next line
        HardLine{"IdleStdinThenSigterm", [] { return std::string("set-prefs Ind 3\ntime\n"); }, "stopped by signal 15",
                 128 + SIGTERM, SIGTERM, true}),
    [](const ::testing::TestParamInfo<HardLine>& info) { return std::string(info.param.name); });
TEST_P(ConsoleHardLine, IsRefusedBrieflyWithItsExitStatus) {
    const HardLine& c = GetParam();
    app_test::FreshStore store("hard-line.sqlite3");
    RunResult r = c.signal ? runScriptThenSignal(c.script(), "--prefs " + store.path, c.signal, c.fromStdin)
                           : runScript(c.script());
    EXPECT_EQ(r.status, c.status) << r.err.substr(0, 500);
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err.substr(0, 500);
    // The message quotes at most a couple of hundred characters of the line.
    EXPECT_LT(r.err.size(), 600u) << r.err.substr(0, 600);
    if (c.signal) {
        auto opened = engine::PrefsStore::open(store.path);
        ASSERT_TRUE(opened.store) << opened.error;
        EXPECT_EQ(opened.store->getInt("Ind", -1), 3);
    }
}

// A database of another program given as the store is left as it is, and the run that could
// not save says so at its end instead of exiting 0.
TEST(Console, RefusedStoreIsLeftUntouchedAndTheRunSaysWhatItLost) {
    app_test::FreshStore store("other-program.db");
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(store.path.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, "CREATE TABLE photos(id INTEGER PRIMARY KEY, name TEXT)", nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);
    auto bytes = [&] {
        std::ifstream in(store.path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    const std::string before = bytes();

    RunResult r =
        app_test::runGame("set-prefs Custom 12\nframes 1\n",
                          "--prefs " + store.path + " --scene-file " DRIVETOWN_APP_TEST_DATA "/console_scene.json");
    EXPECT_EQ(r.status, 1) << r.err;
    EXPECT_NE(r.err.find("holds other tables and no preferences"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find(" not saved: preferences store " + store.path), std::string::npos) << r.err;
    EXPECT_EQ(bytes(), before);
}
