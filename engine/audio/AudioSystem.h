// The runtime's sound: the mixer, the clip library and the output, as one runtime service.
//
// The front end adds it once (runtime.services().emplace<AudioSystem>(runtime)), loads the
// clips and, in the window, opens the device it is given (the SDL output, which the headless
// runtime does not link); headless it keeps the null output, which plays the voices on
// without computing their samples unless asked to capture them. Audio sources and kit voices
// find it with runtime()->service<AudioSystem>(); without one they stay silent (but still
// report plays).
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioOutput.h"
#include "engine/audio/ClipLibrary.h"
#include "engine/audio/Mixer.h"
#include "engine/core/Service.h"

namespace engine {

class NullAudioOutput;
class Runtime;

class AudioSystem : public Service {
public:
    // Starts with a null output and no clips.
    explicit AudioSystem(Runtime& runtime);
    ~AudioSystem() override;

    // Loads the clip recipes (content/sounds.json by default); false with every problem in
    // `errors` when the file is bad, and then the clips loaded before stay.
    bool loadClips(const std::string& path, std::vector<std::string>& errors);
    // Opens a sound device that plays `mixer`: null, with `error` set, when there is none.
    using DeviceOpener = std::function<std::unique_ptr<AudioOutput>(Mixer& mixer, std::string& error)>;
    // Switches to the device `open` gives; on failure keeps the null output and sets
    // `warning`. Returns true when a device is in use (already, or now).
    bool openDevice(const DeviceOpener& open, std::string& warning);

    Mixer& mixer() { return mixer_; }
    ClipLibrary& clips() { return clips_; }
    const ClipLibrary& clips() const { return clips_; }
    AudioOutput& output() { return *output_; }
    // The null output (its capture, once asked for), or null when the device is in use.
    NullAudioOutput* nullOutput();

    // After the behaviours' lateUpdate: the output gets the frame's real length, so a paused
    // game (time scale 0) still plays its sounds.
    void lateUpdate(float dt) override;
    void quit() override;

private:
    Runtime& runtime_;
    Mixer mixer_;
    ClipLibrary clips_;
    std::unique_ptr<AudioOutput> output_;  // last: the device stops before the mixer goes
};

}  // namespace engine
