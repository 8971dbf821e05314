// Windowed output: an SDL2 audio device whose callback pulls frames from the mixer on SDL's
// audio thread (48 kHz, stereo, 32-bit float; SDL converts if the hardware differs).
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/audio/AudioOutput.h"

namespace engine {

class SdlAudioOutput : public AudioOutput {
public:
    // Opens the default device and starts it; null with `error` set if there is none (a
    // headless machine, a missing driver).
    static std::unique_ptr<SdlAudioOutput> open(Mixer& mixer, std::string& error);
    ~SdlAudioOutput() override;

    // Drops ended voices; the device itself pulls frames on its own thread.
    void tick(double seconds) override;
    const char* kind() const override { return "sdl"; }

    // Name of the SDL driver in use, e.g. "pulseaudio".
    const std::string& driver() const { return driver_; }
    // Frames per callback the device settled on.
    int bufferFrames() const { return bufferFrames_; }

private:
    SdlAudioOutput(Mixer& mixer, uint32_t device, std::string driver, int bufferFrames);
    static void callback(void* user, uint8_t* stream, int bytes);

    Mixer& mixer_;
    uint32_t device_;
    std::string driver_;
    int bufferFrames_;
};

// SdlAudioOutput::open as an AudioSystem::DeviceOpener: the window's sound device.
std::unique_ptr<AudioOutput> openSdlAudioOutput(Mixer& mixer, std::string& error);

}  // namespace engine
