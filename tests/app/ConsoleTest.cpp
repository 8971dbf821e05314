// The automation console end to end: the real executable runs scripts on a fixture scene.
#include <unistd.h>

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <string>
#include <sys/wait.h>

#include <nlohmann/json.hpp>

#include "app/ScriptLexer.h"
#include "tests/app/GameRun.h"

namespace {

using app_test::RunResult;
using app_test::tempPath;

RunResult runScript(const std::string& script, const std::string& extraArgs = "") {
    return app_test::runGame(script, "--prefs :memory: --scene-file " DRIVETOWN_APP_TEST_DATA "/console_scene.json " + extraArgs);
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
    ::testing::Values(BadLine{"UnknownCommand", "frames 1\nfly away\n", "unknown command \"fly\"", 2},      // no such command
                      BadLine{"NotACount", "frames x\n", "frames takes a count", 1},                     // not a count
                      BadLine{"MissingObject", "get /Nowhere\n", "no object at /Nowhere", 1},                 // missing object
                      BadLine{"DisabledButton", "click /Canvas/Disabled\n", "not interactable", 1},            // disabled button
                      BadLine{"WrongType", "set /Shop ScriptMoney.purch \"lots\"\n", "expected an integer", 1},  // wrong type
                      BadLine{"UnknownField", "set /Shop ScriptMoney.nope 1\n", "no field \"nope\"", 1},     // unknown field
                      BadLine{"ReadOnlyField", "get /Rival AIDriver.laps\nset /Rival AIDriver.laps 3\n",
                              "AIDriver.laps is read-only", 2},  // worked out by the driver
                      BadLine{"UnknownOperation", "call /Shop ScriptMoney Nope\n", "no operation \"Nope\"", 1},  // unknown op
                      BadLine{"OutOfRange", "input throttle 3\n", "from -1 to 1", 1},                      // out of range
                      BadLine{"PastFloatRange", "move /Shop 1e39 0 0\n", "move takes three numbers", 1},   // would be infinity
                      BadLine{"TooManyFrames", "run 1e30\n", "at most", 1},                          // frame count overflow
                      BadLine{"UnknownKey", "key jump down\n", "unknown key", 1},                          // unknown key
                      BadLine{"NotAnInteger", "set-static money.moneyy 1.5\n", "cannot hold", 1},            // not an integer
                      BadLine{"WrappingPrefsInteger", "set-prefs K 18446744073709551615\n", "out of 32-bit range", 1},  // not -1
                      BadLine{"InfinitePrefsNumber", "set-prefs K 1e39\n", "out of float range", 1},  // not infinity
                      BadLine{"WrappingBuildIndex", "load 4294967297\n", "takes a build index", 1},    // not scene 1
                      BadLine{"BadQuoting", "type /Shop \"unclosed\n", "unterminated", 1}),               // bad quoting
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
