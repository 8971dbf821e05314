// The waves on a real frame loop: quotas reached or passed, once per wave, the wave buttons, the banners, the
// ammunition button's sounds and the rounds purchase, and volni.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/ui/Text.h"
#include "game/state/SharedState.h"
#include "game/state/addmoney.h"
#include "game/zombies/OnOff.h"
#include "game/zombies/WeaponAmmo.h"
#include "game/zombies/volni.h"
#include "kits/shooter/Weapon.h"
#include "tests/support/SceneFixture.h"

using namespace engine;
using namespace game;

namespace {

// Wires one OnOff the way a hunt starts: the first group and the three banners shown, the rewards
// and later groups hidden. Tests set the shared counter or call the button methods, step frames,
// and then read the objects' state and the names of the clips played.
struct Hunt : testing_support::SceneFixture {
    Hunt() {
        usePrefs();
        // The counter and the balance are shared by the whole test program, so they are cleared
        // here or one test's kills and money would leak into the next.
        shared::ZombieCOUNT = 0;
        shared::moneyy = 0;
        Object& o = create("Hunt");
        waves = &o.addComponent<OnOff>();
        waves->ZombieTEXT = &create("Kills").addComponent<Text>();
        waves->zombcounttext = &create("Quota").addComponent<Text>();
        waves->zombcounttext->text = "25";
        waves->nagrada = &hidden("Reward1");
        waves->nagrada2 = &hidden("Reward2");
        waves->nagrada3 = &hidden("Reward3");
        waves->zombvolnaOBJ1 = &create("Group1");
        // A child under the group, so that removing the group has a zombie to take with it.
        create("Zombie", waves->zombvolnaOBJ1.get());
        waves->zombvolnaOBJ2 = &hidden("Group2");
        waves->zombvolnaOBJ3 = &hidden("Group3");
        waves->Ubeite25zombi = &create("Banner25");
        waves->Ubeite40zombi = &create("Banner40");
        waves->Ubeite60zombi = &create("Banner60");
        waves->aud = &o.addComponent<AudioSource>();
        waves->aud2 = &create("AmmoButton").addComponent<AudioSource>();
        // The clips need only names: the sink below records these, and the tests compare them.
        waves->krik.name = "scream";
        waves->buyammo.name = "cash";
        waves->faleaamo.name = "fail";
        // The sink holds this pointer, so a Hunt must stay at one address while events are sent.
        // Events other than "play" are dropped.
        runtime.events().setSink([this](const nlohmann::json& e) {
            if (e["event"] == "play") plays.push_back(e["clip"]);
        });
    }
    Object& hidden(const char* name) {
        Object& o = create(name);
        o.hide();
        return o;
    }
    // The counter at `value` for the next frame, as kills between frames leave it.
    void counterAt(int value) {
        shared::ZombieCOUNT = value;
        frames(1);
    }
    // A Ref reads null once its object is destroyed, which a raw pointer could not show. A merely
    // hidden object is not gone.
    static bool gone(const Ref<Object>& o) { return o.get() == nullptr; }

    OnOff* waves = nullptr;
    std::vector<std::string> plays;
};

struct WaveCase {
    int wave;   // 0, 1, 2
    int quota;  // kills that complete it
};
// Names the wave in GoogleTest's output, where the struct would otherwise appear as bytes.
void PrintTo(const WaveCase& c, std::ostream* os) { *os << "wave " << c.wave; }

class Quota : public ::testing::TestWithParam<WaveCase> {
protected:
    // Starts the wave the way the buttons do; returns its reward and group.
    static std::pair<Ref<Object>, Ref<Object>> begin(Hunt& h, int wave) {
        // OnOff zeroes the counter on its first frame, so that frame has to pass before a test
        // sets any kills.
        h.frames(1);
        // Wave 0 needs no call, because OnOff begins in it; the other two start only through their
        // button methods.
        if (wave == 1) h.waves->zombivoln2();
        if (wave == 2) h.waves->zombivoln3();
        switch (wave) {
            case 0:
                // The pair holds Refs and not plain references, so the caller can still ask about
                // the group after it has been destroyed.
                return {h.waves->nagrada, h.waves->zombvolnaOBJ1};
            case 1:
                return {h.waves->nagrada2, h.waves->zombvolnaOBJ2};
            default:
                return {h.waves->nagrada3, h.waves->zombvolnaOBJ3};
        }
    }
};

TEST_P(Quota, CompletesOnTheFrameTheCounterStandsAtItAndStaysComplete) {
    Hunt h;
    auto [reward, group] = begin(h, GetParam().wave);
    const int q = GetParam().quota;
    // One below, at and one above the quota, each for one frame: 24, 25 and 26 for the first wave.
    h.counterAt(q - 1);
    EXPECT_FALSE(reward->activeSelf());
    EXPECT_FALSE(Hunt::gone(group));
    h.counterAt(q);
    EXPECT_TRUE(reward->activeSelf());
    EXPECT_TRUE(Hunt::gone(group)) << "the group goes with all its zombies";
    h.counterAt(q + 1);
    EXPECT_TRUE(reward->activeSelf());
    // The display goes on following the counter after the wave is complete.
    EXPECT_EQ(h.waves->ZombieTEXT->text, std::to_string(q + 1));
}

TEST_P(Quota, ACounterThatJumpsPastTheQuotaCompletesTheWaveAndPaysOnce) {
    Hunt h;
    auto [reward, group] = begin(h, GetParam().wave);
    // The reward is still hidden, so addmoney has not run yet; it pays when the completed wave
    // shows the reward.
    reward->addComponent<addmoney>().nagrmon = 300;
    const int q = GetParam().quota;
    h.counterAt(q - 1);
    // Two zombies run down in one frame: the counter never stands at the quota.
    h.counterAt(q + 1);
    EXPECT_TRUE(reward->activeSelf());
    EXPECT_TRUE(Hunt::gone(group));
    h.frames(1);  // the reward credits on its first frame
    EXPECT_EQ(shared::moneyy, 300);
    // The counter is still past the quota, at 28 for the first wave, and several frames run, so a
    // completion that repeated itself would raise the balance above 300.
    h.counterAt(q + 3);
    h.frames(5);
    EXPECT_EQ(shared::moneyy, 300) << "further kills pay nothing more";
}

INSTANTIATE_TEST_SUITE_P(Waves, Quota,
                         ::testing::Values(WaveCase{0, 25},    // first wave, from the scene's start
                                           WaveCase{1, 40},    // after zombivoln2
                                           WaveCase{2, 60}));  // after zombivoln3

TEST(Waves, TheCounterDisplayStartsAtZeroWhateverAnEarlierHuntLeft) {
    Hunt h;
    // Set after the constructor's own reset and before the first frame, so the zero seen below can
    // only come from OnOff.
    shared::ZombieCOUNT = 17;
    h.frames(1);
    EXPECT_EQ(shared::ZombieCOUNT, 0);
    EXPECT_EQ(h.waves->ZombieTEXT->text, "0");
}

TEST(Waves, SecondWaveDuringTheFirstAbandonsItAndTheFirstGroupsKillsCountTowardForty) {
    Hunt h;
    h.frames(1);
    h.counterAt(12);
    // Starting the second wave drops the 12 kills so far and counts again from 0 toward 40.
    h.waves->zombivoln2();
    EXPECT_EQ(h.waves->zombievolna, 1);
    EXPECT_EQ(shared::ZombieCOUNT, 0);
    EXPECT_EQ(h.waves->zombcounttext->text, "40");
    EXPECT_TRUE(h.waves->zombvolnaOBJ2->activeSelf());
    // 25 would have completed the first wave, so this shows that only the current wave's quota is
    // tested.
    h.counterAt(25);
    EXPECT_FALSE(h.waves->nagrada->activeSelf()) << "the first quota no longer applies";
    EXPECT_FALSE(Hunt::gone(h.waves->zombvolnaOBJ1));
    h.counterAt(40);
    EXPECT_TRUE(h.waves->nagrada2->activeSelf());
    EXPECT_TRUE(Hunt::gone(h.waves->zombvolnaOBJ2));
    EXPECT_FALSE(Hunt::gone(h.waves->zombvolnaOBJ1)) << "the abandoned group stays";
}

TEST(Waves, ThirdWaveHidesBothEarlierRewardsWhicheverWereShown) {
    // Only the first reward's state varies; the second is shown in both rounds. A new Hunt each
    // time keeps the rounds apart.
    for (bool firstShown : {true, false}) {
        Hunt h;
        h.frames(1);
        h.waves->nagrada->setActive(firstShown);
        h.waves->nagrada2->show();
        h.waves->zombivoln3();
        EXPECT_FALSE(h.waves->nagrada->activeSelf());
        EXPECT_FALSE(h.waves->nagrada2->activeSelf());
        EXPECT_EQ(h.waves->zombievolna, 2);
        EXPECT_EQ(h.waves->zombcounttext->text, "60");
        EXPECT_TRUE(h.waves->zombvolnaOBJ3->activeSelf());
    }
}

TEST(Waves, EachBannerGoesThreeSecondsAfterItsWaveStartsWithTheScream) {
    Hunt h;
    h.frames(1);
    h.counterAt(7);
    // Unlike zombivoln2 and zombivoln3, this call leaves the counter and the wave number alone and
    // only sets the banner's timer going.
    h.waves->zombvvoln1();
    EXPECT_EQ(shared::ZombieCOUNT, 7) << "the first wave's banner resets nothing";
    EXPECT_EQ(h.waves->zombievolna, 0);
    // 2.9 s and then 3.1 s bracket the three seconds. The scream must come with the hiding, not
    // with the call.
    h.run(2.9);
    EXPECT_TRUE(h.waves->Ubeite25zombi->activeSelf());
    EXPECT_TRUE(h.plays.empty());
    h.run(0.2);
    EXPECT_FALSE(h.waves->Ubeite25zombi->activeSelf());
    EXPECT_EQ(h.plays, std::vector<std::string>{"scream"});

    h.waves->zombivoln2();
    // Pressed straight after the second wave's button. The third wave does not cancel the second
    // banner's timer, so both banners go in the same interval.
    h.waves->zombivoln3();
    h.run(2.9);
    EXPECT_TRUE(h.waves->Ubeite40zombi->activeSelf());
    EXPECT_TRUE(h.waves->Ubeite60zombi->activeSelf());
    h.run(0.2);
    EXPECT_FALSE(h.waves->Ubeite40zombi->activeSelf());
    EXPECT_FALSE(h.waves->Ubeite60zombi->activeSelf());
    // One scream for each banner: the first from before and two more now.
    EXPECT_EQ(h.plays.size(), 3u);
}

struct AmmoCase {
    int balance;
    const char* sound;    // what buyammoo plays
    int balanceAfterBuy;  // after bulletson
    int reserveAdded;     // rounds bulletson adds
};
void PrintTo(const AmmoCase& c, std::ostream* os) { *os << "balance " << c.balance; }

class Ammunition : public ::testing::TestWithParam<AmmoCase> {};

TEST_P(Ammunition, SoundComparesWithSevenHundredAndThePurchaseWithOneHundred) {
    Hunt h;
    Object& gun = h.create("Gun");
    auto& weapon = gun.addComponent<kits::shooter::Weapon>();
    // WeaponAmmo is given no link to the weapon; sharing the object is enough for bulletson to
    // reach its reserve.
    auto& ammo = gun.addComponent<WeaponAmmo>();
    h.frames(1);
    shared::moneyy = GetParam().balance;
    // Kept so that the checks below measure the change and do not depend on the reserve a weapon
    // starts with.
    const int reserve = weapon.reserve;

    // The sound and the purchase are separate calls, each testing the balance by its own limit.
    // With 300 the sound is "fail", yet bulletson still takes 100 and adds 160 rounds.
    h.waves->buyammoo();
    EXPECT_EQ(h.plays, std::vector<std::string>{GetParam().sound});
    EXPECT_EQ(shared::moneyy, GetParam().balance) << "the sound alone changes nothing";
    EXPECT_EQ(weapon.reserve, reserve);

    ammo.bulletson();
    EXPECT_EQ(shared::moneyy, GetParam().balanceAfterBuy);
    EXPECT_EQ(weapon.reserve, reserve + GetParam().reserveAdded);
    EXPECT_EQ(h.plays.size(), 1u) << "the purchase plays no sound";
}

INSTANTIATE_TEST_SUITE_P(Waves, Ammunition,
                         ::testing::Values(AmmoCase{700, "cash", 600, 160},  // both affordable
                                           AmmoCase{699, "fail", 599, 160},  // the sound's edge
                                           AmmoCase{300, "fail", 200, 160},  // rounds bought, sound says no
                                           AmmoCase{100, "fail", 0, 160},    // the purchase's edge
                                           AmmoCase{99, "fail", 99, 0}));    // too little: nothing

TEST(Waves, VolniHidesItsObjectTwoSecondsAfterItIsFirstShown) {
    Hunt h;
    Object& label = h.hidden("WaveLabel");
    label.addComponent<volni>();
    // Time spent hidden must not count: if the two seconds ran from the start, the label would be
    // overdue before it is shown.
    h.run(5);
    label.show();
    h.run(1.9);
    EXPECT_TRUE(label.activeSelf());
    // 2.1 s after the label was shown, just past the two seconds.
    h.run(0.2);
    EXPECT_FALSE(label.activeSelf());
}

}  // namespace

// The records: each wave's time from its start to its quota goes into the store once, and a
// slower run of the same wave leaves the best.
TEST(WaveRecords, EachWaveKeepsItsBestTimeFromItsStartToItsQuota) {
    Hunt h;
    h.frames(1);
    // Starts the first wave's clock, so the frame before it is not part of the time.
    h.waves->zombvvoln1();
    h.run(2.0);
    h.counterAt(25);
    h.run(1.0);
    // Times are stored in milliseconds: 2 s plus the frame on which the counter reaches 25, about
    // 17 ms. Had the clock run on through the extra second, this would read about 3017.
    EXPECT_NEAR(h.prefs().getInt("RecordWave_1"), 2017, 20) << "about 2 s, not counting the time after";
    h.waves->zombivoln2();
    h.run(3.0);
    h.counterAt(40);
    EXPECT_NEAR(h.prefs().getInt("RecordWave_2"), 3017, 20);
    // The third wave was never started, so it must leave no entry at all.
    EXPECT_FALSE(h.prefs().hasKey("RecordWave_3"));

    Hunt again;
    // A best time of 1500 ms is already in the store. The run below takes about 2017 ms, and since
    // lower is better the entry has to stay as it is.
    again.prefs().setInt("RecordWave_1", 1500);
    again.frames(1);
    again.waves->zombvvoln1();
    again.run(2.0);
    again.counterAt(25);
    EXPECT_EQ(again.prefs().getInt("RecordWave_1"), 1500) << "a slower wave is no record";
}
