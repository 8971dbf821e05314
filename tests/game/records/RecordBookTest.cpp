// The records keep the lowest time under each key, in whole milliseconds, and refuse times
// that cannot be one; the panel's text form.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "game/platform/PrefsStore.h"
#include "game/records/RecordBook.h"
#include "tests/support/SceneFixture.h"

namespace {

using namespace game::records;

struct Offer {
    float before;  // 0: no record yet
    float offered;
    bool kept;
    float after;  // 0: still none
};
void PrintTo(const Offer& c, std::ostream* os) { *os << c.offered << " s offered against " << c.before << " s"; }

class RecordOffer : public ::testing::TestWithParam<Offer> {};

TEST_P(RecordOffer, KeepsOnlyABetterTime) {
    testing_support::SceneFixture f;
    f.usePrefs();
    game::PrefsStore prefs(&f.runtime);
    const Offer& o = GetParam();
    if (o.before > 0) {
        ASSERT_TRUE(offer(prefs, raceTimeKey(2), o.before));
    }
    EXPECT_EQ(offer(prefs, raceTimeKey(2), o.offered), o.kept);
    auto b = best(prefs, raceTimeKey(2));
    if (o.after == 0) {
        EXPECT_FALSE(b);
    } else {
        EXPECT_FLOAT_EQ(b.value_or(-1), o.after);
    }
}

INSTANTIATE_TEST_SUITE_P(
    RecordBook, RecordOffer,
    ::testing::Values(Offer{0, 31.25f, true, 31.25f},          // the first time is the record
                      Offer{31.25f, 30.5f, true, 30.5f},       // a better one replaces it
                      Offer{31.25f, 32, false, 31.25f},        // a worse one does not
                      Offer{31.25f, 31.2504f, false, 31.25f},  // the same to the millisecond does not
                      Offer{0, 0, false, 0},                   // no time is no record
                      Offer{0, -3, false, 0}, Offer{0, std::numeric_limits<float>::infinity(), false, 0},
                      Offer{0, std::nanf(""), false, 0}, Offer{12, 1e9f, false, 12}));  // past what the store holds

TEST(RecordBook, KeysAndTexts) {
    EXPECT_EQ(speedTestKey(100), "RecordSpeedTest_100");
    EXPECT_EQ(raceLapKey(4), "RecordRaceLap_4");
    EXPECT_EQ(waveKey(3), "RecordWave_3");
    EXPECT_EQ(timeText(65.25f), "1:05.25");
    EXPECT_EQ(timeText(9), "0:09.00");
    EXPECT_EQ(timeText(59.999f), "1:00.00");
}

}  // namespace
