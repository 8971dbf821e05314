// The opponents' difficulty and start: each level's three values on all seven cars and its
// number in `Difficult`, the last button winning, a missing car stopping the operation
// part-way, the start 5 s of game time after `activecar` (every press its own run), and the
// fixed values of `InstantiateRacing`.
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Registry.h"
#include "game/racing/AIDIFFICULT.h"
#include "game/racing/InstantiateRacing.h"
#include "kits/enginesound/EngineSound.h"
#include "tests/game/racing/RacingScene.h"

using namespace engine;
using namespace game;
using kits::vehicle::CarController;
using racing_test::RacingScene;

namespace {

struct DifficultyRig : RacingScene {
    DifficultyRig() {
        AIDIFFICULT::Difficult = 0;
        cars = opponents();
        ai = &create("Race").addComponent<AIDIFFICULT>();
        Ref<Object>* fields[] = {&ai->Ai1, &ai->Ai2, &ai->Ai3, &ai->Ai4, &ai->Ai5, &ai->Ai6, &ai->Ai7};
        for (int i = 0; i < 7; ++i) *fields[i] = &cars[i]->object();
    }
    ~DifficultyRig() { AIDIFFICULT::Difficult = 0; }

    // Presses a button wired to `op`, through the registry as a widget does.
    void press(const char* op) {
        std::string error;
        ASSERT_TRUE(callOperation(ai->object(), "AIDIFFICULT", op, nullptr, &error)) << error;
    }
    int switchedOn() const {
        int n = 0;
        for (auto* c : cars) n += c->canControl;
        return n;
    }

    std::array<CarController*, 7> cars{};
    AIDIFFICULT* ai;
};

struct LevelCase {
    const char* operation;
    float maxSpeed, brakeTorque, engineTorque;
    int difficult;
};
void PrintTo(const LevelCase& c, std::ostream* os) { *os << c.operation; }

class Level : public ::testing::TestWithParam<LevelCase> {};

TEST_P(Level, GivesAllSevenOpponentsItsValuesAndRecordsItsNumber) {
    const LevelCase& l = GetParam();
    DifficultyRig f;
    f.frames(1);
    f.press(l.operation);
    for (auto* c : f.cars) {
        SCOPED_TRACE(c->object().name());
        EXPECT_EQ(c->maxSpeed(), l.maxSpeed);
        EXPECT_EQ(c->brakeTorque(), l.brakeTorque);
        EXPECT_EQ(c->engineTorque(), l.engineTorque);
        EXPECT_FALSE(c->canControl) << "a level does not start the car";
    }
    EXPECT_EQ(AIDIFFICULT::Difficult, l.difficult);
}

INSTANTIATE_TEST_SUITE_P(AIDIFFICULT, Level,
                         ::testing::Values(LevelCase{"Low", 135, 4500, 85, 1},       // the easiest row
                                           LevelCase{"normal", 240, 6000, 180, 2},   //
                                           LevelCase{"high", 260, 8000, 230, 3},     //
                                           LevelCase{"hard", 320, 12000, 300, 4}));  // the top row

TEST(AIDIFFICULT, TheLastLevelPressedWins) {
    DifficultyRig f;
    f.frames(1);
    f.press("hard");
    f.press("Low");
    for (auto* c : f.cars) {
        EXPECT_EQ(c->maxSpeed(), 135);
        EXPECT_EQ(c->brakeTorque(), 4500);
        EXPECT_EQ(c->engineTorque(), 85);
    }
    EXPECT_EQ(AIDIFFICULT::Difficult, 1);
}

// Ai4 unset, or set to an object with no car controller: the first three get the top
// speed, nothing else changes and the level is not recorded.
TEST(AIDIFFICULT, StopsAtTheFirstMissingCarKeepingWhatItWrote) {
    for (bool objectWithoutCar : {false, true}) {
        SCOPED_TRACE(objectWithoutCar ? "an object without a car" : "no object");
        DifficultyRig f;
        f.ai->Ai4 = objectWithoutCar ? &f.create("NotACar") : nullptr;
        f.frames(1);
        AIDIFFICULT::Difficult = 2;
        f.press("Low");
        for (int i = 0; i < 7; ++i) {
            SCOPED_TRACE(i + 1);
            const CarController& c = *f.cars[i];
            EXPECT_EQ(c.maxSpeed(), i < 3 ? 135.0f : 200.0f);
            EXPECT_EQ(c.brakeTorque(), 6000.0f) << "the brake pass never started";
            EXPECT_EQ(c.engineTorque(), 300.0f) << "the kit's default";
        }
        EXPECT_EQ(AIDIFFICULT::Difficult, 2);
    }
}

TEST(AIDIFFICULT, OpponentsStartFiveSecondsOfGameTimeAfterActivecarAndEachPressIsARun) {
    DifficultyRig f;
    f.frames(1);
    f.press("activecar");
    f.run(4.9);
    EXPECT_EQ(f.switchedOn(), 0);
    f.run(0.2);
    EXPECT_EQ(f.switchedOn(), 7);

    // A second press at 6 s, and the cars switched off behind its back at 8 s: it still
    // switches them on at 11 s.
    f.run(0.9);
    f.press("activecar");
    f.run(2.0);
    for (auto* c : f.cars) c->canControl = false;
    f.run(2.9);
    EXPECT_EQ(f.switchedOn(), 0);
    f.run(0.2);
    EXPECT_EQ(f.switchedOn(), 7);
}

TEST(AIDIFFICULT, TwoPressesInARowAreTwoRuns) {
    DifficultyRig f;
    f.frames(1);
    f.press("activecar");
    f.run(2.0);
    f.press("activecar");
    f.run(3.1);
    ASSERT_EQ(f.switchedOn(), 7) << "the first run";
    for (auto* c : f.cars) c->canControl = false;
    f.run(1.7);
    EXPECT_EQ(f.switchedOn(), 0);
    f.run(0.3);
    EXPECT_EQ(f.switchedOn(), 7) << "the second run";
}

TEST(AIDIFFICULT, TheOpponentsStandStillWhileTheGameIsPaused) {
    DifficultyRig f;
    f.frames(1);
    f.press("activecar");
    f.runtime.setTimeScale(0);
    f.run(10.0);
    EXPECT_EQ(f.switchedOn(), 0);
    f.runtime.setTimeScale(1);
    f.run(5.1);
    EXPECT_EQ(f.switchedOn(), 7);
}

TEST(AIDIFFICULT, TheStartStopsAtTheFirstMissingCar) {
    DifficultyRig f;
    f.ai->Ai3 = nullptr;
    f.frames(1);
    f.press("activecar");
    f.run(5.1);
    for (int i = 0; i < 7; ++i) EXPECT_EQ(f.cars[i]->canControl, i < 2) << "Ai" << i + 1;
}

TEST(AIDIFFICULT, ActivecarLiftsThePlayersCarToTheTopAndSwitchesOnTheFirstEngineSound) {
    DifficultyRig f;
    Object& grid = f.create("Grid");
    grid.transform().setPosition({10, 0, 5});
    CarController& player = f.playerCar(&grid);
    player.object().transform().setLocalPosition({1, 0, 2});
    Object& sounds = f.create("Sounds");
    auto& first = sounds.addComponent<kits::enginesound::EngineSound>();
    auto& second = sounds.addComponent<kits::enginesound::EngineSound>();
    first.setEnabled(false);
    second.setEnabled(false);
    f.frames(1);

    f.press("activecar");
    EXPECT_EQ(player.object().parent(), nullptr);
    EXPECT_EQ(player.object().transform().position(), (Vec3{11, 0, 7})) << "where it stood in the world";
    EXPECT_TRUE(first.enabled());
    EXPECT_FALSE(second.enabled());
}

TEST(AIDIFFICULT, AfterTheSpawnerChoseAModelItsVoiceStaysTheOnlyOne) {
    DifficultyRig f;
    f.playerCar(nullptr);
    Object& sounds = f.create("Engines");
    kits::enginesound::EngineSound* models[3];
    for (auto*& m : models) {
        m = &sounds.addComponent<kits::enginesound::EngineSound>();
        m->setEnabled(false);
    }
    models[2]->setEnabled(true);  // engine model 2, switched on 2 s into the level
    f.frames(1);
    f.press("activecar");
    EXPECT_FALSE(models[0]->enabled()) << "a second engine voice";
    EXPECT_FALSE(models[1]->enabled());
    EXPECT_TRUE(models[2]->enabled());
}

TEST(AIDIFFICULT, WithoutAPlayersCarTheOpponentsStillStartButNoSoundIsSwitchedOn) {
    DifficultyRig f;
    auto& sound = f.create("Sounds").addComponent<kits::enginesound::EngineSound>();
    sound.setEnabled(false);
    f.frames(1);
    f.press("activecar");
    EXPECT_FALSE(sound.enabled());
    f.run(5.1);
    EXPECT_EQ(f.switchedOn(), 7);
}

// The level outlives the scene it was chosen in (a new process starting at 0 is shown by
// the racing play-through, which runs the game twice).
TEST(AIDIFFICULT, TheLevelSurvivesASceneChange) {
    DifficultyRig f;
    f.frames(1);
    f.press("high");
    f.runtime.setScene(std::make_unique<Scene>("next", 4));
    f.frames(2);
    EXPECT_EQ(AIDIFFICULT::Difficult, 3);
    const StaticInfo* s = Registry::instance().findStatic("AIDIFFICULT", "Difficult");
    ASSERT_NE(s, nullptr) << "the console reads it by this name";
    EXPECT_EQ(s->get(), 3);
}

TEST(InstantiateRacing, GivesItsOpponentFixedValuesOnItsFirstFrameUntilALevelOverwritesThem) {
    DifficultyRig f;
    auto& fixed = f.create("Fixed").addComponent<InstantiateRacing>();
    fixed.AiRacing = &f.cars[4]->object();
    f.frames(1);
    EXPECT_EQ(f.cars[4]->maxSpeed(), 250);
    EXPECT_EQ(f.cars[4]->engineTorque(), 350);
    EXPECT_EQ(f.cars[4]->brakeTorque(), 5000);
    EXPECT_EQ(f.cars[3]->maxSpeed(), 200) << "the others keep their own";
    f.press("normal");
    EXPECT_EQ(f.cars[4]->maxSpeed(), 240);
    EXPECT_EQ(f.cars[4]->engineTorque(), 180);
    EXPECT_EQ(f.cars[4]->brakeTorque(), 6000);
}

}  // namespace
