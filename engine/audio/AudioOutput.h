// Where the mixer's frames go: a sound device in the window, a capture buffer headless.
#pragma once

#include <memory>
#include <string>

namespace engine {

class Mixer;

class AudioOutput {
public:
    virtual ~AudioOutput() = default;

    // Called once a frame on the main thread with the frame's unscaled length in seconds
    // (the game's time scale pausing play must not stop sound already playing).
    virtual void tick(double seconds) = 0;
    // "sdl" or "null", for logs and the console.
    virtual const char* kind() const = 0;
};

// Opens the sound device when `wantDevice` (the windowed game); if that fails, or headless,
// returns a null output, and in the failure case sets `warning` to say why.
std::unique_ptr<AudioOutput> openAudioOutput(Mixer& mixer, bool wantDevice, std::string& warning);

}  // namespace engine
