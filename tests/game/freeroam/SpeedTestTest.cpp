// The speed test: reading the target, the running time text, the freeze at the target, the
// reward, the step counter, and a real car driven from rest to the target.
#include <gtest/gtest.h>

#include <climits>
#include <optional>
#include <string>

#include "engine/core/Runtime.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "game/freeroam/TestSpeed.h"
#include "game/freeroam/Timer.h"
#include "game/freeroam/TimerSec.h"
#include "game/freeroam/WholeNumber.h"
#include "game/state/money.h"
#include "kits/vehicle/Dashboard.h"
#include "tests/game/freeroam/FreeroamScene.h"

using namespace engine;
using namespace game;
using freeroam_test::FreeroamScene;

namespace speed_test_test {

constexpr Color kYellow{1.0f, 235.0f / 255.0f, 4.0f / 255.0f, 1.0f};

struct ParseCase {
    const char* text;
    std::optional<int32_t> value;
};
void PrintTo(const ParseCase& c, std::ostream* os) { *os << '"' << c.text << '"'; }

class WholeNumberParse : public ::testing::TestWithParam<ParseCase> {};

TEST_P(WholeNumberParse, ReadsWhiteSpaceSignAndDigitsInRange) {
    EXPECT_EQ(parseWholeNumber(GetParam().text), GetParam().value) << '"' << GetParam().text << '"';
}

INSTANTIATE_TEST_SUITE_P(TestSpeed, WholeNumberParse,
                         ::testing::Values(ParseCase{"60", 60},                        //
                                           ParseCase{"080", 80},                       // leading zeros
                                           ParseCase{"  \t60 \r\n", 60},               // white space around
                                           ParseCase{"+7", 7}, ParseCase{"-3", -3},    // one sign
                                           ParseCase{"2147483647", INT32_MAX},         // the range's ends
                                           ParseCase{"-2147483648", INT32_MIN},        //
                                           ParseCase{"000000000000000000000042", 42},  // long, but small
                                           ParseCase{"2147483648", std::nullopt},      // one past the top
                                           ParseCase{"-2147483649", std::nullopt},     // one past the bottom
                                           ParseCase{"99999999999999999999999", std::nullopt},
                                           ParseCase{"", std::nullopt}, ParseCase{"   ", std::nullopt},
                                           ParseCase{"-", std::nullopt}, ParseCase{"+-1", std::nullopt},
                                           ParseCase{"6 0", std::nullopt},  // blank inside
                                           ParseCase{"60.0", std::nullopt}, ParseCase{"6e1", std::nullopt},
                                           ParseCase{"0x3C", std::nullopt},
                                           ParseCase{"\xd9\xa3", std::nullopt}));  // a digit of another script

struct TimeCase {
    float seconds;
    const char* text;
};
void PrintTo(const TimeCase& c, std::ostream* os) { *os << c.seconds << " s"; }

class RunTime : public ::testing::TestWithParam<TimeCase> {};

TEST_P(RunTime, MinutesColonSecondsWithTwoDecimals) { EXPECT_EQ(runTimeText(GetParam().seconds), GetParam().text); }

INSTANTIATE_TEST_SUITE_P(Timer, RunTime,
                         ::testing::Values(TimeCase{65.5f, "1:5.50"},        // no padding of the seconds
                                           TimeCase{9.25f, "0:9.25"},        //
                                           TimeCase{0, "0:0.00"},            //
                                           TimeCase{120, "2:0.00"},          // a whole minute
                                           TimeCase{3599.5f, "59:59.50"},    //
                                           TimeCase{3725.75f, "62:5.75"}));  // no hours

// A speed test with the dashboard held by hand (its own update off) and a parked car.
struct SpeedTest : ::testing::Test, FreeroamScene {
    SpeedTest() {
        money::moneyy = 0;
        Timer::nagr = 0;
        car = &parkedCar();
        dash = &create("Dashboard").addComponent<kits::vehicle::Dashboard>();
        dash->setEnabled(false);
        field = &create("Target").addComponent<InputField>();
        test = &create("SpeedTest").addComponent<TestSpeed>();
        test->inputs = dash;
        test->input = field;
        Object& t = create("Timer");
        timer = &t.addComponent<Timer>();
        timer->TimerText = &create("Time").addComponent<Text>();
        timer->TimerText2 = &create("Time2").addComponent<Text>();
        timer->moneytext = &create("Reward").addComponent<Text>();
        timer->flo = 1;
    }
    ~SpeedTest() override {
        money::moneyy = 0;
        Timer::nagr = 0;
    }
    // Runs the frame loop in frames of one physics step of 0.25 s (exact in binary, so the
    // accumulated run time is exact too) until `seconds` have been stepped.
    void fixedTimeStepsFor(double seconds) {
        runtime.setFixedDeltaTime(0.25f);
        for (int i = 0; i < static_cast<int>(seconds / 0.25); ++i) runtime.frame(0.25f);
    }
    kits::vehicle::CarController* car;
    kits::vehicle::Dashboard* dash;
    InputField* field;
    TestSpeed* test;
    Timer* timer;
};

}  // namespace speed_test_test
using namespace speed_test_test;

TEST_F(SpeedTest, FreezesInYellowAtTheTypedTargetAndCutsTheControls) {
    field->setText("60");
    dash->speedKmh = 59.9f;
    run(3.0);
    EXPECT_EQ(test->mspeed, 60);
    EXPECT_FALSE(timer->finish);
    EXPECT_TRUE(car->canControl);
    EXPECT_EQ(timer->TimerText->text, runTimeText(static_cast<float>(runtime.time().time) - timer->StartTime));

    dash->speedKmh = 60;
    frames(1);
    EXPECT_TRUE(timer->finish);
    EXPECT_EQ(timer->TimerText->color, kYellow);
    EXPECT_FALSE(car->canControl);
    std::string frozen = timer->TimerText->text;
    ASSERT_EQ(frozen.substr(0, 2), "0:");
    EXPECT_NEAR(std::stof(frozen.substr(2)), 3.0f, 0.05f) << frozen;
    run(5.0);
    EXPECT_EQ(timer->TimerText->text, frozen);
}

TEST_F(SpeedTest, NoCheckWhileTheFieldHoldsNoTargetAndTheTextIsLeftAsTyped) {
    dash->speedKmh = 500;
    // Empty while typing, not a number, or a target outside 50..400 km/h (a half-typed
    // "120" included).
    for (const char* text : {"", "  ", "abc", "6 0", "0", "-20", "12", "49", "401"}) {
        field->setText(text);
        frames(2);
        EXPECT_EQ(field->text(), text);
        EXPECT_FALSE(timer->finish) << '"' << text << '"';
        EXPECT_TRUE(car->canControl) << '"' << text << '"';
    }
    EXPECT_EQ(test->mspeed, 0);
}

TEST_F(SpeedTest, TheTargetIsWrittenBackPlain) {
    field->setText(" 080 ");
    frames(1);
    EXPECT_EQ(field->text(), "80");
    EXPECT_EQ(test->mspeed, 80);
    field->setText("+400");
    frames(1);
    EXPECT_EQ(field->text(), "400");
    field->setText("50");
    frames(1);
    EXPECT_EQ(test->mspeed, 50);
}

TEST_F(SpeedTest, WithoutATimerObjectTheControlsAreStillCut) {
    timer->object().setName("Clock");
    field->setText("60");
    dash->speedKmh = 61;
    frames(1);
    EXPECT_FALSE(car->canControl);
    EXPECT_FALSE(timer->finish);
}

TEST_F(SpeedTest, TheRunTimeIsTheTimeToTheTargetAndItsRewardIsPaidOnce) {
    Object& collect = create("Collect");
    timer->collectButton = &collect;
    field->setText("60");
    fixedTimeStepsFor(2.0);
    EXPECT_FALSE(collect.activeSelf()) << "nothing to collect before the target";
    // The collect button's three actions, pressed early: no pay, and the run goes on.
    timer->finissh2();
    timer->test();
    timer->money1();
    EXPECT_EQ(money::moneyy, 0);
    EXPECT_EQ(Timer::nagr, 0);
    EXPECT_FALSE(timer->finish2);

    fixedTimeStepsFor(8.0);
    dash->speedKmh = 60;
    runtime.frame(0.25f);  // the target is seen after this frame's step: 10.25 s of steps
    EXPECT_TRUE(collect.activeSelf());
    ASSERT_EQ(timer->timer, 10.25f);
    fixedTimeStepsFor(5.0);  // collected late: the run time stays the time to the target
    EXPECT_EQ(timer->timer, 10.25f);

    timer->finissh2();
    timer->test();
    timer->money1();
    const int32_t reward = static_cast<int32_t>(1.0f / 10.25f * 15000.0f);  // 1463
    EXPECT_EQ(Timer::nagr, reward);
    EXPECT_EQ(money::moneyy, reward);
    EXPECT_FALSE(collect.activeSelf());
    EXPECT_EQ(timer->moneytext->text, std::to_string(reward));
    EXPECT_EQ(timer->TimerText2->text, timer->TimerText->text) << "the time paid for, not the time now";

    // Pressed again (through the console or a second wiring): nothing more, and the button
    // stays down though TestSpeed keeps reporting the target.
    for (int i = 0; i < 3; ++i) {
        timer->test();
        frames(1);
    }
    EXPECT_EQ(money::moneyy, reward);
    EXPECT_EQ(Timer::nagr, reward);
    EXPECT_FALSE(collect.activeSelf());
}

// Slow frames (the first after a load, or a slow machine) count on the clock as in the run
// time, so the time shown is the time paid for.
TEST_F(SpeedTest, LongFramesCountOnTheShownClockAsInTheRunTime) {
    field->setText("60");
    runtime.frame(0.3f);  // 15 physics steps in the first frame
    run(2.0);
    dash->speedKmh = 60;
    runtime.frame(0.3f);  // and 15 more in the frame the target is seen
    ASSERT_TRUE(timer->finish);
    // The frozen display and the time paid for agree to within one physics step.
    EXPECT_NEAR(timer->runTime, timer->timer, 0.02f);
    EXPECT_EQ(timer->TimerText->text, runTimeText(timer->runTime));
}

TEST(SpeedTestDrive, ACarDrivenFromRestFreezesTheClockAtTheTargetAndEarnsItsRunTimesReward) {
    money::moneyy = 0;
    Timer::nagr = 0;
    FreeroamScene f;
    f.ground(800);
    auto& car = f.car({0, 0.6f, -300});
    auto& dash = f.create("Dashboard").addComponent<kits::vehicle::Dashboard>();
    auto& field = f.create("Target").addComponent<InputField>();
    auto& test = f.create("SpeedTest").addComponent<TestSpeed>();
    test.inputs = &dash;
    test.input = &field;
    auto& timer = f.create("Timer").addComponent<Timer>();
    timer.TimerText = &f.create("Time").addComponent<Text>();
    timer.flo = 1;
    field.setText("60");

    f.runtime.input().setAxis(Axis::Throttle, 1);
    for (int frame = 0; frame < 60 * 30 && !timer.finish; ++frame) f.frames(1);
    ASSERT_TRUE(timer.finish) << "the dashboard never showed 60 km/h";
    EXPECT_GE(dash.speedKmh, 60);
    EXPECT_FALSE(car.canControl);
    EXPECT_EQ(timer.TimerText->color, kYellow);
    const std::string frozen = timer.TimerText->text;
    const float atTarget = car.speedKmh();
    // The run time is the time to the target: it stands still from there on.
    const float runTime = timer.timer;
    EXPECT_NEAR(runTime, std::stof(frozen.substr(2)), 0.05f) << frozen;
    f.run(3.0);
    EXPECT_EQ(timer.TimerText->text, frozen);
    EXPECT_LT(car.speedKmh(), atTarget) << "full throttle no longer reaches the car";
    EXPECT_EQ(timer.timer, runTime);

    timer.test();
    EXPECT_EQ(Timer::nagr, static_cast<int32_t>(1.0f / runTime * 15000.0f));
    EXPECT_EQ(money::moneyy, Timer::nagr);
    money::moneyy = 0;
    Timer::nagr = 0;
}

struct RewardCase {
    float timer;
    float flo;
    int32_t balance;
    int32_t paid;
};
void PrintTo(const RewardCase& c, std::ostream* os) {
    *os << "timer " << c.timer << ", flo " << c.flo << ", balance " << c.balance;
}

class Reward : public ::testing::TestWithParam<RewardCase> {};

TEST_P(Reward, PaysFactorOverTimeTimesFifteenThousandWithinTheBalancesRange) {
    const RewardCase c = GetParam();
    money::moneyy = c.balance;
    Timer t;
    t.timer = c.timer;
    t.flo = c.flo;
    t.finissh();  // the target reached
    t.test();
    EXPECT_EQ(Timer::nagr, c.paid);
    EXPECT_EQ(money::moneyy, static_cast<int64_t>(c.balance) + c.paid);
    money::moneyy = 0;
    Timer::nagr = 0;
}

INSTANTIATE_TEST_SUITE_P(Timer, Reward,
                         ::testing::Values(RewardCase{10, 1, 0, 1500},                // the design's examples
                                           RewardCase{30, 1, 0, 500},                 //
                                           RewardCase{7, 1, 100, 2142},               // truncated toward zero
                                           RewardCase{0, 1, 40, 0},                   // no time run: nothing
                                           RewardCase{1e-6f, 1, 0, INT32_MAX},        // a tiny time saturates
                                           RewardCase{1e-6f, 1, INT32_MAX - 5, 5},    // up to what the balance holds
                                           RewardCase{1e-6f, 1, -1000, INT32_MAX}));  // a debt leaves more room

TEST(TimerSec, FiveStepsACountedSecond) {
    struct Case {
        int steps;
        const char* text;
    };
    for (Case c : {Case{5, "0 : 1"}, Case{300, "1 : 0"}, Case{675, "2 : 15"}}) {
        FreeroamScene f;
        f.runtime.setFixedDeltaTime(0.005f);  // the count does not depend on the step's length
        auto& s = f.create("Clock").addComponent<TimerSec>();
        s.sectext = &f.create("Text").addComponent<Text>();
        for (int i = 0; i < c.steps; ++i) s.fixedUpdate();
        EXPECT_EQ(s.sectext->text, c.text) << c.steps << " steps";
    }
}

TEST(TimerSec, CountsTheFrameLoopsPhysicsSteps) {
    FreeroamScene f;
    auto& s = f.create("Clock").addComponent<TimerSec>();
    s.sectext = &f.create("Text").addComponent<Text>();
    f.run(6.0);  // 300 steps of 0.02 s
    EXPECT_EQ(s.sectext->text, "1 : 0");
    EXPECT_EQ(s.Milis, 0.0f);
}
