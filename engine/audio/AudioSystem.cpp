#include "engine/audio/AudioSystem.h"

#include "engine/audio/NullAudioOutput.h"
#include "engine/audio/SdlAudioOutput.h"
#include "engine/core/Runtime.h"

namespace engine {

AudioSystem::AudioSystem(Runtime& runtime)
    : runtime_(runtime), output_(std::make_unique<NullAudioOutput>(mixer_)) {}

AudioSystem::~AudioSystem() { output_.reset(); }

bool AudioSystem::loadClips(const std::string& path, std::vector<std::string>& errors) {
    return clips_.loadFile(path, errors);
}

bool AudioSystem::openDevice(std::string& warning) {
    if (dynamic_cast<SdlAudioOutput*>(output_.get())) return true;
    std::string error;
    auto device = SdlAudioOutput::open(mixer_, error);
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
