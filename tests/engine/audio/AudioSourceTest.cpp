// AudioSource in a running scene: plays through the runtime's mixer and reports each play.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/EngineTypes.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/NullAudioOutput.h"
#include "engine/core/Registry.h"
#include "tests/support/SceneFixture.h"

namespace engine {
namespace {

// Shared set-up for the tests that need sound: a scene whose runtime mixes into a null output that
// keeps its samples, so a test can check three things: the mixer's voices, the samples themselves
// and the events reported.
struct AudioScene : ::testing::Test {
    testing_support::SceneFixture f;
    // Declared after `f` because its initialiser uses `f.runtime`; members are built in
    // declaration order.
    AudioSystem& audio = f.runtime.services().emplace<AudioSystem>(f.runtime);
    std::vector<nlohmann::json> events;

    void SetUp() override {
        std::vector<std::string> errors;
        // A failed load ends SetUp here, before capturing and the event sink are set.
        ASSERT_TRUE(audio.loadClips(ClipLibrary::defaultPath(), errors));
        audio.nullOutput()->setCapturing(true);
        f.runtime.events().setSink([this](const nlohmann::json& e) { events.push_back(e); });
    }
    // RMS of the left channel over the captured frames [from, to).
    double level(size_t from, size_t to) {
        // Captured samples are interleaved stereo, so frame i has its left sample at 2 * i, and
        // callers halve the sample count to get frames. Left samples 0.3 and 0.4 over two frames
        // give sqrt(0.25 / 2), about 0.35. `to` must be greater than `from`: an empty range
        // divides zero by zero and yields NaN.
        const auto& c = audio.nullOutput()->captured();
        double sum = 0;
        for (size_t i = from; i < to; ++i) sum += double(c[2 * i]) * c[2 * i];
        return std::sqrt(sum / double(to - from));
    }
};

TEST_F(AudioScene, OneShotsOverlapAndEachIsReported) {
    Object& fx = f.create("Canvas");
    Object& child = f.create("Fx", &fx);
    AudioSource& src = child.addComponent<AudioSource>();
    f.frames(1);
    src.playOneShot("zombie_groan");  // 1.3 s
    f.run(0.5);
    src.playOneShot("zombie_groan");
    EXPECT_EQ(audio.mixer().voiceCount(), 2u) << "the second did not cut off the first";
    f.run(0.5);
    EXPECT_EQ(audio.mixer().voiceCount(), 2u);
    f.run(0.5);  // 1.5 s: the first has ended, the second plays on
    EXPECT_EQ(audio.mixer().voiceCount(), 1u);
    // The second groan began at 0.5 s and lasts 1.3 s, so it ends near 1.8 s; at 2.0 s both are
    // over.
    f.run(0.5);
    EXPECT_EQ(audio.mixer().voiceCount(), 0u);

    const nlohmann::json play = {{"event", "play"}, {"source", "/Canvas/Fx"}, {"clip", "zombie_groan"}};
    // Comparing the whole list also proves that a clip reaching its end reports nothing.
    EXPECT_EQ(events, (std::vector<nlohmann::json>{play, play}));
    EXPECT_GT(level(0, audio.nullOutput()->captured().size() / 2), 0.01);

    src.playOneShot("");  // nothing to play, nothing reported
    EXPECT_EQ(events.size(), 2u);
}

TEST_F(AudioScene, OwnClipRestartsLoopsAndStopsWhenHidden) {
    Object& obj = f.create("Horn");
    AudioSource& src = obj.addComponent<AudioSource>();
    src.clip.name = "start_horn";
    src.setLoop(true);
    f.frames(1);
    src.play();
    src.play();  // restarts rather than doubling
    EXPECT_EQ(audio.mixer().voiceCount(), 1u);
    f.run(2.0);  // well past the 0.8 s clip
    EXPECT_TRUE(src.isPlaying());

    src.playOneShot("gunshot");
    obj.hide();  // the looping clip stops; the one-shot plays out
    EXPECT_FALSE(src.isPlaying());
    EXPECT_EQ(audio.mixer().voiceCount(), 1u);
    f.run(1.0);
    EXPECT_EQ(audio.mixer().voiceCount(), 0u);
    // Two from play(), the restart included, and one from the gunshot; looping round and being
    // hidden add none.
    EXPECT_EQ(events.size(), 3u);
}

TEST_F(AudioScene, StopSilencesOneShotsToo) {
    AudioSource& src = f.create("Src").addComponent<AudioSource>();
    src.setVolume(0.5f);
    f.frames(1);
    src.playOneShot("scream");
    src.playOneShot("scream");
    src.stop();
    // No frame runs between stop() and this check, so the voices must go at once.
    EXPECT_EQ(audio.mixer().voiceCount(), 0u);
    audio.nullOutput()->clearCaptured();
    f.frames(5);
    // Exact zero is meant: no tail may be left. It also needs the five frames to have captured
    // something, since the NaN of an empty capture equals nothing.
    EXPECT_EQ(level(0, audio.nullOutput()->captured().size() / 2), 0.0);
}

TEST_F(AudioScene, PlayOnAwakeStartsWhenShown) {
    Object& obj = f.create("Banner");
    // Hidden before the component is added, so the clip and the flag are in place by the time the
    // object is first shown.
    obj.hide();
    AudioSource& src = obj.addComponent<AudioSource>();
    src.clip.name = "countdown_beep";
    src.playOnAwake = true;
    f.frames(2);
    EXPECT_TRUE(events.empty());
    obj.show();
    // Checked without running a frame: show() itself has to start the clip.
    EXPECT_TRUE(src.isPlaying());
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0]["clip"], "countdown_beep");
}

TEST_F(AudioScene, RegisteredForSceneDataAndTheConsole) {
    registerEngineTypes();
    const ClassInfo* info = Registry::instance().find("AudioSource");
    ASSERT_TRUE(info);
    for (const char* field : {"clip", "volume", "loop", "playOnAwake"}) EXPECT_TRUE(info->field(field)) << field;

    Object& obj = f.create("Shop");
    AudioSource& src = obj.addComponent<AudioSource>();
    FieldCheck check;
    // The check only judges the value; the source is changed by the assign that follows.
    info->field("clip")->check("cash", check);
    EXPECT_TRUE(check.ok());
    info->field("clip")->assign(src, "cash", RefResolver::none());
    info->field("volume")->assign(src, 0.25, RefResolver::none());
    // Read back through the registry, so the field's write and read must agree.
    EXPECT_EQ(info->readAll(src)["clip"], "cash");
    EXPECT_FLOAT_EQ(src.volume(), 0.25f);
    f.frames(1);

    std::string error;
    EXPECT_TRUE(callOperation(obj, "AudioSource", "play", nullptr, &error)) << error;
    EXPECT_TRUE(callOperation(obj, "AudioSource", "playOneShot", "fail", &error)) << error;
    ASSERT_EQ(events.size(), 2u);
    // The first event is play() with the assigned "cash"; this second one carries the clip passed
    // as the operation's argument.
    EXPECT_EQ(events[1], (nlohmann::json{{"event", "play"}, {"source", "/Shop"}, {"clip", "fail"}}));
    EXPECT_EQ(audio.mixer().voiceCount(), 2u);
    EXPECT_TRUE(callOperation(obj, "AudioSource", "stop", nullptr, &error)) << error;
    EXPECT_EQ(audio.mixer().voiceCount(), 0u);
}

// Uses no AudioScene, so no AudioSystem is ever put into the services.
TEST(AudioSource, WithoutAudioSystemStillReportsAndStaysQuiet) {
    testing_support::SceneFixture f;
    std::vector<nlohmann::json> events;
    f.runtime.events().setSink([&](const nlohmann::json& e) { events.push_back(e); });
    AudioSource& src = f.create("A").addComponent<AudioSource>();
    src.clip.name = "click";
    f.frames(1);
    src.play();
    src.playOneShot("hit");
    src.stop();
    EXPECT_FALSE(src.isPlaying());
    // play() and playOneShot() report one event each even with no mixer to play them; stop()
    // reports none.
    EXPECT_EQ(events.size(), 2u);
}

}  // namespace
}  // namespace engine
