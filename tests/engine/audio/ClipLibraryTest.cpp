#include <gtest/gtest.h>

#include <cmath>
#include <fstream>

#include "engine/audio/ClipLibrary.h"

namespace engine {
namespace {

double rms(const std::vector<float>& s, size_t from = 0, size_t to = SIZE_MAX) {
    to = std::min(to, s.size());
    double sum = 0;
    for (size_t i = from; i < to; ++i) sum += double(s[i]) * s[i];
    return to > from ? std::sqrt(sum / double(to - from)) : 0.0;
}

// Sign changes per second over [from, to) frames.
double crossingsPerSecond(const std::vector<float>& s, size_t from, size_t to) {
    int n = 0;
    for (size_t i = from + 1; i < to; ++i) n += (s[i - 1] < 0) != (s[i] < 0);
    return n * double(kAudioSampleRate) / double(to - from);
}

std::shared_ptr<const AudioClip> load(const std::string& clips) {
    ClipLibrary lib;
    std::vector<std::string> errors;
    EXPECT_TRUE(lib.loadText(R"({"clips": {)" + clips + "}}", "test.json", errors))
        << (errors.empty() ? "" : errors.front());
    return lib.get("a");
}

TEST(ClipRecipe, SequenceLayerAndDelayGiveTheExpectedLength) {
    // 0.1 s tone, 0.05 s gap, then a layer (0.2 s noise beside a tone delayed 0.1 s lasting
    // 0.15 s) -> 0.1 + 0.05 + 0.25 = 0.4 s; repeated twice with the gap between -> 0.85 s.
    auto clip = load(R"("a": {"type": "sequence", "gap": 0.05, "repeat": 2, "items": [
        {"type": "tone", "frequency": 300, "duration": 0.1},
        {"type": "layer", "items": [
            {"type": "noise", "color": "pink", "duration": 0.2},
            {"type": "tone", "wave": "saw", "frequency": 200, "duration": 0.15, "delay": 0.1}]}]})");
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->samples.size(), size_t(0.85 * kAudioSampleRate));
    const size_t ms = kAudioSampleRate / 1000;
    EXPECT_GT(rms(clip->samples, 10 * ms, 90 * ms), 0.3);     // the first tone
    EXPECT_LT(rms(clip->samples, 101 * ms, 149 * ms), 1e-6);  // the gap is silent
    EXPECT_GT(rms(clip->samples, 160 * ms, 390 * ms), 0.1);   // the layer
}

TEST(ClipRecipe, TonePitchSweepAndPeak) {
    auto clip = load(R"("a": {"type": "tone", "frequency": 200, "frequencyEnd": 800, "sweep": "linear",
                              "duration": 1.0, "peak": 0.5})");
    ASSERT_TRUE(clip);
    // Linear sweep: 275 Hz mean over the first quarter, 725 Hz over the last.
    const size_t q = kAudioSampleRate / 4;
    EXPECT_NEAR(crossingsPerSecond(clip->samples, 0, q), 2 * 275.0, 8.0);
    EXPECT_NEAR(crossingsPerSecond(clip->samples, 3 * q, 4 * q), 2 * 725.0, 8.0);
    float loudest = 0;
    for (float s : clip->samples) loudest = std::max(loudest, std::abs(s));
    EXPECT_FLOAT_EQ(loudest, 0.5f);

    auto square = load(R"("a": {"type": "tone", "wave": "square", "frequency": 440, "duration": 0.5})");
    EXPECT_NEAR(crossingsPerSecond(square->samples, 0, square->samples.size()), 880.0, 6.0);
}

TEST(ClipLibrary, ShippedRecipesAllLoadAndSound) {
    ClipLibrary lib;
    std::vector<std::string> errors;
    ASSERT_TRUE(lib.loadFile(ClipLibrary::defaultPath(), errors)) << errors.front();
    for (const char* name : {"click", "step", "cash", "fail", "scream", "gunshot", "reload", "zombie_groan", "hit",
                             "countdown_beep", "start_horn", "ui_open"}) {
        auto clip = lib.get(name);
        ASSERT_TRUE(clip) << name;
        EXPECT_GT(clip->seconds(), 0.005) << name;
        EXPECT_LT(clip->seconds(), 3.0) << name;
        EXPECT_GT(rms(clip->samples), 0.01) << name << " is silent";
        for (float s : clip->samples) ASSERT_LE(std::abs(s), 1.0f) << name;
    }
    // Noise is seeded by name: a second load makes the same samples, so runs repeat.
    ClipLibrary again;
    ASSERT_TRUE(again.loadFile(ClipLibrary::defaultPath(), errors));
    EXPECT_EQ(again.get("gunshot")->samples, lib.get("gunshot")->samples);
    EXPECT_FALSE(lib.get("no_such_clip"));
}

struct BadRecipe {
    const char* json;
    const char* error;  // expected in full among the reported problems
};
void PrintTo(const BadRecipe& c, std::ostream* os) { *os << c.error; }

class BadRecipes : public ::testing::TestWithParam<BadRecipe> {};

TEST_P(BadRecipes, ReportFileAndPointerAndLoadNothing) {
    ClipLibrary lib;
    std::vector<std::string> errors;
    ASSERT_TRUE(lib.loadText(R"({"clips": {"keep": {"type": "silence", "duration": 0.1}}})", "ok.json", errors));
    EXPECT_FALSE(lib.loadText(GetParam().json, "sounds.json", errors));
    bool found = false;
    for (const std::string& e : errors) found = found || e == GetParam().error;
    EXPECT_TRUE(found) << "got: " << (errors.empty() ? "(nothing)" : errors.front());
    EXPECT_TRUE(lib.get("keep")) << "a failed load keeps what was loaded";
}

INSTANTIATE_TEST_SUITE_P(
    ClipLibrary, BadRecipes,
    ::testing::Values(
        // broken syntax names the line
        BadRecipe{"{\"clips\": {\n\"a\": {\"type\": \"tone\",}}}",
                  "sounds.json: /: not valid JSON: parse error at line 2, column 22: syntax error while parsing object "
                  "key - unexpected '}'; expected string literal"},
        // the root must have clips
        BadRecipe{R"({"clip": {}})", "sounds.json: /: missing required key \"clips\""},
        // an unknown waveform
        BadRecipe{R"({"clips": {"a": {"type": "tone", "wave": "sawtooth", "frequency": 100, "duration": 1}}})",
                  "sounds.json: /clips/a/wave: \"sawtooth\" is not one of: sine, square, saw, triangle"},
        // a typo in a key, deep in a layer
        BadRecipe{
            R"({"clips": {"a": {"type": "layer", "items": [{"type": "noise", "duration": 1, "colour": "pink"}]}}})",
            "sounds.json: /clips/a/items/0/colour: unknown key (expected one of: type, delay, gain, duration, "
            "envelope, lowpass, highpass, color)"},
        // a tone needs its frequency
        BadRecipe{R"({"clips": {"a": {"type": "tone", "duration": 1}}})",
                  "sounds.json: /clips/a: missing required key \"frequency\""},
        // a frequency above what 48 kHz can carry
        BadRecipe{R"({"clips": {"a": {"type": "tone", "frequency": 30000, "duration": 1}}})",
                  "sounds.json: /clips/a/frequency: 30000 is out of range [1, 24000]"},
        // an envelope longer than its note
        BadRecipe{
            R"({"clips": {"a": {"type": "noise", "duration": 0.1, "envelope": {"attack": 0.05, "release": 0.08}}}})",
            "sounds.json: /clips/a/envelope: attack + decay + release (0.13s) is longer than the duration (0.1s)"},
        // an empty sequence
        BadRecipe{R"({"clips": {"a": {"type": "sequence", "items": []}}})",
                  "sounds.json: /clips/a/items: expected a non-empty array of sounds"},
        // a clip far too long to hold
        BadRecipe{
            R"({"clips": {"a": {"type": "sequence", "repeat": 100, "items": [{"type": "silence", "duration": 1}]}}})",
            "sounds.json: /clips/a: the clip lasts 100.000s, more than the 30s allowed"},
        // keys with "/" are escaped in the pointer
        BadRecipe{R"({"clips": {"a/b": {"type": "hum", "duration": 1}}})",
                  "sounds.json: /clips/a~1b/type: \"hum\" is not one of: tone, noise, silence, sequence, layer"}));

TEST(ClipLibrary, MissingFileIsReported) {
    EXPECT_EQ(ClipLibrary::validateFile("/no/such/sounds.json"),
              std::vector<std::string>{"/no/such/sounds.json: /: cannot open the file"});
    EXPECT_TRUE(ClipLibrary::validateFile(ClipLibrary::defaultPath()).empty());
}

}  // namespace
}  // namespace engine
