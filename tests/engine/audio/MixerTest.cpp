#include <gtest/gtest.h>

#include <SDL.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <thread>
#include <utility>
#include <vector>

#include "engine/audio/AudioSystem.h"
#include "engine/audio/Mixer.h"
#include "engine/audio/NullAudioOutput.h"
#include "engine/audio/SdlAudioOutput.h"
#include "engine/core/Runtime.h"

namespace engine {
namespace {

// A clip holding one constant level, so sums in the mix can be read off exactly.
std::shared_ptr<const AudioClip> constantClip(float level, double seconds) {
    auto clip = std::make_shared<AudioClip>();
    clip->name = "constant";
    clip->samples.assign(size_t(seconds * kAudioSampleRate), level);
    return clip;
}

// Left channel of frame `frame` of a capture.
float left(const NullAudioOutput& out, size_t frame) { return out.captured()[2 * frame]; }

struct MixerFixture : ::testing::Test {
    MixerFixture() { out.setCapturing(true); }
    Mixer mixer;
    NullAudioOutput out{mixer};
    void run(double seconds) {
        for (int i = 0; i < int(std::lround(seconds * 60)); ++i) out.tick(1.0 / 60.0);
    }
};

TEST_F(MixerFixture, SecondOneShotOverlapsTheFirstWithoutCuttingIt) {
    auto clip = constantClip(0.2f, 0.5);
    const VoiceId first = mixer.play(clip);
    run(0.25);
    const VoiceId second = mixer.play(clip);
    EXPECT_NE(first, second);
    EXPECT_EQ(mixer.voiceCount(), 2u);
    run(0.6);

    const size_t quarter = kAudioSampleRate / 4;
    EXPECT_FLOAT_EQ(left(out, 100), 0.2f);                // the first alone
    EXPECT_FLOAT_EQ(left(out, quarter + 100), 0.4f);      // both at once
    EXPECT_FLOAT_EQ(left(out, 2 * quarter + 100), 0.2f);  // the first ended on time; second on
    EXPECT_FLOAT_EQ(left(out, 3 * quarter - 10), 0.2f);
    EXPECT_FLOAT_EQ(left(out, 3 * quarter + 10), 0.0f);  // and then silence
    EXPECT_FALSE(mixer.isPlaying(first));
    EXPECT_FALSE(mixer.isPlaying(second));
    EXPECT_EQ(mixer.voiceCount(), 0u);
}

TEST_F(MixerFixture, LoopingVoicePlaysOnUntilStopped) {
    auto clip = constantClip(0.5f, 0.1);
    const VoiceId id = mixer.play(clip, {.volume = 0.5f, .loop = true});
    run(0.35);
    ASSERT_TRUE(mixer.isPlaying(id));
    EXPECT_NEAR(*mixer.position(id), 0.05, 1e-3);  // 0.35 s into a 0.1 s loop
    EXPECT_FLOAT_EQ(left(out, size_t(0.3 * kAudioSampleRate)), 0.25f);

    mixer.stop(id);
    EXPECT_FALSE(mixer.isPlaying(id));
    EXPECT_FALSE(mixer.position(id));
    out.clearCaptured();
    run(0.1);
    EXPECT_FLOAT_EQ(left(out, 10), 0.0f);
    mixer.stop(id);  // stopping an ended voice does nothing
    mixer.setVolume(VoiceId{}, 1.0f);
}

// A stream counting up, to check the mixer pulls it frame by frame without gaps.
struct Ramp : VoiceStream {
    float next = 0.0f;
    void generate(float* out, int frames) override {
        for (int i = 0; i < frames; ++i) out[i] = (next += 1e-5f);
    }
};

TEST_F(MixerFixture, StreamIsPulledContinuouslyAndPanned) {
    auto ramp = std::make_shared<Ramp>();
    const VoiceId id = mixer.playStream(ramp, {.pan = 1.0f});
    run(0.5);
    const size_t frames = out.captured().size() / 2;
    ASSERT_EQ(frames, size_t(kAudioSampleRate / 2));
    for (size_t f = 1; f < frames; f += 997) {
        EXPECT_FLOAT_EQ(out.captured()[2 * f], 0.0f) << "full right leaves the left silent";
        EXPECT_NEAR(out.captured()[2 * f + 1], 1e-5f * float(f + 1), 1e-4f);
    }
    EXPECT_TRUE(mixer.isPlaying(id));
    mixer.stop(id);
    EXPECT_EQ(ramp.use_count(), 1) << "a stopped stream is released";
}

TEST_F(MixerFixture, VolumeChangeRampsInsteadOfStepping) {
    const VoiceId id = mixer.play(constantClip(1.0f, 1.0), {.volume = 1.0f});
    out.tick(1.0 / 60.0);
    mixer.setVolume(id, 0.0f);
    out.tick(1.0 / 60.0);
    const size_t block = kAudioSampleRate / 60;
    EXPECT_GT(left(out, block + block / 4), 0.5f);
    EXPECT_LT(left(out, block + 3 * block / 4), 0.5f);
    EXPECT_NEAR(left(out, 2 * block - 1), 0.0f, 1e-3f);
}

// The player's effects and engine volumes scale their own group's voices only.
TEST_F(MixerFixture, GroupVolumesScaleOnlyTheirOwnVoices) {
    mixer.setGroupVolume(VoiceGroup::Effects, 0.5f);
    mixer.setGroupVolume(VoiceGroup::Engine, 0.0f);
    mixer.play(constantClip(0.2f, 1.0), {.loop = true});
    mixer.play(constantClip(0.3f, 1.0), {.loop = true, .group = VoiceGroup::Engine});
    run(0.1);
    const size_t block = kAudioSampleRate / 60;
    EXPECT_NEAR(left(out, block / 2), 0.1f, 1e-5f);
    mixer.setGroupVolume(VoiceGroup::Engine, 1.0f);
    run(0.1);
    EXPECT_NEAR(left(out, out.captured().size() / 2 - 1), 0.4f, 1e-5f);
}

TEST_F(MixerFixture, SumIsClampedAndTicksKeepExactTime) {
    auto loud = constantClip(0.8f, 2.0);
    mixer.play(loud);
    mixer.play(loud);
    // 144 ticks of 1/144 s: the fractional frames must add up to exactly one second.
    for (int i = 0; i < 144; ++i) out.tick(1.0 / 144.0);
    EXPECT_EQ(out.framesMixed(), uint64_t(kAudioSampleRate));
    EXPECT_FLOAT_EQ(left(out, 10), 1.0f);
}

// Headless output that is not capturing: the voices move on and end on the same frames as
// mixed ones, with no samples made; a stream is skipped rather than generated.
TEST(NullAudioOutput, WithoutCaptureVoicesPlayOnAndEndAsWhenMixed) {
    Mixer mixed, advanced;
    NullAudioOutput capturing{mixed}, silent{advanced};
    capturing.setCapturing(true);
    struct Counted : Ramp {
        int skipped = 0;
        void skip(int frames) override { skipped += frames; }
    };
    auto stream = std::make_shared<Counted>();
    std::vector<std::pair<VoiceId, VoiceId>> ids;
    auto both = [&](std::shared_ptr<const AudioClip> clip, VoiceParams p) {
        ids.emplace_back(mixed.play(clip, p), advanced.play(clip, p));
    };
    both(constantClip(0.2f, 0.3), {});              // a one-shot ending mid-run
    both(constantClip(0.2f, 0.1), {.loop = true});  // a loop wrapping three times
    both(constantClip(0.2f, 1.0 / 60.0), {});       // one ending at a tick's very end
    advanced.playStream(stream);
    for (int tick = 0; tick < 21; ++tick) {
        capturing.tick(1.0 / 60.0);
        silent.tick(1.0 / 60.0);
        for (auto [m, a] : ids) {
            ASSERT_EQ(mixed.isPlaying(m), advanced.isPlaying(a)) << "tick " << tick;
            if (mixed.isPlaying(m)) {
                EXPECT_DOUBLE_EQ(*mixed.position(m), *advanced.position(a));
            }
        }
    }
    EXPECT_FALSE(advanced.isPlaying(ids[0].second));
    EXPECT_TRUE(advanced.isPlaying(ids[1].second));
    EXPECT_EQ(silent.framesMixed(), capturing.framesMixed());
    EXPECT_TRUE(silent.captured().empty());
    EXPECT_EQ(stream->skipped, int(silent.framesMixed()));
    EXPECT_FLOAT_EQ(stream->next, 0.0f) << "no sample generated";
}

TEST(SdlAudioOutput, DeviceThreadPullsFromTheMixer) {
    // The dummy driver runs a real device thread with no sound card.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    Mixer mixer;
    std::string error;
    auto out = SdlAudioOutput::open(mixer, error);
    ASSERT_TRUE(out) << error;
    EXPECT_EQ(out->driver(), "dummy");
    mixer.play(constantClip(0.1f, 0.05));
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (mixer.framesMixed() < 2 * kAudioSampleRate / 10 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_GE(mixer.framesMixed(), uint64_t(2 * kAudioSampleRate / 10));
    out->tick(0.0);
    EXPECT_EQ(mixer.voiceCount(), 0u) << "the short clip ended on the device thread";
    out.reset();
    unsetenv("SDL_AUDIODRIVER");
}

TEST(SdlAudioOutput, TheSoundSystemSwitchesToTheDeviceOrStaysOnNullWithAWarning) {
    Runtime runtime;
    AudioSystem audio(runtime);
    std::string warning;
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    EXPECT_FALSE(audio.openDevice(openSdlAudioOutput, warning));
    unsetenv("SDL_AUDIODRIVER");
    EXPECT_STREQ(audio.output().kind(), "null");
    EXPECT_NE(warning.find("sound is mixed but not played"), std::string::npos) << warning;

    // A front end that gives no device gets the same.
    std::string none;
    EXPECT_FALSE(audio.openDevice(nullptr, none));
    EXPECT_NE(none.find("no sound device"), std::string::npos) << none;
    EXPECT_NE(audio.nullOutput(), nullptr);

    setenv("SDL_AUDIODRIVER", "dummy", 1);
    std::string unused;
    EXPECT_TRUE(audio.openDevice(openSdlAudioOutput, unused)) << unused;
    EXPECT_STREQ(audio.output().kind(), "sdl");
    EXPECT_EQ(audio.nullOutput(), nullptr);
    // Already on the device: kept, not opened twice.
    EXPECT_TRUE(audio.openDevice(nullptr, unused));
    EXPECT_STREQ(audio.output().kind(), "sdl");
    unsetenv("SDL_AUDIODRIVER");
}

}  // namespace
}  // namespace engine
