// AudioSource: a component that plays clips by name from the runtime's clip library.
//
// play() starts the source's own clip (restarting it if it was playing); playOneShot(clip)
// starts a separate voice every time, so it never cuts off what is already playing; stop()
// silences both. Every play is reported on the runtime's event channel as
// {"event":"play","source":PATH,"clip":NAME}.
//
// Hooks: when the component becomes active (its scene starts, its object is shown, it is
// enabled) it plays its clip if playOnAwake; when it stops being active its own clip stops,
// while one-shots already started play out.
#pragma once

#include <string>
#include <vector>

#include "engine/audio/Mixer.h"
#include "engine/core/Component.h"
#include "engine/core/FieldTraits.h"

namespace engine {

class AudioSystem;
class Registry;

// Scene data names clips as assets of this kind.
struct ClipAsset {
    static constexpr const char* kName = "clip";
    static constexpr const char* kDescription = "clip name";
};
using ClipRef = AssetRef<ClipAsset>;

class AudioSource : public Component {
public:
    // The source's own clip, played by play() and playOnAwake.
    ClipRef clip;
    // Play the clip as soon as the source becomes active.
    bool playOnAwake = false;

    // Linear gain, 0 to 1 and up; applies to the clip playing now and to later plays.
    float volume() const { return volume_; }
    void setVolume(float volume);
    // Whether the source's own clip repeats; applies to the clip playing now.
    bool loop() const { return loop_; }
    void setLoop(bool loop);

    void play();
    void playOneShot(std::string clipName);
    void stop();
    // True while the source's own clip plays.
    bool isPlaying() const;

protected:
    void onActivate() override;
    void onDeactivate() override;

private:
    AudioSystem* audio() const;
    void report(const std::string& clipName) const;

    float volume_ = 1.0f;
    bool loop_ = false;
    VoiceId voice_;
    std::vector<VoiceId> oneShots_;
};

void registerAudioTypes(Registry& registry);

}  // namespace engine
