// The wallet, reward credits, priced unlocks and the panel switch on a real frame loop, and
// every path that credits or debits the balance at the ends of its range.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>

#include "engine/audio/AudioSource.h"
#include "engine/physics/BoxCollider.h"
#include "engine/ui/Text.h"
#include "game/freeroam/ExitEnter.h"
#include "game/freeroam/Timer.h"
#include "game/racing/AIDIFFICULT.h"
#include "game/racing/FinishTrigger.h"
#include "game/racing/TriggerNumRacing.h"
#include "game/state/CanvasMoneyScript.h"
#include "game/state/ScriptMoney.h"
#include "game/state/addmoney.h"
#include "game/state/money.h"
#include "game/zombies/WeaponAmmo.h"
#include "kits/shooter/Weapon.h"
#include "tests/support/SceneFixture.h"

using namespace engine;
using namespace game;
using testing_support::SceneFixture;

namespace wallet_test {

// The balance is a static shared by all wallets and outlives each test, so it starts from 0 here.
// Preferences are set up first because the wallet and the shop read their stored values when they
// start.
struct WalletFixture : ::testing::Test {
    WalletFixture() {
        money::moneyy = 0;
        f.usePrefs();
    }
    // The wallet does not read the store until a frame runs, so a test can write MoneyBalance
    // before or after this call, as long as it is before the first frame.
    money& addWallet() {
        Object& o = f.create("wallet");
        auto& w = o.addComponent<money>();
        w.MoneyText = &f.create("text1").addComponent<Text>();
        w.MoneyText2 = &f.create("text2").addComponent<Text>();
        return w;
    }
    // A shop as it looks before a purchase: the buy button is shown, the item and the "not enough"
    // notice are hidden. A test can then tell each outcome by which of the three is active. The
    // clips have names and no sound data, which is enough to recognise them in the play events.
    ScriptMoney& addShop(int price) {
        Object& o = f.create("shop");
        auto& s = o.addComponent<ScriptMoney>();
        s.purch = price;
        s.Save = "Engine7";
        s.Kupit = &f.create("buy");
        s.Give = &f.create("item");
        s.Give->hide();
        s.notmon = &f.create("notEnough");
        s.notmon->hide();
        s.myFx = &o.addComponent<AudioSource>();
        s.buyclip.name = "cash";
        s.failclip.name = "fail";
        return s;
    }
    SceneFixture f;
};

}  // namespace wallet_test
using namespace wallet_test;

TEST_F(WalletFixture, FirstRunShowsZeroInBothWidgetsAndStoresIt) {
    money& w = addWallet();
    f.frames(1);
    EXPECT_EQ(w.MoneyText->text, "0$");
    EXPECT_EQ(w.MoneyText2->text, "0$");
    EXPECT_TRUE(f.prefs().hasKey("MoneyBalance"));
}

TEST_F(WalletFixture, StartReplacesTheBalanceWithTheStoredOneAndNegativesShowWithAMinus) {
    f.prefs().setInt("MoneyBalance", -20);
    // The two values differ in size and sign, so the check below shows which one won: the stored
    // -20.
    money::moneyy = 999;  // a change made where no wallet ran is lost
    money& w = addWallet();
    f.frames(1);
    EXPECT_EQ(money::moneyy, -20);
    EXPECT_EQ(w.MoneyText->text, "-20$");
}

TEST_F(WalletFixture, BalanceEqualToThePriceBuysAndLeavesZero) {
    // Balance and price are both 500, the lowest balance that buys; the refusal test uses 499.
    f.prefs().setInt("MoneyBalance", 500);
    addWallet();
    ScriptMoney& s = addShop(500);
    f.frames(1);
    s.On();
    f.frames(1);
    EXPECT_EQ(money::moneyy, 0);
    EXPECT_TRUE(s.Buy);
    EXPECT_EQ(f.prefs().getInt("Engine7"), 1);
    EXPECT_TRUE(s.Give->activeSelf());
    EXPECT_FALSE(s.Kupit->activeSelf());
    EXPECT_FALSE(s.notmon->activeSelf());
}

TEST_F(WalletFixture, OneBelowThePriceRefusesOnEveryPress) {
    f.prefs().setInt("MoneyBalance", 499);
    addWallet();
    ScriptMoney& s = addShop(500);
    std::vector<std::string> plays;
    // The sink receives every event of the runtime; the filter keeps the names of the clips
    // played, in order, so three presses must leave exactly three "fail" entries and no "cash".
    f.runtime.events().setSink([&](const nlohmann::json& e) {
        if (e["event"] == "play") plays.push_back(e["clip"]);
    });
    f.frames(1);
    for (int i = 0; i < 3; ++i) {
        s.On();
        f.frames(1);
    }
    EXPECT_EQ(plays, (std::vector<std::string>{"fail", "fail", "fail"}));
    EXPECT_EQ(money::moneyy, 499);
    EXPECT_FALSE(s.Buy);
    // The default of -1 tells a stored 0 from a key that was never written.
    EXPECT_EQ(f.prefs().getInt("Engine7", -1), 0);
    EXPECT_TRUE(s.notmon->activeSelf());
}

TEST_F(WalletFixture, AStoredFlagOtherThanOneReadsAsNotBoughtAndIsOverwritten) {
    f.prefs().setInt("Engine7", 2);
    ScriptMoney& s = addShop(10);
    f.frames(1);
    EXPECT_FALSE(s.Buy);
    EXPECT_EQ(f.prefs().getInt("Engine7"), 0);
}

TEST_F(WalletFixture, RewardCreditsOnceHoweverOftenItsObjectIsShown) {
    Object& reward = f.create("reward");
    // Hidden before its first frame, so the two frames below must credit nothing. The credit is
    // due at the first showing.
    reward.hide();
    auto& a = reward.addComponent<addmoney>();
    a.nagrmon = 250;
    a.Canvas1 = &f.create("panel");
    f.frames(2);
    EXPECT_EQ(money::moneyy, 0);
    // Five showings with a frame each: paying on every one would give 1250 instead of 250.
    for (int i = 0; i < 5; ++i) {
        reward.show();
        f.frames(1);
        reward.hide();
        f.frames(1);
    }
    EXPECT_EQ(money::moneyy, 250);
    EXPECT_FALSE(a.Canvas1->activeSelf());
}

TEST_F(WalletFixture, PanelSwitchHappensAfterFourSecondsOfGameTime) {
    auto& c = f.create("switch").addComponent<CanvasMoneyScript>();
    c.Panel1 = &f.create("p1");
    c.Panel2 = &f.create("p2");
    c.Panel2->hide();
    // 3.9 s and then 4.1 s in all put the four-second switch between the two checks.
    f.run(3.9);
    EXPECT_TRUE(c.Panel1->activeSelf());
    f.run(0.2);
    EXPECT_FALSE(c.Panel1->activeSelf());
    EXPECT_TRUE(c.Panel2->activeSelf());
}

TEST_F(WalletFixture, AFlagStoredAsAFloatCountsAsBoughtOnlyWhenItIsExactlyOne) {
    struct Case {
        float stored;
        bool bought;
    };
    // 0.6 would become 1 by rounding, 1.4 by rounding or truncation, and 0.999999 under a loose
    // comparison, so these cases rule out each of those ways of reading the flag.
    for (Case c : {Case{1.0f, true}, Case{0.6f, false}, Case{1.4f, false}, Case{0.999999f, false}, Case{2.0f, false}}) {
        // Each case needs a fresh store, since the shop rewrites the flag when it starts.
        SceneFixture g;
        g.usePrefs().setFloat("Engine7", c.stored);
        auto& s = g.create("shop").addComponent<ScriptMoney>();
        s.Save = "Engine7";
        g.frames(1);
        EXPECT_EQ(s.Buy, c.bought) << c.stored;
        EXPECT_EQ(g.prefs().getInt("Engine7", -1), c.bought ? 1 : 0) << c.stored;  // rewritten as an integer
    }
}

namespace wallet_test {

// One way the game credits or debits the balance, set up on a small scene and run once.
struct MoneyPath {
    const char* name;
    // Has to carry the whole credit or debit through before it returns, as the balance is read
    // straight afterwards. It gets a scene with preferences and must not add a wallet, whose start
    // would replace the balance under test with the stored one.
    std::function<void(SceneFixture&)> run;
    // Both results are worked out from a start 10 short of the end, so a change of more than 10
    // towards that end must stop at the limit.
    int32_t fromTop;     // the balance after it, from INT32_MAX - 10
    int32_t fromBottom;  // the balance after it, from INT32_MIN + 10
};
void PrintTo(const MoneyPath& c, std::ostream* os) { *os << c.name; }

// The frame is needed because the component pays when it starts, not when it is added.
void reward(SceneFixture& f, int amount) {
    f.create("reward").addComponent<addmoney>().nagrmon = amount;
    f.frames(1);
}

// The frame lets the shop read its stored flag before the press. The press settles the balance at
// once, so no frame follows it.
void buy(SceneFixture& f, int price) {
    auto& s = f.create("shop").addComponent<ScriptMoney>();
    s.Save = "Item";
    s.purch = price;
    f.frames(1);
    s.On();
}

class EveryMoneyPath : public ::testing::TestWithParam<MoneyPath> {};

}  // namespace wallet_test

// Each credit stops at INT32_MAX and each debit at INT32_MIN, where a plain sum would wrap
// round (undefined behaviour) and turn a fortune into a debt or the other way round.
TEST_P(EveryMoneyPath, StopsAtTheEndsOfTheBalancesRange) {
    const MoneyPath& path = GetParam();
    // A new scene for each start, so that an unlock bought from the top does not count as already
    // bought from the bottom.
    for (int32_t start : {INT32_MAX - 10, INT32_MIN + 10}) {
        SceneFixture f;
        f.usePrefs();
        money::moneyy = start;
        path.run(f);
        // The sign of the start tells which end it is near, and so which expected value applies.
        EXPECT_EQ(money::moneyy, start > 0 ? path.fromTop : path.fromBottom) << "from " << start;
    }
    // These statics outlive the scenes; a prize or difficulty left over from one path would
    // otherwise reach the tests that run after it.
    money::moneyy = 0;
    Timer::nagr = 0;
    AIDIFFICULT::Difficult = 0;
}

// The expected values are start plus change, held to the range. A reward of 250 from INT32_MIN +
// 10 gives INT32_MIN + 260, while from INT32_MAX - 10 it stops at INT32_MAX. For the lowest price
// the bottom start is still not below the price, so the purchase goes through: INT32_MIN + 10 -
// INT32_MIN = 10.
INSTANTIATE_TEST_SUITE_P(
    Wallet, EveryMoneyPath,
    ::testing::Values(
        MoneyPath{"RewardCredit", [](SceneFixture& f) { reward(f, 250); }, INT32_MAX, INT32_MIN + 260},
        MoneyPath{"NegativeRewardCredit", [](SceneFixture& f) { reward(f, -250); }, INT32_MAX - 260, INT32_MIN},
        // Refused from the bottom: the balance is below the price.
        MoneyPath{"PricedUnlock", [](SceneFixture& f) { buy(f, 100); }, INT32_MAX - 110, INT32_MIN + 10},
        // A price below 0 (scene data) pays out, to a balance not below it; the lowest price
        // cannot even be negated.
        MoneyPath{"NegativePrice", [](SceneFixture& f) { buy(f, -100); }, INT32_MAX, INT32_MIN + 10},
        MoneyPath{"LowestPrice", [](SceneFixture& f) { buy(f, INT32_MIN); }, INT32_MAX, 10},
        MoneyPath{"SpeedTestReward",
                  [](SceneFixture& f) {
                      auto& t = f.create("Timer").addComponent<Timer>();
                      t.flo = 1;
                      t.timer = 10;  // pays 1500
                      // The run is finished first and test() follows; from the bottom the 1500
                      // gives INT32_MIN + 10 + 1500 = INT32_MIN + 1510.
                      t.finissh();
                      t.test();
                  },
                  INT32_MAX, INT32_MIN + 1510},
        MoneyPath{"RacePrize",
                  [](SceneFixture& f) {
                      engine::Object& car = f.create("Car");
                      // The car carries the player's tag before it enters the trigger, so that the
                      // finish counts as the player's.
                      car.setTag("Player");
                      auto& counter = f.create("Counter").addComponent<TriggerNumRacing>();
                      counter.Num = 1;
                      auto& line = f.create("FinishLine").addComponent<FinishTrigger>();
                      line.finish = &f.create("Hud");
                      line.Canvas = &f.create("FinishPanel");
                      line.uptext = &f.create("Prize").addComponent<engine::Text>();
                      line.triggers = &f.create("Triggers");
                      line.TriggerNumRacing = &counter;
                      // Set before the trigger is entered, because the prize depends on it. From
                      // the bottom: 10 + 7500 = 7510 above INT32_MIN.
                      AIDIFFICULT::Difficult = 4;  // first at the hard level: 7500
                      // The trigger is called directly, so no physics step or frame is needed to
                      // bring the car over the line.
                      line.onTriggerEnter(car.addComponent<engine::BoxCollider>());
                  },
                  INT32_MAX, INT32_MIN + 7510},
        MoneyPath{"Repair", [](SceneFixture& f) { f.create("Car").addComponent<ExitEnter>().repairMONEY(); },
                  INT32_MAX - 60, INT32_MIN},
        // Refused from the bottom: rounds need a balance of 100.
        MoneyPath{"RoundsPurchase",
                  [](SceneFixture& f) {
                      engine::Object& gun = f.create("Gun");
                      // The weapon is added to the same object before the ammunition component is
                      // asked to buy rounds for it. The rounds cost 100: INT32_MAX - 10 - 100 =
                      // INT32_MAX - 110.
                      gun.addComponent<kits::shooter::Weapon>();
                      gun.addComponent<WeaponAmmo>().bulletson();
                  },
                  INT32_MAX - 110, INT32_MIN + 10}),
    [](const ::testing::TestParamInfo<MoneyPath>& info) { return std::string(info.param.name); });
