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

}  // namespace engine
