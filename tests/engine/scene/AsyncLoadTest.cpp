// Asynchronous loads: real progress from a loader thread up to 0.9, the switch at the end of
// a frame on the main thread, hooks never on the loader thread, failures that change
// nothing, and a later load replacing an earlier one.
#include <chrono>
#include <future>
#include <thread>

#include <gtest/gtest.h>

#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/scene/SceneBuildSteps.h"
#include "engine/scene/SceneDocument.h"
#include "engine/scene/SceneLoader.h"
#include "tests/engine/scene/SceneTestTypes.h"

namespace {

using scene_test::SceneProbe;
constexpr float kFrame = 1.0f / 60;

class AsyncLoad : public ::testing::Test {
protected:
    void SetUp() override {
        scene_test::registerSceneTestTypes();
        ASSERT_TRUE(loader.loadNow(runtime, 1).ok());
        first = runtime.scene();
        runtime.frame(kFrame);
    }
    void TearDown() override {
        if (stepId) engine::SceneBuildSteps::remove(stepId);
    }
    // Frames until the handle is done, at most `limit`.
    int framesUntilDone(engine::AsyncSceneLoad& load, int limit = 2000) {
        int n = 0;
        while (!load.isDone() && n < limit) {
            runtime.frame(kFrame);
            ++n;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return n;
    }

    engine::SceneLoader loader{engine::ContentDir{scene_test::dataDir()}};
    engine::Runtime runtime;
    engine::Scene* first = nullptr;
    int stepId = 0;
};

TEST_F(AsyncLoad, ProgressRisesToPointNineThenTheSwitchHappensAtTheEndOfAFrame) {
    // A build step that holds the loader thread, so each stage can be looked at in turn.
    std::promise<void> reached, release;
    std::shared_future<void> go = release.get_future().share();
    std::thread::id stepThread;
    stepId = engine::SceneBuildSteps::add([&, go](engine::Scene& s) {
        if (s.name() != "Good") return;
        stepThread = std::this_thread::get_id();
        EXPECT_FALSE(s.running());
        reached.set_value();
        go.wait();
    });

    auto load = loader.loadAsync(runtime, 0);
    std::vector<float> seen{load->progress()};
    auto atStep = reached.get_future();
    while (atStep.wait_for(std::chrono::microseconds(50)) != std::future_status::ready)
        seen.push_back(load->progress());
    seen.push_back(load->progress());
    EXPECT_NE(stepThread, std::this_thread::get_id());
    EXPECT_FLOAT_EQ(seen.back(), engine::SceneDocument::kBuilt);  // built, steps running
    for (size_t i = 1; i < seen.size(); ++i) EXPECT_GE(seen[i], seen[i - 1]);

    // Frames go on in the old scene while the loader thread works.
    for (int i = 0; i < 3; ++i) runtime.frame(kFrame);
    EXPECT_EQ(runtime.scene(), first);
    EXPECT_FALSE(load->isDone());

    release.set_value();
    for (int i = 0; i < 5000 && load->progress() < 0.9f; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_FLOAT_EQ(load->progress(), 0.9f);
    EXPECT_FALSE(load->isDone());
    EXPECT_EQ(runtime.scene(), first);  // no frame has ended since

    // The next frame still runs the old scene's behaviours, and switches as it ends.
    SceneProbe::currentAtLastUpdate = nullptr;
    runtime.frame(kFrame);
    EXPECT_EQ(SceneProbe::currentAtLastUpdate, first);
    ASSERT_TRUE(load->isDone());
    EXPECT_TRUE(load->switched());
    EXPECT_FLOAT_EQ(load->progress(), 1.0f);
    EXPECT_EQ(runtime.scene()->name(), "Good");
    EXPECT_EQ(runtime.scene()->buildIndex(), 0);

    // Built on the loader thread; awake only now, on the main thread.
    SceneProbe& p = *runtime.scene()->findPath("/Probe")->getComponent<SceneProbe>();
    EXPECT_EQ(p.awakes, 1);
    EXPECT_EQ(p.awakeThread, std::this_thread::get_id());
    EXPECT_TRUE(p.targetSetAtAwake);
}

TEST_F(AsyncLoad, AFailedLoadReportsDoneWithItsProblemsAndKeepsTheScene) {
    auto load = loader.loadFileAsync(runtime, scene_test::dataDir() + "/templates/Broken.json");
    framesUntilDone(*load);
    ASSERT_TRUE(load->isDone());
    EXPECT_TRUE(load->failed());
    EXPECT_FALSE(load->switched());
    const std::string file = scene_test::dataDir() + "/templates/Broken.json";
    EXPECT_EQ(load->problems(), (std::vector<std::string>{
                                    file + ": /components: unknown key \"components\" (a scene has name, objects)",
                                    file + ": /: a scene needs \"objects\": [...]",
                                }));
    EXPECT_EQ(runtime.scene(), first);
}

TEST_F(AsyncLoad, ALaterLoadReplacesAnEarlierOne) {
    auto earlier = loader.loadAsync(runtime, 0);
    auto later = loader.loadAsync(runtime, 1);
    EXPECT_TRUE(earlier->isDone());
    framesUntilDone(*later);
    EXPECT_TRUE(later->switched());
    EXPECT_FALSE(earlier->switched());
    EXPECT_EQ(runtime.scene()->buildIndex(), 1);
    EXPECT_NE(runtime.scene(), first);
    // Nothing more arrives from the replaced load.
    engine::Scene* now = runtime.scene();
    for (int i = 0; i < 20; ++i) runtime.frame(kFrame);
    EXPECT_EQ(runtime.scene(), now);
}

TEST_F(AsyncLoad, ARuntimeGoingAwayMidLoadWaitsForTheLoaderThread) {
    auto other = std::make_unique<engine::Runtime>();
    auto load = loader.loadAsync(*other, 0);
    other.reset();  // joins the loader thread and drops what it built
    EXPECT_TRUE(load->isDone());
    EXPECT_FALSE(load->switched());
}

}  // namespace
