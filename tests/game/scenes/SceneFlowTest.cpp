// Scene flow: the mode launcher's delay, the loading screen's figures and the car spawner.
#include <gtest/gtest.h>

#include "engine/core/Runtime.h"
#include "engine/scene/ContentDir.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/scenes/AsyncScene.h"
#include "game/scenes/LoadAdditive.h"
#include "game/scenes/LoadCharacters.h"
#include "game/scenes/LoadLevelScript.h"
#include "game/scenes/LoadingScreen.h"
#include "game/state/SharedState.h"
#include "tests/support/SceneFixture.h"
#include "tests/support/TextProbe.h"

using namespace engine;
using namespace game;
using testing_support::SceneFixture;
using testing_support::TextChange;
using testing_support::TextProbe;

namespace scene_flow_test {

struct FlowFixture : ::testing::Test {
    // shared::index is a static that outlives a test, so it goes back to 0 here; the spawner tests
    // change it and do not restore it. The preferences and the scene source have to be in place
    // before a component runs its first frame.
    FlowFixture() {
        f.usePrefs();
        f.runtime.services().emplace<SceneSource>(ContentDir{SCENE_FLOW_DATA});
        shared::index = 0;
    }
    int sceneIndex() { return f.runtime.scene()->buildIndex(); }
    SceneFixture f;
};

struct PercentCase {
    float progress;
    float fill;
    const char* text;
};
// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// PercentCase.
void PrintTo(const PercentCase& c, std::ostream* os) { *os << "progress " << c.progress; }
class LoadingText : public ::testing::TestWithParam<PercentCase> {};
INSTANTIATE_TEST_SUITE_P(LoadingScreen, LoadingText,
                         ::testing::Values(PercentCase{0.0f, 0.0f, "ЗАГРУЗКА   0%"},          // load just started
                                           PercentCase{0.45f, 0.5f, "ЗАГРУЗКА   50%"},        // half way
                                           PercentCase{0.9f, 1.0f, "ЗАГРУЗКА   100%"},        // built
                                           PercentCase{0.4455f, 0.495f, "ЗАГРУЗКА   50%"}));  // 49.5 rounds up
TEST_P(LoadingText, FillIsProgressOverNineTenthsAndTextIsAWholePercentage) {
    // The fill is progress / 0.9, so 0.4455 gives 0.495, and 49.5 percent is shown as 50.
    LoadingFigures shown = loadingFigures(kLoadingLabel3, GetParam().progress);
    EXPECT_NEAR(shown.fill, GetParam().fill, 1e-5);
    EXPECT_EQ(shown.text, GetParam().text);
}

}  // namespace scene_flow_test
using namespace scene_flow_test;

TEST_F(FlowFixture, MenuSwitchesAfterHalfASecond) {
    auto& launcher = f.create("launcher").addComponent<LoadLevelScript>();
    f.frames(1);
    launcher.Menu();
    // 0.45 s and then 0.55 s in all: the two checks stand on either side of the half second, with
    // room for the frame step.
    f.run(0.45);
    EXPECT_EQ(sceneIndex(), 0);
    f.run(0.1);
    EXPECT_EQ(sceneIndex(), 1);
}

TEST_F(FlowFixture, AsyncSceneFillsTheBarFromTheStepThatStartsTheLoadThenSwitches) {
    auto& a = f.create("loader").addComponent<AsyncScene>();
    a.sceneid = 3;
    a.loadbar = &f.create("bar").addComponent<Image>();
    a.bartxt = &f.create("text").addComponent<Text>();
    // The text and the fill of 0.25 are markers: neither is what a load at its start would show,
    // so an update that comes too early is noticed.
    a.bartxt->text = "as scene data left it";
    a.loadbar->setFillAmount(0.25f);
    // The test shares ownership of the record, so it can still read the record after the switch
    // has replaced the scene that held the probe and the text.
    auto change = std::make_shared<TextChange>();
    f.create("probe").addComponent<TextProbe>().watch(*a.bartxt.get(), change);
    f.run(0.95);
    EXPECT_EQ(a.bartxt->text, "as scene data left it") << "the first second is a plain wait";
    EXPECT_FLOAT_EQ(a.loadbar->fillAmount(), 0.25f);
    // The frame limit turns a load that never ends into a failed check instead of a hang.
    for (int i = 0; i < 600 && sceneIndex() != 3; ++i) f.frames(1);
    ASSERT_TRUE(change->seen) << "the bar's text was never updated";
    EXPECT_NEAR(change->time, 1.0, 2 * f.dt) << "updated in the step that started the load";
    // With a start position of 0, rfind can match at the very beginning alone, so this asks
    // whether the text starts with the label.
    EXPECT_EQ(change->text.rfind("ЗАГРУЗКА   ", 0), 0u) << change->text;
    EXPECT_EQ(change->text.back(), '%');
    EXPECT_EQ(sceneIndex(), 3);
}

TEST_F(FlowFixture, LoadAdditiveLabelHasFourSpaces) {
    auto& l = f.create("loader").addComponent<LoadAdditive>();
    l.BarTxt = &f.create("text").addComponent<Text>();
    auto change = std::make_shared<TextChange>();
    f.create("probe").addComponent<TextProbe>().watch(*l.BarTxt.get(), change);
    f.frames(1);
    l.load2();
    for (int i = 0; i < 600 && !change->seen; ++i) f.frames(1);
    // The label here has one space more than the one AsyncScene shows; a digit in the fourth place
    // would fail this.
    EXPECT_EQ(change->text.rfind("ЗАГРУЗКА    ", 0), 0u) << change->text;
}

namespace {

// Sets up a spawner that acts in the next frames, so a test has to store its choice of car and set
// shared::index before it runs one. The template order matters: index 0 is CarA and 1 is CarB. The
// spawn point is turned by 90 degrees so that a copied turn would show.
LoadCharacters& addSpawner(SceneFixture& f) {
    Object& spawn = f.create("Spawn");
    spawn.transform().setPosition({10, 1, -5});
    spawn.transform().setEulerAngles({0, 90, 0});
    auto& s = f.create("spawner").addComponent<LoadCharacters>();
    s.characterTemplates = {TemplateRef{"CarA"}, TemplateRef{"CarB"}};
    s.spawnPoint = &spawn;
    return s;
}

// The sounds' on/off states in child order, so that position 2 is the third sound. With no tagged
// object the list is empty, which fails the comparison with four states. Each child of that object
// must carry an EngineSound, since the pointer is used directly.
std::vector<bool> engineStates(SceneFixture& f) {
    std::vector<bool> on;
    Object* engines = f.scene().findByTag("Engines");
    if (engines)
        for (auto& e : engines->children()) on.push_back(e->getComponent<kits::enginesound::EngineSound>()->enabled());
    return on;
}

}  // namespace

TEST_F(FlowFixture, EmptyStoreSpawnsTheFirstCarAxisAlignedAtTheSpawnPoint) {
    addSpawner(f);
    f.frames(1);
    Object* car = f.scene().findByName("CarA");
    ASSERT_NE(car, nullptr);
    EXPECT_EQ(car->parent(), nullptr);
    Vec3 p = car->transform().position();
    EXPECT_NEAR(p.x, 10, 1e-4);
    EXPECT_NEAR(p.z, -5, 1e-4);
    EXPECT_NEAR(car->transform().eulerAngles().y, 0, 1e-3) << "the spawn point's turn is not copied";
}

TEST_F(FlowFixture, StoredIndexChoosesTheTemplateAndAnUnknownOneFallsBackToTheFirst) {
    f.prefs().setInt("selectedCharacter", 1);
    addSpawner(f);
    f.frames(1);
    EXPECT_NE(f.scene().findByName("CarB"), nullptr);

    // The first scene already has its car, so the unknown index needs a scene of its own, with its
    // own preferences and scene source.
    SceneFixture other;
    other.usePrefs().setInt("selectedCharacter", 7);  // written by a build with more cars
    other.runtime.services().emplace<SceneSource>(ContentDir{SCENE_FLOW_DATA});
    addSpawner(other);
    other.frames(1);
    EXPECT_NE(other.scene().findByName("CarA"), nullptr);
}

TEST_F(FlowFixture, EngineModelTwoEnablesOnlyTheThirdSoundAfterTwoSeconds) {
    // The index counts from 0, so 2 picks the third sound.
    shared::index = 2;
    addSpawner(f);
    f.run(1.9);
    EXPECT_EQ(engineStates(f), (std::vector<bool>{true, true, true, true})) << "the template's state until then";
    f.run(0.2);
    EXPECT_EQ(engineStates(f), (std::vector<bool>{false, false, true, false}));
}

TEST_F(FlowFixture, NoEngineModelOrOneBeyondTheSoundsLeavesTheTemplateState) {
    // With four sounds the valid indices are 0 to 3; these are the nearest values outside at each
    // end.
    for (int index : {-1, 4}) {
        SceneFixture g;
        g.usePrefs();
        g.runtime.services().emplace<SceneSource>(ContentDir{SCENE_FLOW_DATA});
        shared::index = index;
        addSpawner(g);
        g.run(2.5);
        EXPECT_EQ(engineStates(g), (std::vector<bool>{true, true, true, true})) << "index " << index;
    }
}

TEST_F(FlowFixture, LeavingWithinTwoSecondsSwitchesNothing) {
    // Index 1 is a valid choice, so the sounds would change if the wait outlived its spawner.
    shared::index = 1;
    auto& s = addSpawner(f);
    f.run(1.0);
    Ref<LoadCharacters> spawner(&s);
    // Destroyed halfway through the two seconds; the run that follows goes to 3 s, well past the
    // moment of the switch. The car itself stays, as the four states below show.
    f.scene().destroy(s.object());
    f.run(2.0);
    EXPECT_FALSE(spawner);
    EXPECT_EQ(engineStates(f), (std::vector<bool>{true, true, true, true}));
}
