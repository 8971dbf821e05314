// What the window shows, read back from its real OpenGL frame: the showcase scene in pixels
// that vary, every shipped scene drawing geometry at levels 0, 3 and 5, quality levels and
// shadow modes that change the picture, the loading label in real Cyrillic glyphs, the
// minimap camera in its corner, and the F3 and F12 keys.
//
// Set DRIVETOWN_WINDOW_SHOTS to a folder to keep the frames.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>

#include "WindowTestEnv.h"
#include "engine/core/Object.h"
#include "engine/render/Camera.h"
#include "engine/render/GraphicsQuality.h"
#include "engine/render/Light.h"
#include "engine/ui/Text.h"

namespace app::testing {
namespace {

using Frame = std::vector<std::uint8_t>;

// Pixels inside `r` that differ between two frames of the window by more than a small step.
int differingPixelsIn(const GameWindow& w, const Frame& a, const Frame& b, engine::UiRect r) {
    int n = 0;
    for (int y = std::max(0, int(r.min.y)); y < std::min(w.height(), int(r.max.y)); ++y)
        for (int x = std::max(0, int(r.min.x)); x < std::min(w.width(), int(r.max.x)); ++x) {
            size_t i = (size_t(y) * size_t(w.width()) + size_t(x)) * 4;
            int d = std::abs(a[i] - b[i]) + std::abs(a[i + 1] - b[i + 1]) + std::abs(a[i + 2] - b[i + 2]);
            n += d > 12;
        }
    return n;
}

class WindowRenderTest : public WindowTest {
protected:
    void TearDown() override {
        if (!window_) return;
        if (auto* q = window_->runtime().service<engine::GraphicsQuality>()) q->setLevel(3);
    }
    Frame shot(const std::string& name) {
        Frame f = drawFrames(*window_, 2);
        keepShot(name, window_->width(), window_->height(), f);
        return f;
    }
    int pixels() const { return window_->width() * window_->height(); }
};

TEST_F(WindowRenderTest, ShowcaseIsNotBlank) {
    Frame f = shot("showcase");
    ASSERT_EQ(f.size(), size_t(pixels()) * 4);
    EXPECT_GT(distinctColours(f), 1000);
    EXPECT_GT(window_->sceneStats().drawCalls, 0);
    EXPECT_GT(window_->widgetDrawCalls(), 0);
}

TEST_F(WindowRenderTest, QualityLevelsZeroThreeAndFiveLookDifferent) {
    auto& quality = *window_->runtime().service<engine::GraphicsQuality>();
    object("/Canvas").setActive(false);  // the widgets look the same at every level
    Frame frames[3];
    const int levels[3] = {0, 3, 5};
    for (int i = 0; i < 3; ++i) {
        quality.setLevel(levels[i]);
        frames[i] = shot("quality" + std::to_string(levels[i]));
    }
    // Level 0 has no shadows and a low resolution; 3 smooths edges, 5 multisamples and filters more.
    EXPECT_GT(differingPixels(frames[0], frames[2]), pixels() / 40);
    EXPECT_GT(differingPixels(frames[0], frames[1]), pixels() / 40);
    EXPECT_GT(differingPixels(frames[1], frames[2]), pixels() / 700);
}

// Each shipped scene, at the fastest, the default and the finest level, draws real geometry
// (not just a sky and widgets) into a frame with detail in it.
TEST_F(WindowRenderTest, EveryShippedSceneDrawsGeometryAtLevelsZeroThreeAndFive) {
    auto& quality = *window_->runtime().service<engine::GraphicsQuality>();
    for (int scene = 0; scene <= 6; ++scene) {
        auto error = window_->session().loadIndex(scene);
        ASSERT_FALSE(error) << "scene " << scene << ": " << *error;
        for (int level : {0, 3, 5}) {
            SCOPED_TRACE("scene " + std::to_string(scene) + " at quality " + std::to_string(level));
            quality.setLevel(level);
            Frame f = shot("scene" + std::to_string(scene) + "_q" + std::to_string(level));
            const engine::RenderStats& stats = window_->sceneStats();
            EXPECT_GT(stats.instances, 3);
            EXPECT_GT(stats.triangles, 500);
            EXPECT_GT(distinctColours(f), 300);
        }
    }
}

TEST_F(WindowRenderTest, ShadowsOffAndSoftDiffer) {
    auto* sun = object("/Sun").getComponent<engine::Light>();
    object("/Canvas").setActive(false);
    sun->setShadowMode(engine::ShadowMode::Soft);
    Frame soft = shot("shadows_soft");
    EXPECT_GT(window_->sceneStats().shadowDrawCalls, 0);
    sun->setShadowMode(engine::ShadowMode::None);
    Frame off = shot("shadows_off");
    EXPECT_EQ(window_->sceneStats().shadowDrawCalls, 0);
    EXPECT_GT(differingPixels(soft, off), pixels() / 125);
}

TEST_F(WindowRenderTest, LoadingLabelIsDrawnInCyrillicGlyphs) {
    auto* title = object("/Canvas/Title").getComponent<engine::Text>();
    const engine::UiRect where = rectOf("/Canvas/Title");
    auto label = [&](const char* text) {
        title->text = text;
        return shot(std::string("label_") + std::to_string(std::strlen(text)));
    };
    Frame cyrillic = label("ЗАГРУЗКА");
    Frame questions = label("????????");
    Frame missing = label("一一一一一一一一");  // not in the font's ranges
    Frame none = label("");
    const int area = int(where.width() * where.height());
    // The label leaves ink...
    EXPECT_GT(differingPixelsIn(*window_, cyrillic, none, where), area / 40);
    // ...that is not the '?' a missing glyph is drawn with, as glyphs outside the font are.
    EXPECT_LT(differingPixelsIn(*window_, missing, questions, where), area / 400);
    EXPECT_GT(differingPixelsIn(*window_, cyrillic, questions, where), area / 40);
}

TEST_F(WindowRenderTest, MinimapCameraDrawsIntoItsCorner) {
    const float w = float(window_->width()), h = float(window_->height());
    // The camera's rect [0.8, 0.04, 0.18, 0.3] from the bottom left, in screen pixels.
    const engine::UiRect corner{{w * 0.8f, h * (1 - 0.34f)}, {w * 0.98f, h * (1 - 0.04f)}};
    Frame with = shot("minimap_on");
    EXPECT_EQ(window_->sceneStats().cameras, 2);
    object("/MinimapCamera").getComponent<engine::Camera>()->setEnabled(false);
    Frame without = shot("minimap_off");
    EXPECT_EQ(window_->sceneStats().cameras, 1);
    const int area = int(corner.width() * corner.height());
    EXPECT_GT(differingPixelsIn(*window_, with, without, corner), area / 4);
    // Outside the corner the main view is the same.
    const engine::UiRect left{{0, 0}, {w * 0.7f, h}};
    EXPECT_LT(differingPixelsIn(*window_, with, without, left), int(left.width() * left.height()) / 1000);
}

TEST_F(WindowRenderTest, F3ShowsFrameFiguresAndF12SavesAScreenshot) {
    const engine::UiRect topLeft{{0, 0}, {float(window_->width()) * 0.3f, float(window_->height()) * 0.12f}};
    Frame plain = shot("f3_off");
    pushKey(SDL_SCANCODE_F3, true);
    pushKey(SDL_SCANCODE_F3, false);
    Frame figures = shot("f3_on");
    EXPECT_GT(differingPixelsIn(*window_, plain, figures, topLeft), int(topLeft.width() * topLeft.height()) / 10);
    pushKey(SDL_SCANCODE_F3, true);
    pushKey(SDL_SCANCODE_F3, false);
    EXPECT_EQ(differingPixelsIn(*window_, plain, shot("f3_off_again"), topLeft), 0);

    // F12 saves into the player's pictures folder, in drivetown/ there.
    namespace fs = std::filesystem;
    const fs::path dir = fs::path(::testing::TempDir()) / ("drivetown_f12_" + std::to_string(getpid()));
    setenv("XDG_PICTURES_DIR", dir.c_str(), 1);
    pushKey(SDL_SCANCODE_F12, true);
    pushKey(SDL_SCANCODE_F12, false);
    frames(1);
    unsetenv("XDG_PICTURES_DIR");
    int saved = 0;
    for (const auto& entry : fs::directory_iterator(dir / "drivetown")) {
        EXPECT_EQ(entry.path().filename().string().rfind("drivetown-", 0), 0u) << entry.path();
        EXPECT_EQ(entry.path().extension(), ".png");
        EXPECT_GT(fs::file_size(entry.path()), 1000u);
        ++saved;
    }
    EXPECT_EQ(saved, 1);
    EXPECT_FALSE(window_->lastScreenshotError());
    fs::remove_all(dir);
}

}  // namespace
}  // namespace app::testing
