// The widget font's atlas, built without any window: every letter of the loading label is
// in it at every size, so no label falls back to a missing-glyph box.
#include <gtest/gtest.h>
#include <imgui.h>
#include <imgui_internal.h>

#include <cstring>

#include "app/window/WidgetFonts.h"

namespace app {
namespace {

// Code points of a UTF-8 string.
std::vector<ImWchar> codePoints(const char* text) {
    std::vector<ImWchar> out;
    const char* end = text + std::strlen(text);
    while (text < end) {
        unsigned int c = 0;
        text += ImTextCharFromUtf8(&c, text, end);
        out.push_back(static_cast<ImWchar>(c));
    }
    return out;
}

class GlyphTest : public ::testing::Test {
protected:
    void SetUp() override {
        context_ = ImGui::CreateContext();
        if (WidgetFonts::findFontFile().empty()) GTEST_SKIP() << "DejaVu Sans is not installed";
        std::string error;
        ASSERT_TRUE(fonts_.build(*ImGui::GetIO().Fonts, error)) << error;
        unsigned char* pixels = nullptr;
        int w = 0, h = 0;
        ImGui::GetIO().Fonts->GetTexDataAsRGBA32(&pixels, &w, &h);
        ASSERT_TRUE(pixels && w > 0 && h > 0);
    }
    void TearDown() override { ImGui::DestroyContext(context_); }

    ImGuiContext* context_ = nullptr;
    WidgetFonts fonts_;
};

TEST_F(GlyphTest, LoadingLabelAndLatinHaveGlyphsAtEverySize) {
    for (float size : WidgetFonts::kSizes) {
        ImFont* font = fonts_.forSize(size);
        ASSERT_NE(font, nullptr);
        EXPECT_FLOAT_EQ(font->FontSize, size);
        for (const char* text : {"ЗАГРУЗКА", "загрузка Ёё", "Km/h $0123456789"})
            for (ImWchar c : codePoints(text)) {
                const ImFontGlyph* g = font->FindGlyphNoFallback(c);
                ASSERT_NE(g, nullptr) << "U+" << std::hex << c << " at " << size << " px";
                if (c != ' ') {
                    EXPECT_GT(g->X1 - g->X0, 0) << "U+" << std::hex << c << " is empty";
                }
            }
        // A script outside the ranges really is missing, so the check above can fail.
        EXPECT_EQ(font->FindGlyphNoFallback(0x4E00), nullptr);
    }
}

TEST_F(GlyphTest, SizesPickTheNearestRasterisedSizeUp) {
    EXPECT_FLOAT_EQ(fonts_.forSize(10)->FontSize, 18);
    EXPECT_FLOAT_EQ(fonts_.forSize(18)->FontSize, 18);
    EXPECT_FLOAT_EQ(fonts_.forSize(19)->FontSize, 36);
    EXPECT_FLOAT_EQ(fonts_.forSize(200)->FontSize, 72);
}

}  // namespace
}  // namespace app
