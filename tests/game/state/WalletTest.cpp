// The wallet, reward credits, priced unlocks and the panel switch on a real frame loop.
#include <gtest/gtest.h>

#include "engine/audio/AudioSource.h"
#include "engine/ui/Text.h"
#include "game/state/CanvasMoneyScript.h"
#include "game/state/ScriptMoney.h"
#include "game/state/addmoney.h"
#include "game/state/money.h"
#include "tests/support/SceneFixture.h"

using namespace engine;
using namespace game;
using testing_support::SceneFixture;

namespace {

struct WalletFixture : ::testing::Test {
    WalletFixture() {
        money::moneyy = 0;
        f.usePrefs();
    }
    money& addWallet() {
        Object& o = f.create("wallet");
        auto& w = o.addComponent<money>();
        w.MoneyText = &f.create("text1").addComponent<Text>();
        w.MoneyText2 = &f.create("text2").addComponent<Text>();
        return w;
    }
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

}  // namespace

TEST_F(WalletFixture, FirstRunShowsZeroInBothWidgetsAndStoresIt) {
    money& w = addWallet();
    f.frames(1);
    EXPECT_EQ(w.MoneyText->text, "0$");
    EXPECT_EQ(w.MoneyText2->text, "0$");
    EXPECT_TRUE(f.prefs().hasKey("MoneyBalance"));
}

TEST_F(WalletFixture, StartReplacesTheBalanceWithTheStoredOneAndNegativesShowWithAMinus) {
    f.prefs().setInt("MoneyBalance", -20);
    money::moneyy = 999;  // a change made where no wallet ran is lost
    money& w = addWallet();
    f.frames(1);
    EXPECT_EQ(money::moneyy, -20);
    EXPECT_EQ(w.MoneyText->text, "-20$");
}

TEST_F(WalletFixture, BalanceEqualToThePriceBuysAndLeavesZero) {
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
    reward.hide();
    auto& a = reward.addComponent<addmoney>();
    a.nagrmon = 250;
    a.Canvas1 = &f.create("panel");
    f.frames(2);
    EXPECT_EQ(money::moneyy, 0);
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
    f.run(3.9);
    EXPECT_TRUE(c.Panel1->activeSelf());
    f.run(0.2);
    EXPECT_FALSE(c.Panel1->activeSelf());
    EXPECT_TRUE(c.Panel2->activeSelf());
}
