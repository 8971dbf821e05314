#include "game/ads/AdPacer.h"

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <unistd.h>

#include "engine/core/Registry.h"
#include "engine/core/Scene.h"
#include "game/ads/AdOccasion.h"
#include "game/ads/ShowAdButton.h"
#include "kits/ads/AppKeySetting.h"
#include "kits/ads/LocalAdNetwork.h"
#include "tests/kits/ads/AdTestSupport.h"
#include "tests/support/SceneFixture.h"

namespace {

using ad_test::EnvVar;
using game::AdPacer;
using kits::ads::LocalAdNetwork;
using Json = nlohmann::json;

// A scene holding an AdPacer, with the key in the environment and an empty config home, and
// every `ad` event caught.
class AdPacerTest : public ::testing::Test {
protected:
    explicit AdPacerTest(std::optional<std::string> key = ad_test::madeUpAppKey())
        : keyVar(kits::ads::kAppKeyVariable, key) {
        fx.runtime.events().setSink([this](const Json& e) {
            if (e.value("event", "") == "ad") events.push_back(e);
        });
        engine::Object& o = fx.create("Ads");
        pacer = &o.addComponent<AdPacer>();
    }
    // Sets a field as scene data does, through the registry.
    void setField(engine::Component& c, const char* field, const Json& value) {
        c.classInfo()->field(field)->assign(c, value, engine::RefResolver::none());
    }
    void call(const char* op, int times = 1) {
        for (int i = 0; i < times; ++i) ASSERT_TRUE(engine::callOperation(pacer->object(), "AdPacer", op, nullptr));
    }
    // Runs the first frame (initialise) and long enough for an interstitial to load.
    void startLoaded() {
        fx.frames(1);
        waitForNextAdvert();
    }
    // Long enough for a shown interstitial to close and the next one to load.
    void waitForNextAdvert() { fx.run(LocalAdNetwork::kAutoCloseSeconds + 2 * LocalAdNetwork::kLoadSeconds); }
    int count(const char* call) const {
        return static_cast<int>(
            std::count_if(events.begin(), events.end(), [&](const Json& e) { return e["call"] == call; }));
    }
    int shown() { return ad_test::localAdNetwork(fx.runtime).interstitialsShown(); }

    std::filesystem::path configHome =
        std::filesystem::temp_directory_path() / ("drivetown-ads-none-" + std::to_string(::getpid()));
    EnvVar xdg{"XDG_CONFIG_HOME", configHome.string()};
    EnvVar keyVar;
    testing_support::SceneFixture fx;
    std::vector<Json> events;
    AdPacer* pacer = nullptr;
};

TEST_F(AdPacerTest, EveryTwentyFifthOccasionShowsAnInterstitial) {
    startLoaded();
    call("acionAd", 24);
    EXPECT_EQ(shown(), 0);
    EXPECT_EQ(pacer->index, 24);
    call("acionAd");
    EXPECT_EQ(shown(), 1);
    EXPECT_EQ(pacer->index, 0);
    waitForNextAdvert();
    call("acionAd", 24);
    EXPECT_EQ(shown(), 1);
    call("acionAd");
    EXPECT_EQ(shown(), 2);
}

TEST_F(AdPacerTest, AMissedChanceIsNotMadeUp) {
    fx.frames(1);  // initialised, nothing loaded yet
    call("acionAd", 25);
    EXPECT_EQ(shown(), 0);
    EXPECT_EQ(pacer->index, 0);  // counting starts again all the same
    waitForNextAdvert();         // now one is ready
    call("acionAd", 24);         // 26th to 49th
    EXPECT_EQ(shown(), 0);
    call("acionAd");  // 50th
    EXPECT_EQ(shown(), 1);
}

TEST_F(AdPacerTest, PresetCountsFromSceneData) {
    struct Case {
        int preset;
        int callsToShow;
    };
    for (Case c : {Case{24, 1},          // the first call already tries
                   Case{0, 25},          // the default
                   Case{30, 1},          // past the period: tries at once
                   Case{2147483647, 1},  // the largest preset tries without overflowing
                   Case{-5, 30}}) {      // below zero counts up first
        testing_support::SceneFixture f;
        AdPacer& p = f.create("Ads").addComponent<AdPacer>();
        setField(p, "index", c.preset);
        f.frames(1);
        f.run(2 * LocalAdNetwork::kLoadSeconds);
        for (int i = 1; i < c.callsToShow; ++i) p.acionAd();
        EXPECT_EQ(ad_test::localAdNetwork(f.runtime).interstitialsShown(), 0) << c.preset;
        p.acionAd();
        EXPECT_EQ(ad_test::localAdNetwork(f.runtime).interstitialsShown(), 1) << c.preset;
        EXPECT_EQ(p.index, 0);
    }
}

// Occasions come one or two a scene in normal play, so the count runs on across scenes and
// runs of the game through the store.
TEST_F(AdPacerTest, TheCountRunsOnAcrossScenesAndRunsThroughTheStore) {
    const std::string store =
        (configHome.parent_path() / ("drivetown-ads-count-" + std::to_string(::getpid()) + ".db")).string();
    std::filesystem::remove(store);
    {
        testing_support::SceneFixture run1;
        run1.usePrefs(store);
        AdPacer* p = &run1.create("Ads").addComponent<AdPacer>();
        run1.frames(1);
        for (int i = 0; i < 12; ++i) p->acionAd();
        // The next scene's pacer takes the count up.
        run1.runtime.setScene(std::make_unique<engine::Scene>("next", 1));
        p = &run1.create("Ads").addComponent<AdPacer>();
        run1.frames(1);
        EXPECT_EQ(p->index, 12);
        for (int i = 0; i < 8; ++i) p->acionAd();
        EXPECT_EQ(run1.prefs().getInt("AdOccasions"), 20);
        run1.frames(1);  // committed at the end of the frame
    }
    testing_support::SceneFixture run2;
    run2.usePrefs(store);
    AdPacer& p = run2.create("Ads").addComponent<AdPacer>();
    setField(p, "index", 3);  // the stored count wins over scene data
    run2.frames(1);
    run2.run(2 * LocalAdNetwork::kLoadSeconds);
    EXPECT_EQ(p.index, 20);
    for (int i = 0; i < 4; ++i) p.acionAd();
    EXPECT_EQ(ad_test::localAdNetwork(run2.runtime).interstitialsShown(), 0);
    p.acionAd();  // the 25th occasion, counted over two runs
    EXPECT_EQ(ad_test::localAdNetwork(run2.runtime).interstitialsShown(), 1);
    EXPECT_EQ(run2.prefs().getInt("AdOccasions", -1), 0);
    std::filesystem::remove(store);
}

TEST_F(AdPacerTest, AStoredCountOutsideThePeriodIsBroughtBackIntoIt) {
    struct Case {
        int stored;
        int index;
    };
    for (Case c : {Case{99, 24}, Case{-7, 0}, Case{24, 24}}) {
        testing_support::SceneFixture f;
        f.usePrefs().setInt("AdOccasions", c.stored);
        AdPacer& p = f.create("Ads").addComponent<AdPacer>();
        f.frames(1);
        EXPECT_EQ(p.index, c.index) << c.stored;
    }
}

// A race's finish panel or a wave's reward counts once, when it is first shown.
TEST_F(AdPacerTest, AnOccasionObjectCountsOnceWhenFirstShown) {
    engine::Object& panel = fx.create("FinishPanel");
    panel.hide();
    panel.addComponent<game::AdOccasion>().adPacerObject = &pacer->object();
    engine::Object& loose = fx.create("NoPacer");  // no AdPacer behind it: nothing counted
    loose.addComponent<game::AdOccasion>().adPacerObject = &fx.create("Empty");
    fx.frames(2);
    EXPECT_EQ(pacer->index, 0);
    for (int i = 0; i < 3; ++i) {
        panel.show();
        fx.frames(1);
        panel.hide();
        fx.frames(1);
    }
    EXPECT_EQ(pacer->index, 1);
}

TEST_F(AdPacerTest, UnpacedShowsLeaveTheCountAlone) {
    engine::Object& button = fx.create("ShowAdButton");
    auto& action = button.addComponent<game::ShowAdButton>();
    action.adPacerObject = &pacer->object();
    startLoaded();
    call("acionAd", 10);
    call("ShowInter");
    EXPECT_EQ(shown(), 1);
    EXPECT_EQ(pacer->index, 10);
    waitForNextAdvert();
    ASSERT_TRUE(engine::callOperation(button, "ShowAdButton", "ShowAd", nullptr));
    EXPECT_EQ(shown(), 2);
    EXPECT_EQ(pacer->index, 10);
    waitForNextAdvert();
    call("acionAd", 14);  // the paced advert comes neither sooner nor later
    EXPECT_EQ(shown(), 2);
    call("acionAd");
    EXPECT_EQ(shown(), 3);
}

TEST_F(AdPacerTest, UnpacedShowWithNothingLoadedDoesNothing) {
    fx.frames(1);
    call("ShowInter");
    EXPECT_EQ(shown(), 0);
    EXPECT_EQ(count("show"), 0);  // only asked whether one is loaded
    EXPECT_EQ(count("isLoaded"), 1);
}

TEST_F(AdPacerTest, TheShowAdvertActionIsSilentWithoutAPacer) {
    startLoaded();
    auto& action = fx.create("ShowAdButton").addComponent<game::ShowAdButton>();
    action.ShowAd();                             // no object set
    action.adPacerObject = &fx.create("Empty");  // an object with no AdPacer
    action.ShowAd();
    engine::Object& gone = fx.create("Gone");
    gone.addComponent<AdPacer>();
    action.adPacerObject = &gone;
    fx.scene().destroy(gone);
    fx.frames(1);  // destroyed: the reference reads empty
    action.ShowAd();
    EXPECT_EQ(shown(), 0);
}

TEST_F(AdPacerTest, HideBannerrHidesBanners) {
    fx.frames(1);
    call("HideBannerr");
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.back(), (Json{{"event", "ad"}, {"call", "hide"}, {"type", 2}}));
}

TEST_F(AdPacerTest, TheAdEventsShowEachSdkCall) {
    fx.frames(1);
    EXPECT_EQ(events, (std::vector<Json>{{{"event", "ad"}, {"call", "initialize"}, {"type", 1}}}));
    fx.run(2 * LocalAdNetwork::kLoadSeconds);
    events.clear();
    call("acionAd", 24);
    EXPECT_TRUE(events.empty());  // counting alone asks nothing of the SDK
    call("acionAd");
    EXPECT_EQ(events, (std::vector<Json>{{{"event", "ad"}, {"call", "isLoaded"}, {"type", 1}},
                                         {{"event", "ad"}, {"call", "show"}, {"type", 1}}}));
}

// The SDK's initialisation errors are ignored: the pacer counts on and simply shows nothing.
struct KeyCase {
    const char* what;
    std::optional<std::string> key;
};
void PrintTo(const KeyCase& c, std::ostream* os) { *os << c.what; }  // keys are never printed
class AdPacerWithoutAGoodKey : public AdPacerTest, public ::testing::WithParamInterface<KeyCase> {
protected:
    AdPacerWithoutAGoodKey() : AdPacerTest(GetParam().key) {}
};

TEST_P(AdPacerWithoutAGoodKey, CountsOnAndShowsNothing) {
    startLoaded();
    call("acionAd", 25);
    call("ShowInter");
    call("HideBannerr");
    EXPECT_EQ(shown(), 0);
    EXPECT_EQ(pacer->index, 0);
    EXPECT_EQ(count("initialize"), 1);
    EXPECT_EQ(count("isLoaded"), 2);
    EXPECT_EQ(count("show"), 0);
}

INSTANTIATE_TEST_SUITE_P(AdPacer, AdPacerWithoutAGoodKey,
                         ::testing::Values(KeyCase{"missing", std::nullopt},         // no key anywhere
                                           KeyCase{"short", std::string(47, 'a')},   // one character short
                                           KeyCase{"upper", std::string(48, 'A')}),  // not lowercase
                         [](const auto& info) { return std::string(info.param.what); });

}  // namespace
