// The texts the window draws itself follow the player's language like the scenes' texts do.
#include <gtest/gtest.h>

#include "app/window/WindowTexts.h"
#include "engine/scene/ContentDir.h"
#include "engine/ui/TextLanguage.h"

namespace app {
namespace {

TEST(WindowTexts, EveryOneIsRussianAndHasItsEnglishEntry) {
    engine::TextLanguage english;
    std::vector<std::string> problems;
    ASSERT_TRUE(english.load(engine::ContentDir::standard().textTable("en"), "en", problems));
    for (std::string_view text : texts::kAll) {
        SCOPED_TRACE(std::string(text));
        EXPECT_TRUE(engine::TextLanguage::hasCyrillic(std::string(text)));
        EXPECT_TRUE(english.covers(std::string(text)));
        EXPECT_FALSE(engine::TextLanguage::hasCyrillic(texts::shown(&english, text)));
    }
}

TEST(WindowTexts, WithoutATableTheyShowAsWritten) {
    EXPECT_EQ(texts::shown(nullptr, texts::kGas), "ГАЗ");
    engine::TextLanguage russian;  // nothing loaded: Russian
    EXPECT_EQ(texts::shown(&russian, texts::kBrake), "ТОРМОЗ");
}

}  // namespace
}  // namespace app
