/*
 * Drives the local ad network through a runtime, frame by frame, and checks the life of an
 * interstitial: initialise, load after a delay, show, close by request or by timeout, then load
 * the next. Time passes when the fixture's run() feeds frames to the runtime, which is how the
 * loading and closing delays elapse. Results are seen through three channels: the listener's error
 * lists, the network's own state, and the events caught by the runtime's sink.
 */
#include "kits/ads/LocalAdNetwork.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Runtime.h"
#include "tests/kits/ads/AdTestSupport.h"

namespace {

using kits::ads::kBanner;
using kits::ads::kInterstitial;
using kits::ads::kShowInterstitial;
using kits::ads::LocalAdNetwork;
using Json = nlohmann::json;

// Keeps the error list of each call, so the outer size counts the reports and an empty inner list
// means the key and ad types were accepted.
struct RecordingListener : kits::ads::InitListener {
    std::vector<std::vector<std::string>> reports;
    void onInitializationFinished(const std::vector<std::string>& errors) override { reports.push_back(errors); }
};

class LocalAdNetworkTest : public ::testing::Test {
protected:
    LocalAdNetworkTest() {
        runtime.events().setSink([this](const Json& e) { events.push_back(e); });
    }
    void run(double seconds) {
        // The small tolerance stops rounding in the summed t from adding a frame: run(1.0) gives
        // 60 frames, not 61. A length that is no multiple of dt is rounded up to a whole frame.
        for (double t = 0; t < seconds - 1e-9; t += dt) runtime.frame(static_cast<float>(dt));
    }
    // Creates the SDK if the runtime has none yet, so a test of the state before first use must
    // not call this first.
    LocalAdNetwork& net() { return ad_test::localAdNetwork(runtime); }

    const double dt = 1.0 / 60.0;
    engine::Runtime runtime;
    std::vector<Json> events;
    RecordingListener listener;
    const std::string key = ad_test::madeUpAppKey();
};

TEST_F(LocalAdNetworkTest, OneSdkPerRuntimeMadeOnFirstUse) {
    // Looking the SDK up does not create it; this has to come before the first adSdk() or net()
    // call.
    EXPECT_EQ(kits::ads::findAdSdk(runtime), nullptr);
    kits::ads::AdSdk& sdk = kits::ads::adSdk(runtime);
    EXPECT_EQ(&sdk, &net());
    EXPECT_EQ(kits::ads::findAdSdk(runtime), &sdk);
}

TEST_F(LocalAdNetworkTest, BadKeysAreRefusedThroughTheListenerAndAdvertsStayOff) {
    // Each bad key departs from the good one in a single way. The good key has 48 characters, so
    // these have 47 and 49, while the edited copies keep the length and change one character.
    std::string upper = key, shortKey = key.substr(0, 47), longKey = key + "0", notHex = key, spaced = key;
    upper[0] = 'A';
    notHex[10] = 'g';
    spaced[47] = ' ';
    for (const std::string& bad : {std::string(), upper, shortKey, longKey, notHex, spaced}) {
        // The SDK belongs to its runtime, so a new runtime per key keeps one refusal from
        // influencing the next.
        engine::Runtime fresh;
        std::vector<Json> seen;
        fresh.events().setSink([&](const Json& e) { seen.push_back(e); });
        RecordingListener l;
        LocalAdNetwork& n = ad_test::localAdNetwork(fresh);
        n.initialize(bad, kInterstitial, l);
        ASSERT_EQ(l.reports.size(), 1u) << "[" << bad << "]";
        ASSERT_EQ(l.reports[0].size(), 1u) << "[" << bad << "]";
        for (int i = 0; i < 120; ++i) fresh.frame(1.0f / 60);
        EXPECT_FALSE(n.isLoaded(kInterstitial)) << "[" << bad << "]";
        n.show(kInterstitial, kShowInterstitial);
        EXPECT_FALSE(n.interstitialShowing());
        // The key is never told back, neither in the errors nor in the events.
        if (!bad.empty()) {
            // The empty key is left out because a search for an empty string succeeds at position
            // 0 of any text.
            EXPECT_EQ(l.reports[0][0].find(bad), std::string::npos);
            for (auto& e : seen) EXPECT_EQ(e.dump().find(bad), std::string::npos);
        }
    }
}

TEST_F(LocalAdNetworkTest, AGoodKeyLoadsAnInterstitialAMomentLater) {
    net().initialize(key, kInterstitial, listener);
    ASSERT_EQ(listener.reports.size(), 1u);
    EXPECT_TRUE(listener.reports[0].empty());
    // The listener has already reported success here, yet nothing is loaded: initialisation
    // answers at once, loading takes frames.
    EXPECT_FALSE(net().isLoaded(kInterstitial));
    run(LocalAdNetwork::kLoadSeconds / 2);
    EXPECT_FALSE(net().isLoaded(kInterstitial));
    // Together with the half above this makes one and a half load times, well past the moment of
    // loading.
    run(LocalAdNetwork::kLoadSeconds);
    EXPECT_TRUE(net().isLoaded(kInterstitial));
    EXPECT_FALSE(net().isLoaded(kBanner));  // no banners are served
    for (auto& e : events) EXPECT_EQ(e.dump().find(key), std::string::npos);
}

TEST_F(LocalAdNetworkTest, LoadingGoesOnWhileTheGameIsPaused) {
    // With a scale of 0 game time stands still, so the load can finish only if it counts the
    // frames' unscaled time.
    runtime.setTimeScale(0);
    net().initialize(key, kInterstitial, listener);
    run(2 * LocalAdNetwork::kLoadSeconds);
    EXPECT_TRUE(net().isLoaded(kInterstitial));
}

TEST_F(LocalAdNetworkTest, OtherAdTypesAreReportedButInterstitialsStillLoad) {
    // The types are bit flags: 1 for interstitials and 2 for banners, with 8 added, make 11. The
    // two flags that cannot be served give one error each, and neither blocks the first.
    net().initialize(key, kInterstitial | kBanner | 8, listener);
    ASSERT_EQ(listener.reports.size(), 1u);
    EXPECT_EQ(listener.reports[0].size(), 2u);  // banners not served; flag 8 unknown
    run(2 * LocalAdNetwork::kLoadSeconds);
    EXPECT_TRUE(net().isLoaded(kInterstitial));
}

TEST_F(LocalAdNetworkTest, AnUnclosedInterstitialClosesItselfAndTheNextOneLoads) {
    net().initialize(key, kInterstitial, listener);
    run(2 * LocalAdNetwork::kLoadSeconds);
    net().show(kInterstitial, kShowInterstitial);
    EXPECT_TRUE(net().interstitialShowing());
    EXPECT_FALSE(net().isLoaded(kInterstitial));  // used up by the show
    EXPECT_EQ(net().interstitialsShown(), 1);
    // Stops 0.1 s short of the timeout; the next run ends 0.1 s past it, so the close is pinned
    // between the two.
    run(LocalAdNetwork::kAutoCloseSeconds - 0.1);
    EXPECT_TRUE(net().interstitialShowing());
    run(0.2);
    EXPECT_FALSE(net().interstitialShowing());
    EXPECT_FALSE(net().isLoaded(kInterstitial));
    // The advert closed about 0.1 s earlier, which leaves that much slack for the replacement to
    // load.
    run(LocalAdNetwork::kLoadSeconds);
    EXPECT_TRUE(net().isLoaded(kInterstitial));
}

TEST_F(LocalAdNetworkTest, TheGameIsPausedWhileTheInterstitialIsUpAndThePlayerMayCloseItSooner) {
    // A scale other than the default 1 shows that closing restores the value it found instead of
    // resetting it.
    runtime.setTimeScale(0.5f);
    net().initialize(key, kInterstitial, listener);
    run(2 * LocalAdNetwork::kLoadSeconds);
    net().show(kInterstitial, kShowInterstitial);
    const double gameTime = runtime.time().time;
    run(1.0);
    EXPECT_EQ(runtime.timeScale(), 0.0f);
    EXPECT_EQ(runtime.time().time, gameTime) << "game time stands still behind the advert";
    net().closeInterstitial();
    EXPECT_FALSE(net().interstitialShowing());
    EXPECT_EQ(runtime.timeScale(), 0.5f) << "the scale it found comes back";
    run(2 * LocalAdNetwork::kLoadSeconds);
    EXPECT_TRUE(net().isLoaded(kInterstitial));

    // A scale the game sets while the advert is up (its own pause menu resuming) stands.
    net().show(kInterstitial, kShowInterstitial);
    // Closing must now leave the scale alone. Were the saved value put back regardless, the result
    // would be 0.5 instead of 1.
    runtime.setTimeScale(1);
    run(LocalAdNetwork::kAutoCloseSeconds + 0.1);
    EXPECT_FALSE(net().interstitialShowing());
    EXPECT_EQ(runtime.timeScale(), 1.0f);
}

TEST_F(LocalAdNetworkTest, AnUnattendedInterstitialClosesOnTimeWithoutBeingAsked) {
    net().initialize(key, kInterstitial, listener);
    run(2 * LocalAdNetwork::kLoadSeconds);
    net().show(kInterstitial, kShowInterstitial);
    // Drops the events of initialize and show, so that whatever is found later comes from the
    // closing.
    events.clear();
    // Nothing queries the network meanwhile: the frame itself closes it and resumes the game.
    for (int i = 0; i < static_cast<int>((LocalAdNetwork::kAutoCloseSeconds + 0.1) / dt); ++i)
        runtime.frame(static_cast<float>(dt));
    // Read before the network is queried again, so the resume cannot be the effect of a query.
    EXPECT_EQ(runtime.timeScale(), 1.0f);
    EXPECT_TRUE(events.empty()) << "closing is no SDK call";
    EXPECT_FALSE(net().interstitialShowing());
}

TEST_F(LocalAdNetworkTest, ShowDoesNothingWithoutALoadedInterstitialOfThatStyle) {
    net().initialize(key, kInterstitial, listener);
    net().show(kInterstitial, kShowInterstitial);  // not loaded yet
    EXPECT_FALSE(net().interstitialShowing());
    run(2 * LocalAdNetwork::kLoadSeconds);
    net().show(kInterstitial, 2);  // another style
    net().show(kBanner, kShowInterstitial);
    EXPECT_FALSE(net().interstitialShowing());
    // Refused shows must not use up the loaded advert or raise the count.
    EXPECT_TRUE(net().isLoaded(kInterstitial));
    EXPECT_EQ(net().interstitialsShown(), 0);
}

TEST_F(LocalAdNetworkTest, InitialisingAgainKeepsTheLoadedInterstitialAndABadKeyTurnsAdvertsOff) {
    net().initialize(key, kInterstitial, listener);
    run(2 * LocalAdNetwork::kLoadSeconds);
    net().initialize(key, kInterstitial, listener);  // the next scene's pacer
    // Asked with no frame in between: had the second call restarted the load, this would be false.
    EXPECT_TRUE(net().isLoaded(kInterstitial));
    net().initialize("not a key", kInterstitial, listener);
    EXPECT_FALSE(net().isLoaded(kInterstitial));
    // Waiting again shows that no load is still pending after the refusal.
    run(2 * LocalAdNetwork::kLoadSeconds);
    EXPECT_FALSE(net().isLoaded(kInterstitial));
}

// No frame runs here, so nothing is loaded and the show has no effect, yet it is still recorded:
// events follow calls, not outcomes.
TEST_F(LocalAdNetworkTest, EverySdkCallIsOneAdEvent) {
    net().initialize(key, kInterstitial, listener);
    net().isLoaded(kInterstitial);
    net().show(kInterstitial, kShowInterstitial);
    net().hide(kBanner);
    net().interstitialShowing();  // the front end's queries are not SDK calls
    net().closeInterstitial();
    const std::vector<Json> expected = {
        {{"event", "ad"}, {"call", "initialize"}, {"type", 1}},
        {{"event", "ad"}, {"call", "isLoaded"}, {"type", 1}},
        {{"event", "ad"}, {"call", "show"}, {"type", 1}},
        {{"event", "ad"}, {"call", "hide"}, {"type", 2}},
    };
    // Comparing the whole list also checks the order and that interstitialShowing and
    // closeInterstitial added nothing.
    EXPECT_EQ(events, expected);
}

}  // namespace
