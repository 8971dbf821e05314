// Game time as behaviours see it. `time` and `deltaTime` are scaled by `timeScale`;
// with the time scale at 0 no fixed step runs and no timed wait runs out.
#pragma once

#include <cstdint>

namespace engine {

struct Time {
    double time = 0;              // scaled seconds since the runtime started
    float deltaTime = 0;          // scaled length of this frame, seconds
    float unscaledDeltaTime = 0;  // real length of this frame, seconds
    double unscaledTime = 0;
    float fixedDeltaTime = 0.02f;  // length of one physics step, seconds
    float timeScale = 1;
    uint64_t frameCount = 0;    // frames begun since start
    double sceneStartTime = 0;  // `time` when the current scene started
};

}  // namespace engine
