// A sound held in memory: mono float samples at the mixer's rate, made once at load.
#pragma once

#include <string>
#include <vector>

namespace engine {

// Every clip and stream in the runtime runs at this rate (frames per second).
constexpr int kAudioSampleRate = 48000;

struct AudioClip {
    // Asset name, as scene data and the console refer to it.
    std::string name;
    // Mono samples in [-1, 1] at kAudioSampleRate.
    std::vector<float> samples;

    // Length in seconds.
    double seconds() const { return double(samples.size()) / kAudioSampleRate; }
};

}  // namespace engine
