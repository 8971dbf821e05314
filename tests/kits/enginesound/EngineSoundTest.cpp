// EngineSound in a running scene: follows the car at the top of its hierarchy, found and
// collected as the game's spawner and selector do.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/audio/AudioSystem.h"
#include "engine/audio/NullAudioOutput.h"
#include "engine/core/Registry.h"
#include "kits/KitTypes.h"
#include "kits/enginesound/EngineSound.h"
#include "kits/enginesound/EngineVoice.h"
#include "kits/enginesound/RpmSource.h"
#include "tests/kits/enginesound/SignalMeasures.h"
#include "tests/support/SceneFixture.h"

namespace kits::enginesound {
namespace {

// Stands in for the vehicle kit's car controller: the RPM and load it would report.
class Engine : public engine::Component, public RpmSource {
public:
    float rpm = 800.0f;
    float load = 0.0f;
    float engineRpm() const override { return rpm; }
    float engineLoad() const override { return load; }
};

// The left channel of the last `seconds` the null output mixed.
std::vector<float> lastMixed(const engine::NullAudioOutput& out, double seconds) {
    const auto& c = out.captured();
    const size_t frames = c.size() / 2, n = size_t(seconds * engine::kAudioSampleRate);
    std::vector<float> left;
    for (size_t i = frames - n; i < frames; ++i) left.push_back(c[2 * i]);
    return left;
}

struct CarScene : ::testing::Test {
    testing_support::SceneFixture f;
    engine::AudioSystem& audio = f.runtime.services().emplace<engine::AudioSystem>(f.runtime);
    engine::Object& car = f.create("Car");
    Engine& engine_ = car.addComponent<Engine>();
    engine::Object& engines = f.create("Engines", &f.create("Body", &car));
    EngineSound& four = engines.addComponent<EngineSound>();
    EngineSound& six = engines.addComponent<EngineSound>();

    void SetUp() override {
        audio.nullOutput()->setCapturing(true);
        four.recipe = "old_four";
        six.recipe = "v6";
        four.setEnabled(false);
        six.setEnabled(false);
    }
};

TEST_F(CarScene, EnabledSoundFollowsTheCarsRpm) {
    f.frames(2);
    EXPECT_EQ(audio.mixer().voiceCount(), 0u) << "disabled sounds are silent";

    six.setEnabled(true);
    ASSERT_TRUE(six.playing());
    EXPECT_EQ(audio.mixer().voiceCount(), 1u);
    engine_.rpm = 3000;
    engine_.load = 1.0f;
    f.run(0.5);
    EXPECT_FLOAT_EQ(six.voice()->targetRpm(), 3000.0f);
    EXPECT_FLOAT_EQ(six.voice()->targetLoad(), 1.0f);
    // The mixed output carries the voice, at the pitch of a six at those revs.
    EXPECT_NEAR(measure::fundamental(lastMixed(*audio.nullOutput(), 0.25)), 150.0, 3.0);
    engine_.rpm = 6000;
    f.run(0.5);
    EXPECT_NEAR(measure::fundamental(lastMixed(*audio.nullOutput(), 0.25)), 300.0, 6.0);

    six.setEnabled(false);
    EXPECT_FALSE(six.playing());
    EXPECT_EQ(audio.mixer().voiceCount(), 0u);
}

TEST_F(CarScene, WithoutACarTheEngineIdles) {
    engine::Object& loose = f.create("Loose");
    EngineSound& s = loose.addComponent<EngineSound>();
    s.recipe = "v8";
    f.frames(2);
    ASSERT_TRUE(s.playing());
    EXPECT_FALSE(s.rpmSource());
    EXPECT_EQ(s.voice()->targetRpm(), 0.0f);  // played as the recipe's idle
    EXPECT_EQ(six.rpmSource(), &engine_);
}

TEST_F(CarScene, FoundAndCollectedOnLiveObjectsOnly) {
    engine::Object& spare = f.create("Spare", &car);
    EngineSound& hidden = spare.addComponent<EngineSound>();
    spare.hide();
    f.frames(1);

    EXPECT_EQ(findFirstEngineSound(f.scene()), &four);
    auto list = collectEngineSounds(car);
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].get(), &four);
    EXPECT_EQ(list[1].get(), &six);

    car.hide();
    EXPECT_EQ(findFirstEngineSound(f.scene()), nullptr);
    EXPECT_TRUE(collectEngineSounds(car).empty());
    EXPECT_FALSE(hidden.playing());

    // A sound switched on while its car is hidden starts when the car is shown.
    six.setEnabled(true);
    EXPECT_FALSE(six.playing());
    car.show();
    EXPECT_TRUE(six.playing());
}

TEST_F(CarScene, RegisteredWithTheRecipesAsChoices) {
    registerKitTypes();
    const engine::ClassInfo* info = engine::Registry::instance().find("EngineSound");
    ASSERT_TRUE(info);
    engine::FieldCheck good, bad;
    info->field("recipe")->check("v6_turbo", good);
    info->field("recipe")->check("v12", bad);
    EXPECT_TRUE(good.ok());
    EXPECT_FALSE(bad.ok());
    EXPECT_TRUE(info->field("volume"));

    // Switching the recipe while it plays changes the voice.
    six.setEnabled(true);
    f.frames(1);
    info->field("recipe")->assign(six, "v10", engine::RefResolver::none());
    f.frames(1);
    ASSERT_TRUE(six.voice());
    EXPECT_EQ(six.voice()->recipe().name, "v10");
    EXPECT_EQ(audio.mixer().voiceCount(), 1u);
}

}  // namespace
}  // namespace kits::enginesound
