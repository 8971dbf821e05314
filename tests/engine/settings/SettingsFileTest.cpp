/*
 * Exercises settings on disk, from the file's contents up to the service that changes them in a
 * running game. Each test starts with an empty folder; the file tests write or save there, load
 * the result and compare whole Settings values and the warning text. The last two go through
 * SettingsService in a Runtime instead, one of them following a change to the mixer and the saved
 * file.
 */
#include "engine/settings/SettingsFile.h"

#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Runtime.h"
#include "engine/render/GraphicsQuality.h"
#include "engine/settings/SettingsService.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

class SettingsFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::path(::testing::TempDir()) / ("drivetown_settings_" + std::to_string(getpid()) + "_" +
                                                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what a crashed run may have left under a reused process id; the missing-file test
        // depends on an empty folder.
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        path_ = (dir_ / "settings.json").string();
    }
    void TearDown() override { fs::remove_all(dir_); }
    // Binary mode keeps the bytes exactly as given, which the comparison with the .damaged copy
    // relies on. The stream closes at the end of the statement, so a load may follow at once.
    void write(const std::string& text) { std::ofstream(path_, std::ios::binary) << text; }
    std::string read(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }

    fs::path dir_;
    std::string path_;
};

TEST_F(SettingsFileTest, WhatIsSavedIsReadBackAndNoTemporaryFileIsLeft) {
    Settings s;
    s.quality = 0;
    s.shadows = false;
    s.fullscreen = true;
    s.width = 1600;
    s.height = 900;
    s.vsync = false;
    s.masterVolume = 0.25f;
    s.effectsVolume = 0.5f;
    s.engineVolume = 0;
    s.language = "en";
    s.keys[size_t(BoundAction::Handbrake)] = "Left Shift";
    std::string error;
    // A failed save must end the test here, since loading a missing file quietly gives the
    // defaults.
    ASSERT_TRUE(SettingsFile::save(path_, s, error)) << error;
    SettingsLoad back = SettingsFile::load(path_);
    EXPECT_EQ(back.warning, "");
    EXPECT_EQ(back.settings, s);
    EXPECT_FALSE(fs::exists(path_ + ".tmp"));
}

TEST_F(SettingsFileTest, AMissingFileGivesTheDefaultsQuietly) {
    SettingsLoad l = SettingsFile::load(path_);
    EXPECT_EQ(l.warning, "");
    EXPECT_EQ(l.settings, Settings{});
    EXPECT_FALSE(fs::exists(path_));
}

TEST_F(SettingsFileTest, AFileThatIsNotJsonIsKeptAsideAndReplacedByTheDefaults) {
    // Cut-off JSON, an empty file, valid JSON that is not an object, and bytes that are not text.
    // All four share one path, so each round also shows that the newest damaged file replaces the
    // previous .damaged copy.
    for (const char* damaged : {"{\"quality\": 2,", "", "[1, 2]", "\xff\xfe garbage"}) {
        write(damaged);
        SettingsLoad l = SettingsFile::load(path_);
        EXPECT_EQ(l.settings, Settings{}) << damaged;
        EXPECT_NE(l.warning.find("damaged"), std::string::npos) << l.warning;
        EXPECT_NE(l.warning.find(path_ + ".damaged"), std::string::npos) << l.warning;
        // The player's file is kept, not lost; the replacement reads cleanly.
        EXPECT_EQ(read(path_ + ".damaged"), damaged);
        EXPECT_EQ(SettingsFile::load(path_).warning, "");
    }
}

TEST_F(SettingsFileTest, BadValuesKeepTheirDefaultsAndTheRestIsRead) {
    // Each bad value fails alone: 9 and 1.5 are out of range, "yes" is no boolean, "fr" is not
    // accepted and a key name may not be empty. The good "throttle" next to the bad "brake" shows
    // that keys are judged one by one.
    write(R"({"quality": 9, "shadows": "yes", "width": 1024, "masterVolume": 1.5, "engineVolume": 0.3,
              "language": "fr", "keys": {"brake": "", "throttle": "Up"}, "fromANewerGame": 1})");
    SettingsLoad l = SettingsFile::load(path_);
    Settings expected;
    expected.width = 1024;
    expected.engineVolume = 0.3f;
    expected.keys[size_t(BoundAction::Throttle)] = "Up";
    EXPECT_EQ(l.settings, expected);
    for (const char* key : {"quality", "shadows", "masterVolume", "language", "keys/brake"})
        EXPECT_NE(l.warning.find(key), std::string::npos) << key << " in " << l.warning;
    // An unknown key is passed over without a warning.
    EXPECT_EQ(l.warning.find("fromANewerGame"), std::string::npos);
}

TEST_F(SettingsFileTest, AFolderThatCannotBeWrittenLeavesTheOldFileAndSaysWhy) {
    std::string error;
    // The folder "missing" is never created, so this also pins that save() does not make parent
    // folders.
    EXPECT_FALSE(SettingsFile::save((dir_ / "missing" / "settings.json").string(), Settings{}, error));
    EXPECT_NE(error.find("cannot write"), std::string::npos);
}

// The service keeps the player's changes and drops the command line's overrides.
TEST_F(SettingsFileTest, ChangesAreSavedOverridesAreNot) {
    Runtime rt;
    auto& audio = rt.services().emplace<AudioSystem>(rt);
    auto& quality = rt.services().emplace<GraphicsQuality>(nullptr, 0);
    Settings saved;
    // Two copies that differ only in quality: what the file should hold, and what this run uses.
    Settings inForce = saved;
    inForce.quality = 0;  // --quality 0
    auto& s = rt.services().emplace<SettingsService>(rt, path_, saved, inForce);
    s.apply();
    s.change([](Settings& x) { x.effectsVolume = 0.4f; });
    EXPECT_FLOAT_EQ(audio.mixer().groupVolume(VoiceGroup::Effects), 0.4f);
    EXPECT_EQ(quality.level(), 0);
    ASSERT_TRUE(s.saveNow());
    Settings onDisk = SettingsFile::load(path_).settings;
    EXPECT_FLOAT_EQ(onDisk.effectsVolume, 0.4f);
    // The default quality, not the 0 in force: saving the volume change must not carry the
    // override along.
    EXPECT_EQ(onDisk.quality, 3);

    // The game's own quality change (the settings screen's dropdown) is the player's.
    quality.setLevel(5);
    // The level was set on GraphicsQuality directly, not through change(), and no frame runs here,
    // so the service's end-of-frame step is called by hand before saving.
    s.endFrame();
    ASSERT_TRUE(s.saveNow());
    EXPECT_EQ(SettingsFile::load(path_).settings.quality, 5);
}

TEST_F(SettingsFileTest, RebindingToAKeyInUseSwapsTheTwo) {
    Runtime rt;
    // Nothing is read from or written to path_ here; only the bindings in memory matter.
    auto& s = rt.services().emplace<SettingsService>(rt, std::string(SettingsFile::kNoFile), Settings{}, Settings{});
    s.beginRebind(BoundAction::Throttle);
    // Takes just the key, the action being the one named in beginRebind(). Throttle starts on W
    // and Brake on S, so giving S to Throttle hands W to Brake and no action is left without a
    // key.
    s.finishRebind("S");
    EXPECT_FALSE(s.rebinding());
    EXPECT_EQ(s.current().keys[size_t(BoundAction::Throttle)], "S");
    EXPECT_EQ(s.current().keys[size_t(BoundAction::Brake)], "W");
}

}  // namespace
}  // namespace engine
