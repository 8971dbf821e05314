// `drivetown soak`: a seeded monkey plays the real game headless for a number of frames. It
// presses random live widgets, holds random player inputs and switches between the scenes
// of the build list, and checks as it goes that no transform holds a NaN or an infinity and
// that the heap does not grow: every 30th switch goes back to the same scene, and from the
// visit after the first 30 switches on, each visit's heap must stay within a tolerance of
// it. It prints one JSON summary line; the exit status is 0 when nothing was wrong, 1
// otherwise.
#pragma once

#include <cstdint>

#include "app/Options.h"

namespace app {

struct SoakOptions {
    long long frames = 10000;
    uint32_t seed = 1;
    // Frames between the monkey's own scene switches.
    int switchEvery = 150;
    // Allowed heap growth from the baseline visit of the probe scene to later ones.
    double memoryTolerance = 0.05;
};

int runSoak(const Options& o, const SoakOptions& s);

}  // namespace app
