// Headless output: no device. Each tick plays the frame's worth of frames: by default the
// voices only move on (they start, play and end on time, but no sample is computed, as
// nobody hears them); while capturing, they are really mixed into a capture buffer, so tests
// can read what would have been heard.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/audio/AudioOutput.h"

namespace engine {

class NullAudioOutput : public AudioOutput {
public:
    // Keeps at least the last `keepSeconds` of output in the capture buffer.
    explicit NullAudioOutput(Mixer& mixer, double keepSeconds = 10.0);

    // Plays round(seconds * kAudioSampleRate) frames, carrying the fraction to the next tick
    // so that a run of ticks plays exactly its total length.
    void tick(double seconds) override;
    const char* kind() const override { return "null"; }

    // Whether ticks mix real samples into the capture buffer (off until asked for).
    void setCapturing(bool capturing) { capturing_ = capturing; }
    bool capturing() const { return capturing_; }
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
    bool capturing_ = false;
    std::vector<float> captured_;
};

}  // namespace engine
