// Scenes drawn through their components: what the scene renderer gathers from live objects,
// materials switched at run time, the components' registered fields, the quality service,
// and the asset catalogue's materials file.
#include "GlTestEnv.h"

#include "engine/EngineTypes.h"
#include "engine/core/Events.h"
#include "engine/core/Registry.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/GraphicsQuality.h"
#include "engine/render/Light.h"
#include "engine/render/RenderAssets.h"
#include "engine/render/Renderer.h"
#include "engine/render/SceneRenderer.h"
#include "engine/render/Screenshot.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

constexpr int kSceneShotWidth = testing::kShotWidth;
constexpr int kSceneShotHeight = testing::kShotHeight;

Material named(const char* name, Color color) {
    Material m;
    m.name = name;
    m.color = color;
    return m;
}

// Mesh and material are given by name only, so a name with nothing behind it is accepted here and
// matters only when the scene is drawn. `position` is local to `parent` when there is one. The
// returned component lets the caller switch it off or reach its object.
Renderer& addRenderer(Scene& scene, const char* name, const char* mesh, const char* material, Vec3 position,
                      Object* parent = nullptr) {
    Object& o = scene.createObject(name, parent);
    o.transform().setLocalPosition(position);
    Renderer& r = o.addComponent<Renderer>();
    r.mesh.name = mesh;
    r.material.name = material;
    return r;
}

// Builds one scene with seven renderers, of which three are to be drawn, and needs no GL to do so.
// Tests call `makeRenderer` first and skip when it gives null, then `draw` as often as they change
// something.
class SceneRendererTest : public ::testing::Test {
protected:
    void SetUp() override {
        assets_.addMaterial(named("Grass", {0.4f, 0.6f, 0.3f, 1}));
        assets_.addMaterial(named("Red", {0.9f, 0.1f, 0.1f, 1}));
        assets_.addMaterial(named("Blue", {0.1f, 0.2f, 0.9f, 1}));

        Object& camera = scene_.createObject("Main Camera");
        // The camera looks straight at (0, 1, 0), the centre of the body, so the middle pixel of
        // the image shows the body's material. The material test depends on this.
        camera.transform().setLocalPosition({0, 3, -8});
        camera.transform().lookAt({0, 1, 0});
        camera.addComponent<Camera>();
        Object& sun = scene_.createObject("Sun");
        sun.transform().setLocalEulerAngles({50, 30, 0});
        sun.addComponent<Light>();

        addRenderer(scene_, "Ground", "plane", "Grass", {0, 0, 0});
        body_ = &addRenderer(scene_, "Body", "box", "Red", {0, 1, 0});
        Object& car = body_->object();
        car.transform().setLocalScale({2, 1, 4});
        addRenderer(scene_, "Wheel", "wheel", "Default", {1, -0.5f, 1}, &car);
        // Not drawn: a hidden object (and so its child), a switched-off renderer, an
        // unknown mesh.
        Renderer& hidden = addRenderer(scene_, "Hidden", "sphere", "Red", {3, 1, 0});
        // This child is not hidden itself; it must drop out only because its parent is hidden.
        addRenderer(scene_, "HiddenChild", "sphere", "Red", {0, 1, 0}, &hidden.object());
        hidden.object().hide();
        addRenderer(scene_, "Off", "sphere", "Red", {-3, 1, 0}).setEnabled(false);
        addRenderer(scene_, "Nameless", "no-such-mesh", "Red", {0, 3, 0});
    }

    // Renders the scene; null when there is no GL here.
    std::unique_ptr<SceneRenderer> makeRenderer() {
        testing::GlTestEnv& env = testing::glTestEnv();
        if (!env.ready()) return nullptr;
        // The environment is shared between tests, so the level is set each time rather than taken
        // from whatever ran before.
        env.renderer->setQuality(3);
        return std::make_unique<SceneRenderer>(*env.renderer, assets_);
    }
    // Renders one frame, keeps it under the name `shot` and returns its pixels, four bytes each.
    // The pixels are read before the swap because the back buffer's contents are undefined after
    // it.
    std::vector<std::uint8_t> draw(SceneRenderer& r, const char* shot) {
        r.render(scene_, kSceneShotWidth, kSceneShotHeight);
        auto image = readBackBuffer(kSceneShotWidth, kSceneShotHeight);
        testing::keepShot(shot, image);
        testing::glTestEnv().context->swap();
        return image;
    }

    RenderAssets assets_;
    Scene scene_{"test"};
    // Points at a component in `scene_`, so it is valid only while that object lives.
    Renderer* body_ = nullptr;
};

TEST_F(SceneRendererTest, DrawsEnabledRenderersOfLiveObjectsOnly) {
    auto r = makeRenderer();
    if (!r) GTEST_SKIP() << testing::glTestEnv().error;
    // The draw list and camera count are gathered while rendering, so a frame has to be drawn
    // before they are read.
    draw(*r, "scene_components");
    ASSERT_EQ(r->drawList().size(), 3u);  // ground, body, wheel
    EXPECT_EQ(r->cameraCount(), 1u);
    // The wheel follows its parent's scale and position.
    const DrawItem& wheel = r->drawList().items()[2];
    // Elements 12 to 14 hold the translation. The wheel's local (1, -0.5, 1) is scaled by the
    // body's (2, 1, 4) and moved by its (0, 1, 0): x = 2, y = 1 - 0.5 = 0.5, z = 4.
    EXPECT_NEAR(wheel.world.m[12], 2.0f, 1e-5f);
    EXPECT_NEAR(wheel.world.m[13], 0.5f, 1e-5f);
    EXPECT_NEAR(wheel.world.m[14], 4.0f, 1e-5f);
}

TEST_F(SceneRendererTest, MaterialChangedAtRunTimeRepaints) {
    auto r = makeRenderer();
    if (!r) GTEST_SKIP() << testing::glTestEnv().error;
    const int cx = kSceneShotWidth / 2, cy = kSceneShotHeight / 2;
    auto red = draw(*r, "material_red");
    // Through the registry, as the console and scene data do.
    const FieldInfo* field = Registry::instance().find("Renderer")->field("material");
    ASSERT_NE(field, nullptr);
    field->assign(*body_, "Blue", RefResolver::none());
    auto blue = draw(*r, "material_blue");
    // Rows are packed without gaps, so a pixel starts at (row * width + column) * 4. The middle
    // row is used, so it hardly matters whether the image is stored from the top or the bottom.
    const std::uint8_t* before = &red[(cy * kSceneShotWidth + cx) * 4];
    const std::uint8_t* after = &blue[(cy * kSceneShotWidth + cx) * 4];
    // Lighting alters the exact colour, so the test compares channels with a margin of 50 levels
    // instead of expecting fixed values.
    EXPECT_GT(before[0], before[2] + 50);
    EXPECT_GT(after[2], after[0] + 50);
    EXPECT_EQ(field->read(*body_), "Blue");
    // An unknown material draws with the default grey rather than failing.
    body_->setMaterial("no-such-material");
    auto grey = draw(*r, "material_unknown");
    const std::uint8_t* g = &grey[(cy * kSceneShotWidth + cx) * 4];
    // Grey has nearly equal red and blue, which neither the red nor the blue material has.
    EXPECT_LT(std::abs(int(g[0]) - int(g[2])), 30);
}

TEST_F(SceneRendererTest, LightShadowsAndSwitchedOffCameraChangeTheImage) {
    auto r = makeRenderer();
    if (!r) GTEST_SKIP() << testing::glTestEnv().error;
    auto soft = draw(*r, "light_soft");
    // `SetUp` adds the light without setting anything, so this also shows that a light casts
    // shadows by default.
    EXPECT_GT(r->stats().shadowDrawCalls, 0);
    Light* light = scene_.findByName("Sun")->getComponent<Light>();
    const FieldInfo* shadows = Registry::instance().find("Light")->field("shadows");
    shadows->assign(*light, "none", RefResolver::none());
    EXPECT_EQ(light->shadowMode(), ShadowMode::None);
    auto none = draw(*r, "light_none");
    // The count describes the latest frame only; a running total would still include the shadow
    // draws of the first one.
    EXPECT_EQ(r->stats().shadowDrawCalls, 0);
    EXPECT_NE(soft, none);
    scene_.findByName("Main Camera")->getComponent<Camera>()->setEnabled(false);
    // With no camera the world's sky shows, neither a stale frame nor a blank one.
    auto sky = draw(*r, "no_camera");
    EXPECT_EQ(r->cameraCount(), 0u);
    EXPECT_NE(sky, none);
    // The first pixel has to be clearly bluer than it is red.
    EXPECT_GT(sky[2], sky[0] + 40);
    // Compares the blue of the first pixel with that of the first pixel in the middle row. They
    // differ because the sky changes with height, which a plain clear colour would not.
    EXPECT_NE(sky[2], sky[(std::size_t(kSceneShotHeight) / 2 * kSceneShotWidth) * 4 + 2]);
}

TEST(RenderComponents, RegisteredFieldsCheckTheirValues) {
    // The types must be registered before the lookups below can find them.
    registerEngineTypes();
    struct Case {
        const char* type;
        const char* field;
        nlohmann::json value;
        bool valid;
    };
    const Case cases[] = {
        {"Light", "shadows", "hard", true},
        {"Light", "shadows", "blurry", false},  // not one of none / hard / soft
        {"Camera", "rect", {0.75, 0.75, 0.25, 0.25}, true},
        {"Camera", "rect", {0, 0, -1, 1}, false},  // negative width
        {"Camera", "fov", 70, true},
        {"Camera", "clear", "depth", true},
        {"Renderer", "mesh", "wheel", true},
        {"Renderer", "material", 3, false},  // names are strings
    };
    for (const Case& c : cases) {
        const ClassInfo* info = Registry::instance().find(c.type);
        ASSERT_NE(info, nullptr) << c.type;
        const FieldInfo* f = info->field(c.field);
        ASSERT_NE(f, nullptr) << c.type << "." << c.field;
        FieldCheck check;
        // `check` only judges the value and notes problems in `check`; no component is created or
        // changed here.
        f->check(c.value, check);
        EXPECT_EQ(check.ok(), c.valid) << c.type << "." << c.field << " = " << c.value.dump();
    }
}

TEST(GraphicsQuality, ClampsAndReportsChanges) {
    Events events;
    std::vector<nlohmann::json> seen;
    // The sink keeps a copy of each event in order, so both their number and their contents can be
    // tested.
    events.setSink([&](const nlohmann::json& e) { seen.push_back(e); });
    GraphicsQuality quality(&events, 3);
    quality.setLevel(3);  // unchanged: no event
    quality.setLevel(9);  // clamped to 5
    quality.setLevel(0, false);
    EXPECT_EQ(quality.level(), 0);
    EXPECT_FALSE(quality.applyExpensiveChanges());
    // Of the three calls only two report: 9 arrives as level 5, then 0. Creating the service at
    // level 3 sends nothing either.
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0], (nlohmann::json{{"event", "quality"}, {"level", 5}}));
    EXPECT_EQ(seen[1]["level"], 0);
}

TEST(RenderAssets, ReadsMaterialsAndReportsBadEntries) {
    RenderAssets assets;
    std::vector<std::string> errors;
    auto doc = nlohmann::json::parse(R"({
        "Paint": {"color": [0.8, 0.1, 0.1], "roughness": 0.2, "texture": "flakes.png", "uvScale": [2, 2]},
        "Lamp": {"emissive": [2, 1.8, 1]},
        "Bad": {"roughness": 3},
        "Odd": {"shine": 1},
        "Road": {"pattern": "asphalt", "worldTile": 0.25, "flatTops": true, "clearCoat": 0.5},
        "NoSuchPattern": {"pattern": "marble"},
        "ZeroTile": {"worldTile": 0}
    })");
    // The "content" argument is the folder put in front of texture names, so "flakes.png" becomes
    // "content/flakes.png".
    assets.parseMaterials(doc, "materials.json", "content", errors);
    ASSERT_NE(assets.material("Paint"), nullptr);
    EXPECT_FLOAT_EQ(assets.material("Paint")->roughness, 0.2f);
    EXPECT_EQ(assets.material("Paint")->textureFile, "content/flakes.png");
    EXPECT_FLOAT_EQ(assets.material("Lamp")->emissive.r, 2.0f);
    ASSERT_NE(assets.material("Road"), nullptr);
    EXPECT_EQ(assets.material("Road")->pattern, "asphalt");
    EXPECT_FLOAT_EQ(assets.material("Road")->worldTile, 0.25f);
    EXPECT_TRUE(assets.material("Road")->flatTops);
    EXPECT_FLOAT_EQ(assets.material("Road")->clearCoat, 0.5f);
    // One bad property rejects the whole material, not just that property.
    EXPECT_EQ(assets.material("Bad"), nullptr);
    // No mesh was added here, so the catalogue knows this one from the start.
    EXPECT_TRUE(assets.has("mesh", "capsule"));
    EXPECT_FALSE(assets.has("material", "Odd"));
    EXPECT_EQ(assets.material("NoSuchPattern"), nullptr);
    EXPECT_EQ(assets.material("ZeroTile"), nullptr);
    // Object keys arrive in name order.
    ASSERT_EQ(errors.size(), 4u);
    EXPECT_EQ(errors[0], "materials.json: /Bad/roughness: expected a number in 0..1");
    // `rfind` with position 0 gives 0 only when the text starts with the prefix. The list of
    // patterns after it is left open, so adding a pattern does not break the test.
    EXPECT_EQ(
        errors[1].rfind("materials.json: /NoSuchPattern/pattern: expected one of the built-in patterns (asphalt, ", 0),
        0u)
        << errors[1];
    EXPECT_EQ(errors[2], "materials.json: /Odd/shine: unknown material property");
    EXPECT_EQ(errors[3], "materials.json: /ZeroTile/worldTile: expected a number of repeats per metre above 0");
    errors.clear();
    // A file that cannot be opened is reported as one line, like bad content, and does not throw.
    assets.loadMaterials("/nonexistent/materials.json", errors);
    EXPECT_EQ(errors, (std::vector<std::string>{"/nonexistent/materials.json: cannot open the materials file"}));
}

}  // namespace
}  // namespace engine
