// The car selector: stepping through the cars with their figures, the number format of the
// figures, the engine start, and the mode starts with the stored car.
#include <regex>

#include <gtest/gtest.h>

#include "engine/audio/AudioSource.h"
#include "game/garage/CharacterSelector.h"
#include "game/garage/NumberText.h"
#include "kits/enginesound/EngineSound.h"
#include "kits/vehicle/VehicleManager.h"
#include "tests/game/garage/GarageScene.h"
#include "tests/support/TextProbe.h"

using namespace engine;
using namespace game;
using garage_test::addCar;
using kits::vehicle::CarController;
using testing_support::SceneFixture;
using testing_support::TextChange;
using testing_support::TextProbe;

namespace {

struct NumberCase {
    float value;
    const char* text;
};

TEST(GarageNumbers, GeneralFormatUsesTheShortestDigits) {
    // The small and large values bracket the change of notation: 0.0001 stays plain while 0.00001
    // becomes 1E-05, with a signed exponent padded to two digits.
    const NumberCase cases[] = {
        {301, "301"},         // whole: no decimal part
        {301.5f, "301.5"},    // fraction: its digits
        {0.1f, "0.1"},        // shortest digits that read back, not 0.100000001
        {255.75f, "255.75"},  //
        {-2.5f, "-2.5"},      //
        {0, "0"},             //
        {0.0001f, "0.0001"},  // still plain
        {0.00001f, "1E-05"},  // too small: exponent
        {1e10f, "1E+10"},     // too large: exponent
        {123456.7f, "123456.7"},
    };
    for (const auto& c : cases) EXPECT_EQ(generalNumber(c.value), c.text) << c.value;
}

// Fixture with a selector, its gauges and texts, and a row of cars. Each test calls build first,
// because sel is null and cars is empty until then.
struct Selector : ::testing::Test {
    // Car i has a top speed of 100 + i and a torque of 200 + i; only `shown` is active.
    void build(int count, int shown) {
        f.usePrefs();
        Object& ui = f.create("Ui");
        // The selector is added first and wired up afterwards; the single frame at the end of
        // build runs only once all its references are set.
        sel = &ui.addComponent<CharacterSelector>();
        for (int i = 0; i < count; ++i) {
            std::string name = "Car" + std::to_string(i);
            cars.push_back(&addCar(f, name.c_str(), 100.0f + i, 200.0f + i, i == shown));
            // Entry i of characters is the object of cars[i], so selectedCharacter can index both
            // lists.
            sel->characters.emplace_back(&cars.back()->object());
        }
        sel->selectedCharacter = shown;
        sel->slideKMH = &f.create("kmhGauge", &ui).addComponent<Slider>();
        // Wide enough that figures such as 102 and 202 reach the gauges unclamped; the clamping
        // test lowers it.
        sel->slideKMH->maxValue = 1000;
        sel->slideTorque = &f.create("torqueGauge", &ui).addComponent<Slider>();
        sel->slideTorque->maxValue = 1000;
        sel->kmh = &f.create("kmh", &ui).addComponent<Text>();
        sel->Torque = &f.create("torque", &ui).addComponent<Text>();
        f.frames(1);
    }
    std::vector<bool> shownCars() const {
        std::vector<bool> out;
        for (auto* c : cars) out.push_back(c->object().activeSelf());
        return out;
    }
    // Relies on the numbering in build: car 2 must read "102-Km/h" and "202-Engine Torque". All
    // these values are whole, so integer text matches the general format.
    void expectFigures(int car) {
        EXPECT_EQ(sel->kmh->text, std::to_string(100 + car) + "-Km/h");
        EXPECT_EQ(sel->Torque->text, std::to_string(200 + car) + "-Engine Torque");
        EXPECT_FLOAT_EQ(sel->slideKMH->value(), 100.0f + car);
        EXPECT_FLOAT_EQ(sel->slideTorque->value(), 200.0f + car);
    }
    SceneFixture f;
    CharacterSelector* sel = nullptr;
    std::vector<CarController*> cars;
};

// Starts on the last of three cars, so the first step forward wraps from 2 to 0 and the first step
// back from 0 to 2. The final step, 2 to 1, is a plain one.
TEST_F(Selector, StepsWrapAroundBothWaysAndShowTheNewCarsFigures) {
    build(3, 2);
    sel->NextCharacter();
    EXPECT_EQ(sel->selectedCharacter, 0);
    EXPECT_EQ(shownCars(), (std::vector<bool>{true, false, false}));
    expectFigures(0);

    sel->PreviousCharacter();
    EXPECT_EQ(sel->selectedCharacter, 2);
    EXPECT_EQ(shownCars(), (std::vector<bool>{false, false, true}));
    expectFigures(2);

    sel->PreviousCharacter();
    EXPECT_EQ(sel->selectedCharacter, 1);
    expectFigures(1);
}

TEST_F(Selector, ASingleCarStaysShownAndItsFiguresAreRefreshed) {
    build(1, 0);
    for (bool forward : {true, false}) {
        // Emptied on each pass, since figures left by an earlier step would be the same and hide a
        // missing refresh.
        sel->kmh->text = sel->Torque->text = "";
        if (forward)
            sel->NextCharacter();
        else
            sel->PreviousCharacter();
        EXPECT_EQ(sel->selectedCharacter, 0);
        EXPECT_TRUE(cars[0]->object().activeSelf());
        expectFigures(0);
    }
}

TEST_F(Selector, FiguresAreWrittenInTheGeneralFormatAndGaugesClampToTheirRange) {
    build(1, 0);
    // Below the 400 set next: the gauge must stop at 300 while the text still gives the car's real
    // top speed.
    sel->slideKMH->maxValue = 300;
    cars[0]->setMaxSpeed(400);
    cars[0]->setEngineTorque(301);
    sel->buyengineupdate();
    EXPECT_EQ(sel->Torque->text, "301-Engine Torque");
    EXPECT_EQ(sel->kmh->text, "400-Km/h");
    EXPECT_FLOAT_EQ(sel->slideKMH->value(), 300);

    // Both fractions are exact in binary, so the expected digits do not depend on rounding.
    cars[0]->setEngineTorque(301.25f);
    cars[0]->setMaxSpeed(255.5f);
    sel->buyengineupdate();
    EXPECT_EQ(sel->Torque->text, "301.25-Engine Torque");
    EXPECT_EQ(sel->kmh->text, "255.5-Km/h");
}

TEST_F(Selector, WithoutACurrentCarTheFiguresStayAsTheyWere) {
    build(1, 0);
    // Hides the only car, so no current car is left to read; the marker text shows whether
    // anything was written.
    cars[0]->object().hide();
    sel->kmh->text = "kept";
    sel->buyengineupdate();
    EXPECT_EQ(sel->kmh->text, "kept");
}

TEST_F(Selector, StepSoundOverlapsAndOnStartsTheEngineAndFreesTheCar) {
    build(1, 0);
    sel->myFx = &sel->object().addComponent<AudioSource>();
    sel->Dalee.name = "step";
    int plays = 0;
    // Counts only play events of the "step" clip. The event kind is tested first, so the clip is
    // looked up only on play events.
    f.runtime.events().setSink([&](const nlohmann::json& e) {
        if (e["event"] == "play" && e["clip"] == "step") ++plays;
    });
    // Both calls come without a frame between them, and each must still give its own play event.
    sel->next();
    sel->next();
    EXPECT_EQ(plays, 2);

    // The car stands on a turntable; its engine sound is off in scene data.
    Object& stand = f.create("Stand");
    // Turned by 90 degrees, the stand carries the car's local offset of 2 along z onto the x axis,
    // placing the car near (7, 1, 0). Detaching it while keeping its local position would put it
    // at (0, 0, 2) and fail the comparison below.
    stand.transform().setLocalPosition({5, 1, 0});
    stand.transform().setLocalEulerAngles({0, 90, 0});
    Object& car = cars[0]->object();
    car.setParent(&stand, false);
    car.transform().setLocalPosition({0, 0, 2});
    Object& engines = f.create("Engines", &car);
    auto& sound = engines.addComponent<kits::enginesound::EngineSound>();
    // Switched off here so that only on() can account for it being enabled later.
    sound.setEnabled(false);
    Vec3 before = car.transform().position();

    sel->afjuststeer(0.25f);
    EXPECT_FLOAT_EQ(cars[0]->steerMultiplier(), 0.25f);
    sel->on();
    EXPECT_TRUE(sound.enabled());
    EXPECT_EQ(car.parent(), nullptr);
    Vec3 after = car.transform().position();
    // The car must stay where it stood when it loses its parent; only the ground-plane coordinates
    // are compared, not the height.
    EXPECT_NEAR(after.x, before.x, 1e-4);
    EXPECT_NEAR(after.z, before.z, 1e-4);
}

TEST_F(Selector, StartGame0StoresTheCarAndSwitchesToScene0AtOnce) {
    build(3, 0);
    // Moves from car 0 to car 1, so the stored number differs both from the starting index and
    // from the -1 that a missing key would return.
    sel->NextCharacter();
    sel->StartGame0();
    // Read before any frame runs, so StartGame0 has to store the choice during the call itself;
    // the scene change gets one frame.
    EXPECT_EQ(f.prefs().getInt("selectedCharacter", -1), 1);
    f.frames(1);
    ASSERT_NE(f.runtime.scene()->name(), "fixture") << "scene 0 did not replace the garage within the frame";
    EXPECT_EQ(f.runtime.scene()->buildIndex(), 0);
}

TEST_F(Selector, StartGame2StoresTheCarAtOnceAndShowsTheLoadingPercentageAfterOneSecond) {
    build(3, 2);
    sel->bartxt = &f.create("barText").addComponent<Text>();
    sel->bartxt->text = "scene data";
    // Shared with the probe because the probe belongs to the garage scene, while the recorded
    // change is read after that scene has been replaced.
    auto change = std::make_shared<TextChange>();
    f.create("probe").addComponent<TextProbe>().watch(*sel->bartxt.get(), change);

    double started = f.runtime.time().time;
    sel->StartGame2();
    EXPECT_EQ(f.prefs().getInt("selectedCharacter", -1), 2);
    // Runs until the scene changes, but for 600 frames at most, so a load that never finishes
    // fails the assertions below instead of hanging.
    for (int i = 0; i < 600 && f.runtime.scene()->name() == "fixture"; ++i) f.frames(1);

    ASSERT_TRUE(change->seen) << "the loading text never changed";
    EXPECT_GE(change->time - started, 1.0);
    // Together with the line above this allows a window from one second to two frames past it,
    // leaving room for frame steps that do not land exactly on the second.
    EXPECT_LT(change->time - started, 1.0 + 2 * f.dt);
    // regex_match needs the whole text to fit, so the three spaces, at least one digit and the
    // closing percent sign all count.
    EXPECT_TRUE(std::regex_match(change->text, std::regex("ЗАГРУЗКА   [0-9]+%"))) << change->text;
    ASSERT_NE(f.runtime.scene()->name(), "fixture") << "scene 2 never replaced the garage";
    EXPECT_EQ(f.runtime.scene()->buildIndex(), 2);
}

}  // namespace
