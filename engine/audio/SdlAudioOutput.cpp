#include "engine/audio/SdlAudioOutput.h"

#include <SDL.h>

#include "engine/audio/Mixer.h"

namespace engine {

namespace {
// About 10.7 ms per callback at 48 kHz: low latency for one-shots without starving.
constexpr int kRequestedFrames = 512;
}  // namespace

std::unique_ptr<SdlAudioOutput> SdlAudioOutput::open(Mixer& mixer, std::string& error) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = std::string("cannot start SDL audio: ") + SDL_GetError();
        return nullptr;
    }
    // The callback reaches only the mixer, which outlives the device (see the destructor).
    SDL_AudioSpec want{};
    want.freq = kAudioSampleRate;
    want.format = AUDIO_F32SYS;
    want.channels = Mixer::kChannels;
    want.samples = kRequestedFrames;
    want.callback = &SdlAudioOutput::callback;
    want.userdata = &mixer;
    SDL_AudioSpec have{};
    // No allowed changes: SDL converts from our format to whatever the hardware wants.
    const SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (device == 0) {
        error = std::string("cannot open an audio device: ") + SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    const char* driver = SDL_GetCurrentAudioDriver();
    std::unique_ptr<SdlAudioOutput> out(new SdlAudioOutput(mixer, device, driver ? driver : "", int(have.samples)));
    SDL_PauseAudioDevice(device, 0);
    return out;
}

SdlAudioOutput::SdlAudioOutput(Mixer& mixer, uint32_t device, std::string driver, int bufferFrames)
    : mixer_(mixer), device_(device), driver_(std::move(driver)), bufferFrames_(bufferFrames) {}

SdlAudioOutput::~SdlAudioOutput() {
    // Closing waits for a running callback to return, so the mixer is not touched after this.
    SDL_CloseAudioDevice(device_);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudioOutput::tick(double) { mixer_.collect(); }

void SdlAudioOutput::callback(void* user, uint8_t* stream, int bytes) {
    auto* mixer = static_cast<Mixer*>(user);
    const int frames = bytes / int(sizeof(float) * Mixer::kChannels);
    mixer->mix(reinterpret_cast<float*>(stream), frames);
}

std::unique_ptr<AudioOutput> openSdlAudioOutput(Mixer& mixer, std::string& error) {
    return SdlAudioOutput::open(mixer, error);
}

}  // namespace engine
