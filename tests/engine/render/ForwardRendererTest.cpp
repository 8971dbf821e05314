// The renderer on a real GL context (Mesa's software rasteriser here): images that are not
// blank, quality levels and shadow modes that change what is seen, a minimap viewport,
// instancing and culling counted in the stats, and a PNG screenshot.
//
// Set DRIVETOWN_RENDER_SHOTS to a folder to keep the test images.
#include "GlTestEnv.h"

#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Primitives.h"
#include "engine/render/Screenshot.h"
#include "engine/render/Texture.h"

#include <epoxy/gl.h>
#include <gtest/gtest.h>
#include <stb_image.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <set>

namespace engine {
namespace {

using gfx::Vec3;

constexpr int kWidth = testing::kShotWidth;
constexpr int kHeight = testing::kShotHeight;

using Image = std::vector<std::uint8_t>;

// Fraction of pixels where some channel changed by more than 12 levels.
double changedFraction(const Image& a, const Image& b) {
    std::size_t changed = 0;
    for (std::size_t i = 0; i < a.size(); i += 4) {
        int d = 0;
        for (int c = 0; c < 3; ++c) d = std::max(d, std::abs(int(a[i + c]) - int(b[i + c])));
        changed += d > 12;
    }
    return static_cast<double>(changed) / static_cast<double>(a.size() / 4);
}

// Mean brightness of a pixel block, top-left origin.
double brightness(const Image& img, int x0, int y0, int w, int h) {
    double sum = 0;
    for (int y = y0; y < y0 + h; ++y)
        for (int x = x0; x < x0 + w; ++x)
            for (int c = 0; c < 3; ++c) sum += img[(static_cast<std::size_t>(y) * kWidth + x) * 4 + c];
    return sum / (w * h * 3);
}

class ForwardRendererTest : public ::testing::Test {
protected:
    void SetUp() override {
        testing::GlTestEnv& env = testing::glTestEnv();
        if (!env.ready()) GTEST_SKIP() << "no GL context: " << env.error;
        context_ = env.context.get();
        renderer_ = env.renderer.get();
        box_ = std::make_unique<Mesh>(primitives::box());
        sphere_ = std::make_unique<Mesh>(primitives::sphere());
        ground_ = std::make_unique<Mesh>(primitives::plane(400, 400));
        groundMat_.color = {0.45f, 0.6f, 0.35f, 1};
        red_.color = {0.85f, 0.2f, 0.15f, 1};
        red_.roughness = 0.3f;
        white_.color = {0.9f, 0.9f, 0.9f, 1};
        lamp_.color = {0.1f, 0.1f, 0.1f, 1};
        lamp_.emissive = {1.0f, 0.8f, 0.2f, 1};
        camera_.world = gfx::lookAtWorld({0, 5, -12}, {0, 1, 4});
        renderer_->setQuality(3);
    }

    // A ground, a tall box casting a shadow toward the camera's right, spheres, a lamp and a
    // row of far boxes out to 1 km for the draw distance.
    void buildScene(DrawList& list) {
        list.add(ground_.get(), &groundMat_, gfx::translateRotateYScale({0, 0, 100}, 0));
        list.add(box_.get(), &red_, gfx::translateRotateYScale({0, 2, 0}, 30, {2, 4, 2}));
        for (int i = 0; i < 5; ++i)
            list.add(sphere_.get(), &white_, gfx::translateRotateYScale({-6.0f + 3 * i, 0.5f, 6}, 0));
        list.add(sphere_.get(), &lamp_, gfx::translateRotateYScale({4, 3, 2}, 0, {0.6f, 0.6f, 0.6f}));
        for (int i = 0; i < 20; ++i)
            list.add(box_.get(), &white_,
                     gfx::translateRotateYScale({-30.0f + 60 * (i % 2), 6, 50.0f + 50 * i}, 0, {8, 12, 8}));
    }

    Image draw(const DrawList& list, std::span<const CameraView> cameras, const char* shotName) {
        renderer_->render(list, cameras, &light_, kWidth, kHeight);
        Image image = readBackBuffer(kWidth, kHeight);
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR)) << shotName;
        testing::keepShot(shotName, image);
        context_->swap();
        return image;
    }
    Image drawScene(const char* shotName) {
        DrawList list;
        buildScene(list);
        return draw(list, std::span(&camera_, 1), shotName);
    }

    GlContext* context_ = nullptr;
    ForwardRenderer* renderer_ = nullptr;
    std::unique_ptr<Mesh> box_, sphere_, ground_;
    Material groundMat_, red_, white_, lamp_;
    CameraView camera_;
    DirectionalLight light_;
};

TEST_F(ForwardRendererTest, SceneIsNotBlank) {
    Image img = drawScene("scene");
    std::set<std::uint32_t> colours;
    for (std::size_t i = 0; i < img.size(); i += 4) colours.insert(img[i] << 16 | img[i + 1] << 8 | img[i + 2]);
    EXPECT_GT(colours.size(), 200u);
    // Sky at the top, lit ground at the bottom.
    EXPECT_GT(brightness(img, 0, 0, kWidth, 10), brightness(img, 0, kHeight - 10, kWidth, 10));
    EXPECT_GT(renderer_->stats().drawCalls, 0);
}

TEST_F(ForwardRendererTest, QualityLevelsLookDifferent) {
    Image images[3];
    const int levels[3] = {0, 3, 5};
    const char* names[3] = {"quality0", "quality3", "quality5"};
    for (int i = 0; i < 3; ++i) {
        renderer_->setQuality(levels[i]);
        images[i] = drawScene(names[i]);
    }
    // Level 0 drops shadows and lowers the resolution; 5 adds far shadows and far objects.
    EXPECT_GT(changedFraction(images[0], images[1]), 0.04);
    EXPECT_GT(changedFraction(images[1], images[2]), 0.006);
    EXPECT_GT(changedFraction(images[0], images[2]), 0.04);
}

TEST_F(ForwardRendererTest, ExpensiveSettingsWaitWhenAsked) {
    renderer_->setQuality(5);
    renderer_->setQuality(0, false);
    EXPECT_EQ(renderer_->quality().level, 0);
    EXPECT_EQ(renderer_->quality().msaaSamples, QualitySettings::forLevel(5).msaaSamples);
    EXPECT_EQ(renderer_->quality().resolutionScale, 1.0f);
    EXPECT_EQ(renderer_->quality().shadowMapSize, 0);  // shadows still turn off
    renderer_->setQuality(0);
    EXPECT_EQ(renderer_->quality().resolutionScale, QualitySettings::forLevel(0).resolutionScale);
}

TEST_F(ForwardRendererTest, ShadowModesDarkenTheGroundBehindTheBox) {
    // The light comes from behind-left of the camera's view, throwing the box's shadow to
    // the front right, onto the ground visible below the box.
    light_.direction = {0.8f, -0.6f, -0.6f};
    light_.shadows = ShadowMode::None;
    Image off = drawScene("shadows_none");
    light_.shadows = ShadowMode::Soft;
    Image soft = drawScene("shadows_soft");
    EXPECT_GT(changedFraction(off, soft), 0.015);
    EXPECT_GT(renderer_->stats().shadowDrawCalls, 0);
    // Where a level filters soft shadows over several lookups, hard and soft differ along
    // the shadows' edges.
    renderer_->setQuality(5);
    light_.shadows = ShadowMode::Hard;
    Image hardFine = drawScene("shadows_hard_q5");
    light_.shadows = ShadowMode::Soft;
    Image softFine = drawScene("shadows_soft_q5");
    renderer_->setQuality(3);
    EXPECT_GT(changedFraction(hardFine, softFine), 0.002);
    // Somewhere the shadow falls, the ground is clearly darker than without shadows.
    double darkest = 0;
    for (int y = kHeight / 2; y < kHeight - 8; y += 8)
        for (int x = 0; x < kWidth - 8; x += 8)
            darkest = std::max(darkest, brightness(off, x, y, 8, 8) - brightness(soft, x, y, 8, 8));
    EXPECT_GT(darkest, 25.0);
}

TEST_F(ForwardRendererTest, InstancesShareDrawCallsAndHiddenItemsAreCulled) {
    light_.shadows = ShadowMode::None;
    DrawList list;
    // 400 boxes in front of the camera, 100 behind it.
    for (int i = 0; i < 400; ++i)
        list.add(box_.get(), &red_,
                 gfx::translateRotateYScale({-10.0f + (i % 20), 0.5f, 5.0f + (i / 20)}, i * 7.0f, {0.5f, 0.5f, 0.5f}));
    for (int i = 0; i < 100; ++i)
        list.add(box_.get(), &white_, gfx::translateRotateYScale({float(i % 10), 0.5f, -40.0f - i / 10}, 0));
    draw(list, std::span(&camera_, 1), "instances");
    // One instanced call, and the edge-smoothing pass where the level has one.
    EXPECT_EQ(renderer_->stats().drawCalls, 1 + (renderer_->quality().fxaa ? 1 : 0));
    EXPECT_EQ(renderer_->stats().instances, 400);
    EXPECT_EQ(renderer_->stats().culled, 100);
}

TEST_F(ForwardRendererTest, SecondCameraDrawsIntoItsCorner) {
    CameraView cameras[2];
    cameras[0] = camera_;
    // A top-down map in the top-right quarter, cleared to pure blue.
    cameras[1].world = gfx::lookAtWorld({0, 60, 0}, {0, 0, 0}, {0, 0, 1});
    cameras[1].orthographic = true;
    cameras[1].orthoHalfHeight = 20;
    cameras[1].farZ = 200;
    cameras[1].viewport = {0.75f, 0.75f, 0.25f, 0.25f};
    cameras[1].depth = 1;
    cameras[1].clearColor = {0, 0, 1, 1};
    DrawList list;
    list.add(box_.get(), &red_, gfx::translateRotateYScale({0, 0, 0}, 0, {6, 1, 6}));
    Image img = draw(list, cameras, "minimap");
    EXPECT_EQ(renderer_->stats().cameras, 2);
    auto at = [&](int x, int y) { return &img[(static_cast<std::size_t>(y) * kWidth + x) * 4]; };
    // Map corner, outside the box: the map's clear colour.
    EXPECT_GT(at(kWidth - 3, 3)[2], 200);
    EXPECT_LT(at(kWidth - 3, 3)[0], 30);
    // Map centre: the box seen from above, red.
    const std::uint8_t* centre = at(kWidth * 7 / 8, kHeight / 8);
    EXPECT_GT(centre[0], centre[2] + 60);
    // Far from the corner: the main camera's sky, not blue.
    EXPECT_GT(at(3, 3)[0], 80);
}

int distinctColours(const Image& img) {
    std::set<std::uint32_t> colours;
    for (std::size_t i = 0; i < img.size(); i += 4) colours.insert(img[i] << 16 | img[i + 1] << 8 | img[i + 2]);
    return static_cast<int>(colours.size());
}

TEST_F(ForwardRendererTest, EmptyWorldShowsASkyNotABlankScreen) {
    light_.shadows = ShadowMode::None;
    DrawList nothing;
    CameraView level;
    level.world = gfx::lookAtWorld({0, 2, 0}, {0, 2, 10});
    level.clear = CameraClear::Sky;
    Image sky = draw(nothing, std::span(&level, 1), "sky");
    const double top = brightness(sky, 0, 0, kWidth, 6);
    const double horizon = brightness(sky, 0, kHeight / 2 - 3, kWidth, 6);
    const double below = brightness(sky, 0, kHeight - 6, kWidth, 6);
    // Lighter at the horizon than overhead, darker below it; the zenith is the clear colour.
    EXPECT_GT(horizon, top + 15);
    EXPECT_GT(horizon, below + 30);
    EXPECT_NEAR(sky[2], level.clearColor.b * 255, 4);
    EXPECT_GT(distinctColours(sky), 20);

    // With no camera at all the world's sky shows all the same.
    EXPECT_GT(distinctColours(draw(nothing, {}, "sky_nocamera")), 20);
    // A flat clear colour stays flat.
    level.clear = CameraClear::ColorAndDepth;
    EXPECT_EQ(distinctColours(draw(nothing, std::span(&level, 1), "sky_flat")), 1);
}

TEST_F(ForwardRendererTest, TexturedMaterialShowsItsImage) {
    light_.shadows = ShadowMode::None;
    auto pixels = checkerboardPixels(64, 2, 0xFFFFFFFF, 0x202020FF);
    Texture checker(64, 64, pixels.data());
    Material tiles;
    tiles.texture = &checker;
    tiles.uvScaleU = tiles.uvScaleV = 4;  // 8 x 8 squares over the plane
    DrawList list;
    list.add(ground_.get(), &tiles, gfx::translateRotateYScale({0, 0, 0}, 0, {0.05f, 1, 0.05f}));
    CameraView above;
    above.world = gfx::lookAtWorld({0, 30, 0}, {0, 0, 0}, {0, 0, 1});
    Image img = draw(list, std::span(&above, 1), "textured");
    // Sample the middle of the view: light and dark squares both appear.
    int light = 0, dark = 0;
    for (int y = kHeight / 4; y < kHeight * 3 / 4; y += 3)
        for (int x = kWidth / 4; x < kWidth * 3 / 4; x += 3) {
            int v = img[(static_cast<std::size_t>(y) * kWidth + x) * 4 + 1];
            light += v > 150;
            dark += v < 90;
        }
    EXPECT_GT(light, 200);
    EXPECT_GT(dark, 200);
}

TEST_F(ForwardRendererTest, ScreenshotIsAReadablePng) {
    DrawList list;
    buildScene(list);
    renderer_->render(list, std::span(&camera_, 1), &light_, kWidth, kHeight);
    Image expected = readBackBuffer(kWidth, kHeight);
    auto path = std::filesystem::path(::testing::TempDir()) / "drivetown_render_shot.png";
    std::string error;
    ASSERT_TRUE(saveScreenshot(path.string(), kWidth, kHeight, error)) << error;
    context_->swap();
    int w = 0, h = 0, n = 0;
    stbi_uc* pixels = stbi_load(path.string().c_str(), &w, &h, &n, 4);
    ASSERT_NE(pixels, nullptr);
    EXPECT_EQ(w, kWidth);
    EXPECT_EQ(h, kHeight);
    // Top row first in both.
    EXPECT_EQ(std::memcmp(pixels, expected.data(), 4 * 16), 0);
    stbi_image_free(pixels);
    std::filesystem::remove(path);
    EXPECT_FALSE(saveScreenshot("/nonexistent/dir/shot.png", kWidth, kHeight, error));
    EXPECT_NE(error.find("/nonexistent/dir/shot.png"), std::string::npos);
}

// Phones get OpenGL ES 3.0: the same shaders must build and draw there.
TEST(ForwardRendererEs, DrawsOnAnEsContext) {
    testing::GlTestEnv& env = testing::glTestEnv();
    if (!env.ready()) GTEST_SKIP() << "no GL context: " << env.error;
    std::string error;
    {
        GlContextOptions options;
        options.width = kWidth;
        options.height = kHeight;
        options.hidden = true;
        options.vsync = false;
        options.preferEs = true;
        auto es = GlContext::create(options, error);
        ASSERT_NE(es, nullptr) << error;
        if (!es->isEs()) GTEST_SKIP() << "no ES context here: " << es->description();
        auto renderer = ForwardRenderer::create(true, error);
        ASSERT_NE(renderer, nullptr) << error;
        Mesh box(primitives::box());
        Material red;
        red.color = {0.9f, 0.1f, 0.1f, 1};
        DrawList list;
        list.add(&box, &red, gfx::translateRotateYScale({0, 0, 0}, 30, {2, 2, 2}));
        CameraView camera;
        camera.world = gfx::lookAtWorld({0, 3, -6}, {0, 0, 0});
        camera.clear = CameraClear::Sky;
        DirectionalLight light;
        renderer->render(list, std::span(&camera, 1), &light, kWidth, kHeight);
        Image img = readBackBuffer(kWidth, kHeight);
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
        const std::uint8_t* centre = &img[(kHeight / 2 * kWidth + kWidth / 2) * 4];
        EXPECT_GT(centre[0], centre[2] + 60);  // the red box, lit
        EXPECT_GT(img[2], 150);                // sky-blue corner, from the sky's shader
    }
    env.context->makeCurrent();
}

}  // namespace
}  // namespace engine
