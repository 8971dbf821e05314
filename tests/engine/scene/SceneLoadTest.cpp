// Loading good scene data: fields and references set, templates copied, the build list,
// nothing created when anything is wrong, and `check` over a content folder.
#include <cmath>
#include <filesystem>
#include <fstream>
#include <thread>

#include <gtest/gtest.h>

#include "engine/core/Handle.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/scene/ContentCheck.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/SceneLoader.h"
#include "tests/engine/scene/SceneTestTypes.h"

namespace {

using engine::Object;
using engine::Quat;
using engine::Vec3;
using scene_test::SceneBody;
using scene_test::SceneProbe;

void expectNear(Vec3 a, Vec3 b) {
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
    EXPECT_NEAR(a.z, b.z, 1e-4f);
}

class SceneLoad : public ::testing::Test {
protected:
    void SetUp() override { scene_test::registerSceneTestTypes(); }
    std::string data(const std::string& rel) { return scene_test::dataDir() + "/" + rel; }
    Object& at(const char* path) {
        Object* o = runtime.scene()->findPath(path);
        EXPECT_NE(o, nullptr) << path;
        static Object none;
        return o ? *o : none;
    }
    SceneProbe& probeAt(const char* path) { return *at(path).getComponent<SceneProbe>(); }

    engine::SceneLoader loader{engine::ContentDir{scene_test::dataDir()}};
    engine::Runtime runtime;
};

TEST_F(SceneLoad, GoodFileSetsEveryFieldAndResolvesReferences) {
    auto result = loader.loadFileNow(runtime, data("scenes/good.json"));
    ASSERT_TRUE(result.ok()) << ::testing::PrintToString(result.problems);
    engine::Scene& scene = *runtime.scene();
    EXPECT_EQ(scene.name(), "Good");
    EXPECT_EQ(scene.buildIndex(), -1);

    Object& probeObject = at("/Probe");
    EXPECT_EQ(probeObject.tag(), "Player");
    expectNear(probeObject.transform().localPosition(), {1, 2, 3});
    expectNear(probeObject.transform().forward(), {1, 0, 0});  // 90 degrees about +Y turns +Z to +X
    expectNear(probeObject.transform().localScale(), {2, 2, 2});
    EXPECT_FALSE(at("/Probe/Eye").activeSelf());

    SceneProbe& p = probeAt("/Probe");
    EXPECT_EQ(p.count, 7);
    EXPECT_FLOAT_EQ(p.speed, 2.5f);
    EXPECT_TRUE(p.flag);
    EXPECT_EQ(p.label, "hello");
    expectNear(p.offset, {1, 0, -1});
    EXPECT_EQ(p.look.name, "shiny");
    EXPECT_EQ(p.spawn.name, "Car");
    // A reference forward in the file, to an object and to its component.
    EXPECT_EQ(p.target.get(), &at("/World/Goal"));
    EXPECT_EQ(p.body.get(), at("/World/Goal").getComponent<SceneBody>());
    EXPECT_FALSE(p.body->enabled());
    EXPECT_FLOAT_EQ(p.body->radius, 1.5f);
    ASSERT_EQ(p.list.size(), 3u);
    EXPECT_EQ(p.list[0].get(), &at("/Probe/Eye"));  // absolute, to an inactive object
    EXPECT_EQ(p.list[1].get(), &at("/Probe/Eye"));  // relative to the top-level object
    EXPECT_FALSE(p.list[2]);

    // Two copies of one template: "./" paths stay inside each copy.
    SceneProbe& a = probeAt("/CarA");
    SceneProbe& b = probeAt("/CarB");
    EXPECT_EQ(a.target.get(), &at("/CarA/Body/Wheel"));
    EXPECT_EQ(a.body.get(), at("/CarA/Body").getComponent<SceneBody>());
    EXPECT_EQ(a.label, "car");
    EXPECT_EQ(at("/CarA").tag(), "Car");
    expectNear(at("/CarA/Body/Wheel").transform().position(), {10.8f, 0.5f, 1.2f});
    expectNear(at("/CarB/Body/Wheel").transform().position(), {-10.8f, 0.5f, -1.2f});
    // Overrides: applied after the template's own values, paths from the copy's root.
    EXPECT_EQ(b.target.get(), &at("/CarB/Body"));
    EXPECT_EQ(b.body.get(), at("/CarB/Body").getComponent<SceneBody>());
    EXPECT_EQ(b.label, "B");
    EXPECT_EQ(at("/CarB/Body").tag(), "Painted");
    EXPECT_FLOAT_EQ(at("/CarB/Body").getComponent<SceneBody>()->radius, 9);
    EXPECT_FLOAT_EQ(at("/CarA/Body").getComponent<SceneBody>()->radius, 0.5f);
    // A template made of another with overrides.
    EXPECT_FALSE(at("/Variant/Body/Wheel").activeSelf());
    EXPECT_EQ(probeAt("/Variant").target.get(), &at("/Variant/Body/Wheel"));
    // A template's absolute path resolves in the scene that uses it.
    EXPECT_EQ(probeAt("/Seeker").target.get(), &at("/World/Goal"));
}

TEST_F(SceneLoad, HooksFireOnlyOnceTheSceneRunsWithFieldsAlreadySet) {
    ASSERT_TRUE(loader.loadFileNow(runtime, data("scenes/good.json")).ok());
    SceneProbe& p = probeAt("/Probe");
    EXPECT_EQ(p.awakes, 1);
    EXPECT_TRUE(p.targetSetAtAwake);
}

TEST_F(SceneLoad, BuildListLoadsByIndexAndRefusesUnknownIndices) {
    ASSERT_TRUE(loader.loadNow(runtime, 1).ok());
    EXPECT_EQ(runtime.scene()->buildIndex(), 1);
    EXPECT_EQ(probeAt("/Marker").label, "small");

    engine::Scene* before = runtime.scene();
    auto result = loader.loadNow(runtime, 9);
    EXPECT_EQ(result.problems,
              std::vector<std::string>{scene_test::dataDir() + "/build.json: /scenes: no scene has build index 9"});
    EXPECT_EQ(runtime.scene(), before);
}

TEST_F(SceneLoad, ABadSceneNeverHalfLoads) {
    ASSERT_TRUE(loader.loadNow(runtime, 1).ok());
    engine::Scene* before = runtime.scene();
    size_t handles = engine::HandleTable::instance().liveCount();

    // Nine good objects, then one bad reference at the very end.
    std::string file = (std::filesystem::temp_directory_path() / "drivetown_half.json").string();
    {
        std::ofstream out(file);
        out << R"({"objects": [)";
        for (int i = 0; i < 9; ++i) out << R"({"name": "Good)" << i << R"(", "components": [{"type": "SceneProbe"}]},)";
        out << R"({"name": "Bad", "components": [{"type": "SceneProbe", "target": "/Missing"}]}]})";
    }
    auto result = loader.loadFileNow(runtime, file);
    EXPECT_EQ(result.problems,
              std::vector<std::string>{file + ": /objects/9/components/0/target: no object at \"/Missing\""});
    EXPECT_EQ(runtime.scene(), before);
    EXPECT_EQ(engine::HandleTable::instance().liveCount(), handles);
    EXPECT_NE(runtime.scene()->findPath("/Marker"), nullptr);

    // The end-of-frame form keeps the scene too.
    EXPECT_FALSE(loader.load(runtime, 7).ok());
    runtime.frame(1.0f / 60);
    EXPECT_EQ(runtime.scene(), before);
    std::filesystem::remove(file);
}

TEST_F(SceneLoad, LoadFromABehaviourSwitchesAtTheEndOfTheFrame) {
    ASSERT_TRUE(loader.loadNow(runtime, 1).ok());
    engine::Scene* first = runtime.scene();
    runtime.frame(1.0f / 60);  // start() runs
    ASSERT_TRUE(loader.load(runtime, 0).ok());
    EXPECT_EQ(runtime.scene(), first);  // not yet: the frame is still to end
    runtime.frame(1.0f / 60);
    EXPECT_EQ(runtime.scene()->name(), "Good");
}

TEST_F(SceneLoad, InstantiateTopLevelAndUnderAParent) {
    ASSERT_TRUE(loader.loadFileNow(runtime, data("scenes/good.json")).ok());
    engine::Scene& scene = *runtime.scene();
    engine::ContentProblems problems;
    auto car = loader.templates().get("Car", problems);
    ASSERT_NE(car, nullptr);

    // Top level, at a world position and rotation.
    Object& top = engine::instantiate(scene, *car, {5, 0, 5}, Quat::fromEuler({0, 90, 0}));
    EXPECT_EQ(top.parent(), nullptr);
    EXPECT_EQ(scene.roots().back().get(), &top);
    expectNear(top.transform().position(), {5, 0, 5});
    expectNear(top.findChild("Body")->findChild("Wheel")->transform().position(), {6.2f, 0.5f, 4.2f});
    SceneProbe& tp = *top.getComponent<SceneProbe>();
    EXPECT_EQ(tp.target.get(), top.findChild("Body")->findChild("Wheel"));  // inside this copy
    EXPECT_EQ(tp.awakes, 1);
    EXPECT_TRUE(tp.targetSetAtAwake);
    EXPECT_EQ(tp.awakeThread, std::this_thread::get_id());

    // Under a rotated, moved parent: the world position given is where it ends up.
    Object& parent = at("/CarB");  // at -10,0,0 turned 180 degrees
    Object& child = engine::instantiate(scene, *car, {0, 1, 0}, Quat::identity(), &parent);
    EXPECT_EQ(child.parent(), &parent);
    EXPECT_EQ(parent.children().back().get(), &child);
    expectNear(child.transform().position(), {0, 1, 0});
    expectNear(child.transform().forward(), {0, 0, 1});
    EXPECT_EQ(child.getComponent<SceneProbe>()->target.get(), child.findChild("Body")->findChild("Wheel"));

    // Kept: the template's own transform, taken as local to the parent.
    Object& kept = engine::instantiate(scene, *car, &parent);
    expectNear(kept.transform().localPosition(), {0, 0, 0});
    expectNear(kept.transform().position(), {-10, 0, 0});

    // By name through the loader; an unknown name makes nothing.
    EXPECT_NE(loader.instantiate(scene, "Variant", {}, Quat::identity()), nullptr);
    EXPECT_EQ(loader.instantiate(scene, "NoSuchTemplate", {}, Quat::identity()), nullptr);
    EXPECT_EQ(loader.instantiate(scene, "Broken", {}, Quat::identity()), nullptr);
}

TEST_F(SceneLoad, CheckContentReportsOnlyTheBrokenFiles) {
    const std::string dir = scene_test::dataDir();
    EXPECT_EQ(engine::checkContent({}, engine::ContentDir{dir}),
              (std::vector<std::string>{
                  dir + "/templates/Broken.json: /components/0/speeed: SceneProbe has no field \"speeed\"",
                  dir + "/templates/CycleB.json: /children/0/template: template cycle: CycleA -> CycleB -> CycleA",
              }));
    // Files given: each by its kind; the scene's templates come from its own content folder.
    EXPECT_TRUE(
        engine::checkContent({data("scenes/good.json"), data("build.json"), data("templates/Car.json")}).empty());
    EXPECT_EQ(engine::checkContent({data("templates/CycleB.json"), data("scenes/none.json")}),
              (std::vector<std::string>{
                  dir + "/templates/CycleA.json: /children/0/template: template cycle: CycleB -> CycleA -> CycleB",
                  data("scenes/none.json") + ": /: file not found",
              }));
}

}  // namespace
