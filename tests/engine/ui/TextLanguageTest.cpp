/*
 * Loads small JSON tables of source and translated texts and checks what is shown for a given
 * source text. The load helper writes a table to a temporary file, reads it into the fixture's
 * TextLanguage and collects the problems. A table stays in use across later loads that fail, until
 * reset.
 */
#include "engine/ui/TextLanguage.h"

#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>

namespace engine {
namespace {

class TextLanguageTest : public ::testing::Test {
protected:
    bool load(const std::string& json) {
        // The process id keeps test processes running side by side from overwriting each other's
        // file. The unnamed stream on the next line closes at the end of its statement, so the
        // table is complete on disk before it is loaded.
        const std::string path = ::testing::TempDir() + "drivetown_text_" + std::to_string(getpid()) + ".json";
        std::ofstream(path) << json;
        problems.clear();
        bool ok = language.load(path, "en", problems);
        std::remove(path.c_str());
        return ok;
    }
    TextLanguage language;
    std::vector<std::string> problems;
};

TEST_F(TextLanguageTest, ExactEntriesAndNumberPatternsTranslate) {
    ASSERT_TRUE(load(R"({"ГАРАЖ": "GARAGE", "ЗАГРУЗКА   {}%": "LOADING   {}%", "{}th-Place": "Place {}"})"));
    struct Case {
        const char* source;
        const char* shown;
    } cases[] = {
        {"ГАРАЖ", "GARAGE"},
        {"ЗАГРУЗКА   57%", "LOADING   57%"},
        {"ЗАГРУЗКА   -3.5%", "LOADING   -3.5%"},
        {"3th-Place", "Place 3"},
        {"ЗАГРУЗКА   2/3%", "LOADING   2/3%"},  // figures joined by a separator
        {"ЗАГРУЗКА   2/%", "ЗАГРУЗКА   2/%"},   // but not left hanging
        {"ЗАГРУЗКА   %", "ЗАГРУЗКА   %"},       // the slot needs a number
        {"ЗАГРУЗКА   5x%", "ЗАГРУЗКА   5x%"},   // and only a number
        {"ГАРАЖИ", "ГАРАЖИ"},                   // no entry: shown as written
    };
    for (const Case& c : cases) EXPECT_EQ(language.shown(c.source), c.shown) << c.source;
    EXPECT_EQ(language.code(), "en");
}

TEST_F(TextLanguageTest, CoverageIgnoresTextsWithoutLetters) {
    ASSERT_TRUE(load(R"({"Тени": "Shadows"})"));
    EXPECT_TRUE(language.covers("Тени"));
    // Neither this text nor the next is in the table; with no letters in them there is nothing to
    // translate.
    EXPECT_TRUE(language.covers("1200$"));
    EXPECT_TRUE(language.covers("×"));
    EXPECT_FALSE(language.covers("Тень"));
    EXPECT_FALSE(language.covers("Km/h"));
}

TEST_F(TextLanguageTest, ABadTableIsRefusedWithEveryProblemAndChangesNothing) {
    ASSERT_TRUE(load(R"({"Тени": "Shadows"})"));
    // The three entries are bad in different ways: a number as translation, two slots against one,
    // and a slot the translation lacks.
    EXPECT_FALSE(load(R"({"a": 1, "{} b {}": "x {}", "c {}": "no slot"})"));
    EXPECT_EQ(problems.size(), 3u);
    EXPECT_FALSE(load("[not an object"));
    EXPECT_EQ(language.shown("Тени"), "Shadows");
    language.reset();
    EXPECT_EQ(language.shown("Тени"), "Тени");
    EXPECT_EQ(language.code(), "ru");
}

}  // namespace
}  // namespace engine
