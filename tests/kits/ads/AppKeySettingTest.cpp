/*
 * Checks where the application key comes from: the environment variable first, then ads.json under
 * the config home, and an empty string when neither supplies one. The fixture gives the test a
 * private config home, and EnvVar guards put the old variables back when their scope ends.
 */
#include "kits/ads/AppKeySetting.h"

#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>
#include <unistd.h>
#include <nlohmann/json.hpp>

#include "tests/kits/ads/AdTestSupport.h"

namespace {

namespace fs = std::filesystem;
using ad_test::EnvVar;
using kits::ads::kAppKeyVariable;
using kits::ads::readAppKey;

// A config home of its own, so the tester's real settings never leak in.
class AppKeySetting : public ::testing::Test {
protected:
    // The process id and test name keep tests running at the same time out of each other's
    // directory.
    fs::path home = fs::temp_directory_path() / ("drivetown-ads-" + std::to_string(::getpid()) + "-" +
                                                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Must stay declared after home: members are initialised in order of declaration, and this one
    // reads home.
    EnvVar xdg{"XDG_CONFIG_HOME", home.string()};

    void SetUp() override { fs::create_directories(home / "drivetown"); }
    void TearDown() override { fs::remove_all(home); }
    void writeSettings(const std::string& text) { std::ofstream(home / "drivetown" / "ads.json") << text; }
};

TEST_F(AppKeySetting, EnvironmentWinsOverTheFileAndAnEmptyOneFallsBackToIt) {
    // Different seeds give different keys, beginning 369c and 38d2, so a match tells which source
    // was read.
    const std::string envKey = ad_test::madeUpAppKey(3), fileKey = ad_test::madeUpAppKey(5);
    writeSettings(nlohmann::json{{"appKey", fileKey}}.dump());
    {
        EnvVar env(kAppKeyVariable, envKey);
        EXPECT_EQ(readAppKey(), envKey);
    }
    {
        EnvVar env(kAppKeyVariable, "");
        EXPECT_EQ(readAppKey(), fileKey);
    }
    EnvVar env(kAppKeyVariable, std::nullopt);
    EXPECT_EQ(readAppKey(), fileKey);
    EXPECT_EQ(kits::ads::adSettingsPath(), home / "drivetown" / "ads.json");
}

TEST_F(AppKeySetting, ABrokenOrMissingFileMeansNoKey) {
    EnvVar env(kAppKeyVariable, std::nullopt);
    EXPECT_EQ(readAppKey(), "");  // no file at all
    for (const char* text : {
             "{\"appKey\": ",        // cut short
             "[\"appKey\"]",         // not an object
             "{\"appKey\": 12345}",  // not text
             "{\"key\": \"abc\"}",   // no appKey
             "",                     // empty file
         }) {
        // Opening the stream truncates the file, so each text replaces the one before.
        writeSettings(text);
        EXPECT_EQ(readAppKey(), "") << text;
    }
}

TEST_F(AppKeySetting, ARelativeConfigHomeFallsBackToHome) {
    // Overrides the fixture's absolute path until the test ends, then hands it back before the
    // fixture's own guard restores the original.
    EnvVar relative("XDG_CONFIG_HOME", "relative/dir");
    EnvVar homeVar("HOME", home.string());
    EXPECT_EQ(kits::ads::adSettingsPath(), home / ".config" / "drivetown" / "ads.json");
}

}  // namespace
