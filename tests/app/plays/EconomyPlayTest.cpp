// Money and adverts as a player meets them: a reward near the top of the balance's range
// stops there on screen and in the store, and garage visits that start modes bring an
// interstitial on the 25th occasion, counted across runs of the game.
#include <gtest/gtest.h>

#include <string>

#include "tests/app/GameRun.h"
#include "tests/kits/ads/AdTestSupport.h"

namespace {

using app_test::RunResult;

// One garage visit: the mode list opened from the bar, the desert started behind the loading
// screen, and time for it to load.
std::string visits(int count) {
    std::string s;
    for (int i = 0; i < count; ++i)
        s += "load 1\n"
             "frames 3\n"
             "click /Canvas/NavBar/PlayButton\n"
             "frames 1\n"
             "click /Canvas/Modes/View/Content/Desert/Go\n"
             "run 1.8\n";
    return s;
}

}  // namespace

TEST(EconomyPlay, ARewardNearTheTopOfTheRangeStopsThereOnScreenAndInTheStore) {
    app_test::FreshStore store("economy_wallet.db");
    RunResult r = app_test::runGame(
        "set-prefs MoneyBalance 2147483600\n"
        "frames 1\n"
        "call /Reward ShowHide Show\n"  // +250 would wrap round to -2147483446
        "frames 2\n"
        "get /Canvas/Balance Text.text\n"
        "static money.moneyy\n"
        "prefs MoneyBalance\n",
        "--prefs " + store.path + " --scene-file " DRIVETOWN_APP_TEST_DATA "/wallet_scene.json");
    ASSERT_EQ(r.status, 0) << r.err;
    auto v = r.values();
    ASSERT_EQ(v.size(), 3u);
    EXPECT_EQ(v[0], "2147483647$");
    EXPECT_EQ(v[1], 2147483647);
    EXPECT_EQ(v[2]["value"], 2147483647);
}

TEST(EconomyPlay, TwentySixGarageVisitsOverTwoRunsBringAnInterstitialThatPausesTheGame) {
    ad_test::EnvVar key("DRIVETOWN_AD_APP_KEY", ad_test::madeUpAppKey());
    app_test::FreshStore store("economy_ads.db");
    const std::string args = "--prefs " + store.path + " --scene 1";

    // 20 mode starts: no advert yet, and the count is kept for the next run.
    RunResult first = app_test::runGame("events on\n" + visits(20) + "prefs AdOccasions\n", args);
    ASSERT_EQ(first.status, 0) << first.err;
    EXPECT_EQ(first.events("scene").size(), 40u) << "every visit started its mode";
    for (auto& e : first.events("ad")) EXPECT_NE(e["call"], "show");
    ASSERT_EQ(first.values().size(), 1u);
    EXPECT_EQ(first.values()[0]["value"], 20);

    // The fifth visit of the next run is the 25th occasion.
    RunResult second = app_test::runGame("events on\n" + visits(4) +
                                             "load 1\n"
                                             "frames 3\n"
                                             "click /Canvas/NavBar/PlayButton\n"
                                             "frames 1\n"
                                             "click /Canvas/Modes/View/Content/Desert/Go\n"
                                             "frames 1\n"
                                             "time\n"  // 0: paused behind the advert
                                             "run 4\n"
                                             "time\n"  // 1: still up, still in the garage
                                             "run 3\n"
                                             "time\n"  // 2: closed after 5 s; the mode has loaded
                                             + visits(1) + "prefs AdOccasions\n",
                                         args);
    ASSERT_EQ(second.status, 0) << second.err;
    int shows = 0;
    for (auto& e : second.events("ad")) shows += e["call"] == "show";
    EXPECT_EQ(shows, 1);
    auto v = second.values();
    ASSERT_EQ(v.size(), 4u);
    EXPECT_EQ(v[0]["timeScale"], 0.0);
    EXPECT_EQ(v[0]["scene"], 1);
    EXPECT_EQ(v[1]["timeScale"], 0.0);
    EXPECT_EQ(v[1]["scene"], 1);
    EXPECT_EQ(v[1]["time"], v[0]["time"]) << "game time stands still behind the advert";
    EXPECT_EQ(v[2]["timeScale"], 1.0);
    EXPECT_EQ(v[2]["scene"], 6);
    EXPECT_EQ(v[3]["value"], 1) << "counting starts again after the try";
}
