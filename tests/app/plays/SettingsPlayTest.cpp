// The settings screen played over restarts: what the player sets in one run is in force and
// shown in the next, the command line's choices hold for their run only, and with English
// chosen no screen of any mode shows a Russian text.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "tests/app/GameRun.h"

namespace {

using app_test::RunResult;
using nlohmann::json;

struct TempSettings {
    TempSettings() { std::remove(path.c_str()); }
    ~TempSettings() { std::remove(path.c_str()); }
    std::string args() const { return "--prefs :memory: --scene 1 --settings " + path; }
    json read() const {
        std::ifstream in(path);
        return json::parse(in, nullptr, false);
    }
    std::string path = app_test::tempPath("settings.json");
};

struct SettingRow {
    const char* setting;  // the settings file's key
    const char* action;   // what the player does on the settings screen
    const char* read;     // what shows it in the next run
    json shown;           // what that reads after the restart
    json saved;           // what the file holds
};

const SettingRow kRows[] = {
    {"quality", "pick /Canvas/Settings/Quality 0", "get /Canvas/Settings/Quality Dropdown.value", 0, 0},
    {"shadows", "pick /Canvas/Settings/Shadows 0", "get /Canvas/Settings/Shadows Dropdown.value", 0, false},
    {"masterVolume", "slide /Canvas/Settings/MasterVolume 0.5", "get /Canvas/Settings/MasterVolume Slider.value", 0.5,
     0.5},
    {"effectsVolume", "slide /Canvas/Settings/EffectsVolume 0.25", "get /Canvas/Settings/EffectsVolume Slider.value",
     0.25, 0.25},
    {"engineVolume", "slide /Canvas/Settings/EngineVolume 0", "get /Canvas/Settings/EngineVolume Slider.value", 0, 0},
    {"fullscreen", "click /Canvas/Settings/Fullscreen", "get /Canvas/Settings/Fullscreen Text.text", "On", true},
    {"vsync", "click /Canvas/Settings/Vsync", "get /Canvas/Settings/Vsync Text.text", "Off", false},
    // Last: the texts read above are then in English.
    {"language", "pick /Canvas/Settings/Language 1", "get /Canvas/Settings/Header Text.text", "SETTINGS", "en"},
};

const char* kOpenSettings = "frames 2\nclick /Canvas/NavBar/SettingsButton\nframes 2\n";

TEST(SettingsPlay, EachSettingSetOnTheScreenIsInForceAfterARestart) {
    TempSettings file;
    std::string actions = kOpenSettings;
    std::string reads = kOpenSettings;
    for (const SettingRow& r : kRows) {
        actions += std::string(r.action) + "\nframes 1\n";
        reads += std::string(r.read) + "\n";
    }
    RunResult first = app_test::runGame(actions, file.args());
    ASSERT_EQ(first.status, 0) << first.err;

    const json saved = file.read();
    RunResult second = app_test::runGame(reads, file.args());
    ASSERT_EQ(second.status, 0) << second.err;
    auto values = second.values();
    ASSERT_EQ(values.size(), std::size(kRows));
    for (size_t i = 0; i < std::size(kRows); ++i) {
        EXPECT_EQ(values[i], kRows[i].shown) << kRows[i].setting;
        EXPECT_EQ(saved.value(kRows[i].setting, json()), kRows[i].saved) << kRows[i].setting;
    }
}

TEST(SettingsPlay, TheCommandLineHoldsForItsRunOnlyAndTheScreenShowsWhatIsInForce) {
    TempSettings file;
    const std::string read = std::string(kOpenSettings) +
                             "get /Canvas/Settings/Quality Dropdown.value\nget /Canvas/Settings/Header Text.text\n";
    // --quality 0 is shown as "Низкое", not the scene's "Среднее".
    RunResult overridden = app_test::runGame(read, file.args() + " --quality 0 --lang en");
    ASSERT_EQ(overridden.status, 0) << overridden.err;
    EXPECT_EQ(overridden.values(), (std::vector<json>{0, "SETTINGS"}));

    RunResult after = app_test::runGame(read, file.args());
    ASSERT_EQ(after.status, 0) << after.err;
    EXPECT_EQ(after.values(), (std::vector<json>{1, "НАСТРОЙКИ"}));
}

TEST(SettingsPlay, ADamagedFileIsReportedAndTheGamePlaysOnTheDefaults) {
    TempSettings file;
    std::ofstream(file.path) << "{\"quality\": ";
    RunResult r =
        app_test::runGame(std::string(kOpenSettings) + "get /Canvas/Settings/Quality Dropdown.value\n", file.args());
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.err.find("damaged"), std::string::npos) << r.err;
    EXPECT_EQ(r.values(), (std::vector<json>{1}));
    std::remove((file.path + ".damaged").c_str());
}

bool holdsCyrillic(const std::string& s) {
    for (unsigned char c : s)
        if (c >= 0xD0 && c <= 0xD3) return true;
    return false;
}

// Every scene, with every panel of the garage shown: the shown texts and dropdown entries
// hold no Cyrillic letter once the game speaks English.
TEST(SettingsPlay, InEnglishNoScreenOfAnyModeShowsARussianText) {
    std::string show;
    for (const char* panel :
         {"CarPanel", "PaintPanel", "Settings", "Records", "Shop", "Modes", "NotEnough", "LoadingPanel"})
        show += std::string("call /Canvas/") + panel + " ShowHide Show\n";
    show += "call /Canvas/Records RecordsPanel Refresh\n";
    std::string script;
    for (int scene = 0; scene <= 6; ++scene) {
        script += "load " + std::to_string(scene) + "\nframes 120\n";
        if (scene == 1) script += show + "frames 2\n";
        script += "find type Text\nfind type Dropdown\n";
    }
    const std::string args = "--prefs :memory: --settings :memory: --lang en";
    RunResult paths = app_test::runGame(script, args);
    ASSERT_EQ(paths.status, 0) << paths.err;
    auto lists = paths.values();
    ASSERT_EQ(lists.size(), 14u);

    // The same run again, reading each text where the first found it.
    std::string reads;
    size_t expected = 0;
    for (int scene = 0; scene <= 6; ++scene) {
        reads += "load " + std::to_string(scene) + "\nframes 120\n";
        if (scene == 1) reads += show + "frames 2\n";
        for (const auto& p : lists[size_t(2 * scene)]) reads += "get " + json(p).dump() + " Text.text\n";
        for (const auto& p : lists[size_t(2 * scene + 1)]) reads += "get " + json(p).dump() + " Dropdown.options\n";
        expected += lists[size_t(2 * scene)].size() + lists[size_t(2 * scene + 1)].size();
    }
    RunResult texts = app_test::runGame(reads, args);
    ASSERT_EQ(texts.status, 0) << texts.err;
    auto shown = texts.values();
    ASSERT_EQ(shown.size(), expected);
    EXPECT_GT(expected, 100u);
    for (const json& t : shown) EXPECT_FALSE(holdsCyrillic(t.dump(-1, ' ', false))) << t.dump(-1, ' ', false);
}

}  // namespace
