/*
 * Renders engine voices straight into sample buffers, without an audio device or scene, and
 * measures the result. Steady renders are checked for pitch, turbo whistle and limiter bursts,
 * while other tests cover gliding between speeds and repeatable noise. The recipes come from the
 * shipped book, whose loading is tested here too, along with the messages it gives for malformed
 * JSON.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/scene/ContentDir.h"
#include "kits/enginesound/EngineRecipeBook.h"
#include "kits/enginesound/EngineVoice.h"
#include "tests/kits/enginesound/SignalMeasures.h"

namespace kits::enginesound {
namespace {

using namespace measure;

// Hands back a default recipe when the name is missing, so the caller still has a valid reference
// and the test goes on after recording the failure. The fallback is static because it must outlive
// the call.
const EngineRecipe& shipped(const char* name) {
    const EngineRecipe* r = EngineRecipeBook::shipped().find(name);
    EXPECT_TRUE(r) << name << " is not in content/sounds.json";
    static const EngineRecipe fallback;
    return r ? *r : fallback;
}

// Plays the voice at a steady RPM and load; returns `seconds` of output after it settles.
std::vector<float> render(const EngineRecipe& recipe, float rpm, float load, double seconds, double settle = 1.0) {
    // A new voice for each render keeps glide, boost and noise from carrying over between
    // measurements.
    EngineVoice voice(recipe);
    voice.setRpm(rpm);
    voice.setLoad(load);
    // The settling part is generated and thrown away, because the voice moves towards its RPM and
    // load over time instead of jumping there.
    std::vector<float> skip(size_t(settle * kRate));
    voice.generate(skip.data(), int(skip.size()));
    std::vector<float> out(size_t(seconds * kRate));
    voice.generate(out.data(), int(out.size()));
    return out;
}

// One row of the pitch table. A four-stroke cylinder fires once in two turns, so four cylinders at
// 1500 RPM give 1500 / 60 * 4 / 2 = 50 Hz. For an RPM outside the recipe's range, hz is worked out
// from the idle or limiter RPM instead.
struct PitchCase {
    const char* recipe;
    float rpm;
    float load;
    double hz;  // rpm / 60 * cylinders / 2
    // An uneven beat repeats exactly only once a crank cycle: its firing period must stand
    // out, though the lowest strong periodicity may be the cycle's.
    bool uneven = false;
};
// GoogleTest finds this overload by the argument's namespace and uses it to print the row in a
// failure.
void PrintTo(const PitchCase& c, std::ostream* os) { *os << c.recipe << " at " << c.rpm << " rpm, load " << c.load; }

class EnginePitch : public ::testing::TestWithParam<PitchCase> {};

TEST_P(EnginePitch, FundamentalIsTheFiringFrequency) {
    const PitchCase& c = GetParam();
    const EngineRecipe& recipe = shipped(c.recipe);
    // Checks the arithmetic by itself first, so a wrong formula can be told from a wrong sound.
    EXPECT_NEAR(EngineVoice(recipe).firingFrequency(c.rpm), c.hz, 1e-4);
    // fundamental() tries lags up to 0.05 s, so 0.25 s of sound leaves 0.2 s to correlate: ten
    // periods at 50 Hz, the lowest pitch in the table.
    const std::vector<float> s = render(recipe, c.rpm, c.load, 0.25);
    // At 3000 RPM a crank cycle of two turns lasts 40 ms, or 25 Hz, which fundamental() could
    // return in place of the 200 Hz beat. Uneven engines are therefore measured at the expected
    // period itself.
    if (c.uneven)
        EXPECT_GT(periodicityAt(s, c.hz), 0.5);
    else
        EXPECT_NEAR(fundamental(s), c.hz, 0.02 * c.hz);
    // Samples must stay within full scale. ASSERT ends the test at the first one outside, where
    // EXPECT could report thousands.
    for (float x : s) ASSERT_LE(std::abs(x), 1.0f);
}

// The two rows outside the RPM range test the clamping in both the formula and the sound: the v10
// asked for 400 plays 1000 / 60 * 10 / 2 = 83.3333 Hz.
INSTANTIATE_TEST_SUITE_P(
    EngineVoice, EnginePitch,
    ::testing::Values(PitchCase{"old_four", 1500, 0.5f, 50.0},   // four cylinders, part throttle
                      PitchCase{"old_four", 4500, 0.5f, 150.0},  // three times the RPM, three times the pitch
                      PitchCase{"v6", 1500, 1.0f, 75.0}, PitchCase{"v6", 3000, 1.0f, 150.0},
                      PitchCase{"v6", 6000, 0.0f, 300.0},        // coasting keeps the pitch
                      PitchCase{"v6_turbo", 4500, 1.0f, 225.0},  // the whistle does not mask the beat
                      PitchCase{"v8", 3000, 0.0f, 200.0, true},  // eight cylinders, burbling
                      PitchCase{"v8", 6000, 1.0f, 400.0, true}, PitchCase{"v10", 2000, 0.5f, 166.6667},
                      PitchCase{"v10", 400, 0.5f, 83.3333},        // below idle plays idle (1000)
                      PitchCase{"old_four", 9000, 0.5f, 200.0}));  // above the limiter plays the limiter (6000)

TEST(EngineVoice, PitchGlidesWhenTheRpmChanges) {
    const EngineRecipe& recipe = shipped("v6");
    EngineVoice voice(recipe);
    voice.setRpm(2000);
    // Half a second of samples. The first pass lets the voice settle at 2000 RPM, or 100 Hz, so
    // the change that follows is a real glide.
    std::vector<float> s(size_t(kRate) / 2);
    voice.generate(s.data(), int(s.size()));
    voice.setRpm(5000);
    voice.generate(s.data(), int(s.size()) / 2);  // the glide takes well under 0.25 s
    // Overwrites the whole buffer, so no sample from the glide reaches the measurement. Six
    // cylinders at 5000 RPM fire at 5000 / 60 * 6 / 2 = 250 Hz.
    voice.generate(s.data(), int(s.size()));
    EXPECT_NEAR(fundamental(s), 250.0, 5.0);
}

TEST(EngineVoice, TurboWhistlesOnBoostOnly) {
    // At 5500 RPM and full throttle the boost sits near 0.7: the whistle is around 6 kHz.
    const double plainFull = bandLevel(render(shipped("v6"), 5500, 1.0f, 0.5, 3.0), 6000, 1.5);
    // The settling time is 3 s here, in place of the usual 1 s, to let the boost build up. With a
    // q of 1.5 the band around 6 kHz is about 4 kHz wide, so the whistle need not sit exactly at
    // its centre.
    const double turboFull = bandLevel(render(shipped("v6_turbo"), 5500, 1.0f, 0.5, 3.0), 6000, 1.5);
    const double turboShut = bandLevel(render(shipped("v6_turbo"), 5500, 0.0f, 0.5, 3.0), 6000, 1.5);
    const double plainShut = bandLevel(render(shipped("v6"), 5500, 0.0f, 0.5, 3.0), 6000, 1.5);
    // The plain v6 is the yardstick because ordinary engine sound has energy in this band as well;
    // an absolute level would not single out the whistle.
    EXPECT_GT(turboFull, 1.8 * plainFull);
    EXPECT_NEAR(turboShut, plainShut, 0.2 * plainShut) << "no load, no boost, no whistle";
}

TEST(EngineVoice, LimiterCutsTheFuelInBursts) {
    for (const char* name : {"old_four", "v8"}) {
        const EngineRecipe& recipe = shipped(name);
        // 3 % below the limiter the level must stay steady. For old_four, limited at 6000, that is
        // 5820 RPM, and the second render asks for 6600.
        const double below = levelSwing(render(recipe, 0.97f * recipe.limiterRpm, 1.0f, 1.0));
        // levelSwing() is the deviation over the mean of 5 ms levels. Sound that is fully on half
        // the time and silent the other half would score 1, so 0.5 needs deep, repeated cuts.
        const double on = levelSwing(render(recipe, 1.1f * recipe.limiterRpm, 1.0f, 1.0));
        EXPECT_LT(below, 0.15) << name;
        EXPECT_GT(on, 0.5) << name;
    }
}

TEST(EngineVoice, SameSeedSameSamplesOtherSeedOtherNoise) {
    const EngineRecipe& recipe = shipped("v8");
    // Builds a new voice on each call, so equal output means the samples depend on the seed and
    // settings alone.
    auto play = [&](uint32_t seed) {
        EngineVoice v(recipe, seed);
        v.setRpm(2500);
        v.setLoad(0.7f);
        std::vector<float> s(4800);
        v.generate(s.data(), int(s.size()));
        return s;
    };
    EXPECT_EQ(play(7), play(7));
    EXPECT_NE(play(7), play(8));
}

TEST(EngineRecipeBook, ShippedEnginesAllLoad) {
    std::vector<std::string> errors;
    // Loads into a book of its own to have the error messages at hand if the file is rejected.
    EngineRecipeBook book;
    ASSERT_TRUE(book.loadFile(engine::ContentDir::standard().sounds(), errors)) << errors.front();
    // The names come in character order, not numeric order: v10 precedes v6 because 1 sorts before
    // 6.
    EXPECT_EQ(book.names(), (std::vector<std::string>{"old_four", "v10", "v6", "v6_turbo", "v8"}));
    EXPECT_GT(book.find("v6_turbo")->turbo.whistle, 0.0f);
    EXPECT_EQ(book.find("v6")->turbo.whistle, 0.0f);
    EXPECT_FALSE(book.find("v12"));
}

struct BadEngine {
    const char* json;
    const char* error;
};
void PrintTo(const BadEngine& c, std::ostream* os) { *os << c.error; }

class BadEngines : public ::testing::TestWithParam<BadEngine> {};

TEST_P(BadEngines, AreReportedWithTheirPointer) {
    EngineRecipeBook book;
    std::vector<std::string> errors;
    // The second argument is the name put in front of the messages; the JSON itself comes from the
    // row.
    EXPECT_FALSE(book.loadText(GetParam().json, "sounds.json", errors));
    bool found = false;
    // The whole message must match, but it may stand anywhere in the list, since one fault may
    // lead to further errors.
    for (const std::string& e : errors) found = found || e == GetParam().error;
    EXPECT_TRUE(found) << "got: " << (errors.empty() ? "(nothing)" : errors.front());
    // A rejected text must leave no half-read engine behind in the book.
    EXPECT_EQ(book.size(), 0u);
}

// A message joins the file name, the JSON pointer and the complaint. An absent key is reported at
// the object that lacks it, so the resonance without a frequency gives /engines/e/resonances/0,
// while a bad or unknown key is named in the pointer itself.
INSTANTIATE_TEST_SUITE_P(EngineRecipeBook, BadEngines,
                         ::testing::Values(
                             // no engines at all
                             BadEngine{R"({"clips": {}})", "sounds.json: /: missing required key \"engines\""},
                             // cylinders are whole and at least one
                             BadEngine{R"({"engines": {"e": {"cylinders": 0}}})",
                                       "sounds.json: /engines/e/cylinders: 0 is out of range [1, 16]"},
                             BadEngine{R"({"engines": {"e": {"cylinders": 4.5}}})",
                                       "sounds.json: /engines/e/cylinders: expected a whole number"},
                             // the limiter must be above idle
                             BadEngine{R"({"engines": {"e": {"cylinders": 4, "idleRpm": 3000, "limiterRpm": 2000}}})",
                                       "sounds.json: /engines/e/limiterRpm: must be above idleRpm"},
                             // a misspelt turbo key
                             BadEngine{R"({"engines": {"e": {"cylinders": 6, "turbo": {"whistel": 0.1}}}})",
                                       "sounds.json: /engines/e/turbo/whistel: unknown key (expected one of: whistle, "
                                       "minFrequency, maxFrequency, spool, onsetRpm, blowoff)"},
                             // a resonance needs its frequency
                             BadEngine{R"({"engines": {"e": {"cylinders": 6, "resonances": [{"q": 2}]}}})",
                                       "sounds.json: /engines/e/resonances/0: missing required key \"frequency\""}));

}  // namespace
}  // namespace kits::enginesound
