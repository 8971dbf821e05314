// The finish: the whole prize table (place x level -> text and amount), places and levels
// outside it paying nothing, opponents changing nothing, and the second entry that pays
// again unless the volume sits under what the first entry hides.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "game/racing/AIDIFFICULT.h"
#include "game/racing/FinishTrigger.h"
#include "game/racing/TriggerNumRacing.h"
#include "game/state/money.h"
#include "tests/game/racing/RacingScene.h"

using namespace engine;
using namespace game;
using racing_test::RacingScene;

namespace {

constexpr int32_t kBalance = 1000;

// The finish line as the racing scene lays it out: the volume under `triggers`, or loose
// when `loose` (so it stays after the first entry).
struct Finish : RacingScene {
    explicit Finish(int32_t level, int32_t place, bool loose = false) {
        AIDIFFICULT::Difficult = level;
        money::moneyy = kBalance;
        triggers = &create("Triggers");
        hud = &create("RaceHud");
        canvas = &create("FinishCanvas");
        canvas->hide();
        prizeText = &text("Prize", "scene text");
        counter = &create("Counter").addComponent<TriggerNumRacing>();
        counter->Num = place;
        line = &volume<FinishTrigger>("FinishLine", {0, 1, 0});
        if (!loose) line->object().setParent(triggers);
        line->finish = hud;
        line->Canvas = canvas;
        line->uptext = prizeText;
        line->triggers = triggers;
        line->TriggerNumRacing = counter;
        player = &body("Player");
        frames(2);
    }
    ~Finish() {
        AIDIFFICULT::Difficult = 0;
        money::moneyy = 0;
    }
    Object* triggers;
    Object* hud;
    Object* canvas;
    Text* prizeText;
    TriggerNumRacing* counter;
    FinishTrigger* line;
    Object* player;
};

struct PrizeCase {
    int32_t place;
    int32_t level;
    int32_t amount;
    const char* text;
};
void PrintTo(const PrizeCase& c, std::ostream* os) { *os << "place " << c.place << " at level " << c.level; }

std::vector<PrizeCase> prizeTable() {
    const int32_t amounts[8][4] = {
        {3000, 4000, 5500, 7500}, {2600, 3500, 4900, 6700}, {2200, 3000, 4300, 5900}, {1800, 2500, 3700, 5100},
        {1400, 2000, 3100, 4300}, {1000, 1500, 2500, 3500}, {600, 1000, 1900, 2700},  {200, 500, 1300, 1900},
    };
    // The shown texts, written out as the players see them (not formatted from the amounts).
    const char* texts[8][4] = {
        {"3000$", "4000$", "5500$", "7500$"}, {"2600$", "3500$", "4900$", "6700$"},
        {"2200$", "3000$", "4300$", "5900$"}, {"1800$", "2500$", "3700$", "5100$"},
        {"1400$", "2000$", "3100$", "4300$"}, {"1000$", "1500$", "2500$", "3500$"},
        {"600$", "1000$", "1900$", "2700$"},  {"200$", "500$", "1300$", "1900$"},
    };
    std::vector<PrizeCase> cases;
    for (int place = 1; place <= 8; ++place)
        for (int level = 1; level <= 4; ++level)
            cases.push_back({place, level, amounts[place - 1][level - 1], texts[place - 1][level - 1]});
    return cases;
}

class Prize : public ::testing::TestWithParam<PrizeCase> {};

TEST_P(Prize, ThePlayersEntryShowsAndPaysThePrizeForItsPlaceAndLevel) {
    const PrizeCase& c = GetParam();
    Finish f(c.level, c.place);
    f.pass(*f.player);
    EXPECT_EQ(f.prizeText->text, c.text);
    EXPECT_EQ(money::moneyy, kBalance + c.amount);
    EXPECT_FALSE(f.triggers->activeSelf());
    EXPECT_FALSE(f.hud->activeSelf());
    EXPECT_TRUE(f.canvas->activeSelf());
}

INSTANTIATE_TEST_SUITE_P(FinishTrigger, Prize, ::testing::ValuesIn(prizeTable()), [](const auto& info) {
    return "Place" + std::to_string(info.param.place) + "Level" + std::to_string(info.param.level);
});

// Outside the table: the display as far as the level allows, no prize.
struct NoPrizeCase {
    const char* what;
    int32_t place;
    int32_t level;
    bool displayShown;
};
void PrintTo(const NoPrizeCase& c, std::ostream* os) { *os << c.what; }

class NoPrize : public ::testing::TestWithParam<NoPrizeCase> {};

TEST_P(NoPrize, PaysNothing) {
    const NoPrizeCase& c = GetParam();
    Finish f(c.level, c.place);
    f.pass(*f.player);
    EXPECT_EQ(money::moneyy, kBalance);
    EXPECT_EQ(f.prizeText->text, "scene text");
    EXPECT_FALSE(f.triggers->activeSelf()) << "hidden whatever the level";
    EXPECT_EQ(f.canvas->activeSelf(), c.displayShown);
    EXPECT_EQ(f.hud->activeSelf(), !c.displayShown);
}

INSTANTIATE_TEST_SUITE_P(FinishTrigger, NoPrize,
                         ::testing::Values(NoPrizeCase{"place9", 9, 2, true},   // a ninth car counted before the player
                                           NoPrizeCase{"place0", 0, 4, true},   // the counter never saw the player
                                           NoPrizeCase{"level0", 1, 0, false},  // no level chosen in this run
                                           NoPrizeCase{"level5", 1, 5, false}),  // no such level
                         [](const auto& info) { return std::string(info.param.what); });

TEST(FinishTrigger, AnOpponentCrossingChangesNothing) {
    Finish f(4, 1);
    f.pass(f.body("AI"));
    EXPECT_EQ(money::moneyy, kBalance);
    EXPECT_TRUE(f.triggers->activeSelf());
    EXPECT_TRUE(f.hud->activeSelf());
    EXPECT_FALSE(f.canvas->activeSelf());
    EXPECT_EQ(f.prizeText->text, "scene text");
}

TEST(FinishTrigger, ALooseVolumePaysAgainOnEveryEntryOneUnderTriggersOnlyOnce) {
    {
        Finish f(1, 8, /*loose=*/true);
        f.pass(*f.player);
        f.pass(*f.player);
        EXPECT_EQ(money::moneyy, kBalance + 2 * 200);
    }
    {
        Finish f(1, 8);
        f.pass(*f.player);
        f.pass(*f.player);
        EXPECT_EQ(money::moneyy, kBalance + 200);
    }
}

TEST(FinishTrigger, TheBalanceStopsAtTheTopOfItsRange) {
    Finish f(4, 1);
    money::moneyy = INT32_MAX - 100;
    f.pass(*f.player);
    EXPECT_EQ(money::moneyy, INT32_MAX);
}

}  // namespace
