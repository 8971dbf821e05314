// EngineSound: a component that, while enabled and live, plays a synthesised engine voice
// following the RPM and load of the car at the top of its object hierarchy.
//
// The car is the first component of the root object that is a RpmSource; without one the
// engine idles. A car usually carries one EngineSound per engine model under an "Engines"
// object, disabled in scene data, and the game enables the chosen one.
//
// Hooks: becoming active (enabled and live in a running scene) starts the voice; every
// update passes the RPM and load on to it; stopping being active stops it.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/Mixer.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"

namespace engine {
class Object;
class Registry;
class Scene;
}  // namespace engine

namespace kits::enginesound {

class EngineVoice;
class RpmSource;

class EngineSound : public engine::Behaviour {
public:
    // Name of the engine recipe in content/sounds.json ("old_four", "v6", "v6_turbo", ...).
    std::string recipe = "v6";
    // Linear gain of the voice.
    float volume = 1.0f;

    void update() override;

    // True while its voice plays.
    bool playing() const { return static_cast<bool>(voiceId_); }
    // The voice, while playing (for tests and tools).
    const EngineVoice* voice() const { return voice_.get(); }
    // The RpmSource on the root of this object's hierarchy, or null.
    const RpmSource* rpmSource() const;

protected:
    void onActivate() override;
    void onDeactivate() override;

private:
    void startVoice();
    void stopVoice();
    void follow();

    std::shared_ptr<EngineVoice> voice_;
    engine::VoiceId voiceId_;
};

// The first EngineSound on a live object of the scene, in hierarchy order, enabled or not.
EngineSound* findFirstEngineSound(const engine::Scene& scene);
// The scene's engine voice switched on: the first enabled EngineSound if there is one (a
// model chosen for the car already plays, and a second voice would sound over it), else the
// first one, which is enabled now. Null when the scene has none.
EngineSound* switchOnEngineSound(const engine::Scene& scene);
// The EngineSounds on `under` and its live descendants, in hierarchy order; those on inactive
// objects are left out.
std::vector<engine::Ref<EngineSound>> collectEngineSounds(const engine::Object& under);

void registerEngineSoundTypes(engine::Registry& registry);

}  // namespace kits::enginesound
