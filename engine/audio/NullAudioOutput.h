// Headless output: no device, but each tick really mixes the frame's worth of frames into a
// capture buffer, so tests (and the console) can read what would have been heard.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/audio/AudioOutput.h"

namespace engine {

class NullAudioOutput : public AudioOutput {
public:
    // Keeps at least the last `keepSeconds` of output in the capture buffer.
    explicit NullAudioOutput(Mixer& mixer, double keepSeconds = 10.0);

    // Mixes round(seconds * kAudioSampleRate) frames, carrying the fraction to the next tick
    // so that a run of ticks mixes exactly its total length.
    void tick(double seconds) override;
    const char* kind() const override { return "null"; }

    // Captured interleaved stereo frames, oldest first.
    const std::vector<float>& captured() const { return captured_; }
    void clearCaptured() { captured_.clear(); }
    // Frames mixed since this output was made.
    uint64_t framesMixed() const { return frames_; }

private:
    Mixer& mixer_;
    size_t keepFloats_;
    double carry_ = 0.0;  // fraction of a frame owed to the next tick
    uint64_t frames_ = 0;
    std::vector<float> captured_;
};

}  // namespace engine
