/*
 * Starts on a NullAudioOutput over its own mixer, can swap that for a real device through
 * openDevice, and ticks whichever output is current with the frame's unscaled time.
 */
#include "engine/audio/AudioSystem.h"

#include "engine/audio/NullAudioOutput.h"
#include "engine/core/Runtime.h"

namespace engine {

AudioSystem::AudioSystem(Runtime& runtime) : runtime_(runtime), output_(std::make_unique<NullAudioOutput>(mixer_)) {}

AudioSystem::~AudioSystem() { output_.reset(); }

bool AudioSystem::loadClips(const std::string& path, std::vector<std::string>& errors) {
    return clips_.loadFile(path, errors);
}

bool AudioSystem::openDevice(const DeviceOpener& open, std::string& warning) {
    if (!nullOutput()) return true;
    std::string error;
    std::unique_ptr<AudioOutput> device = open ? open(mixer_, error) : nullptr;
    // An empty opener, or one that fails without a message, still gives a reason: the warning then
    // reads "no sound device; sound is mixed but not played".
    if (!device && error.empty()) error = "no sound device";
    if (!device) {
        warning = error + "; sound is mixed but not played";
        return false;
    }
    output_ = std::move(device);
    return true;
}

NullAudioOutput* AudioSystem::nullOutput() { return dynamic_cast<NullAudioOutput*>(output_.get()); }

void AudioSystem::lateUpdate(float) { output_->tick(runtime_.time().unscaledDeltaTime); }

void AudioSystem::quit() { mixer_.stopAll(); }

}  // namespace engine
