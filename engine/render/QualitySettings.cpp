#include "engine/render/QualitySettings.h"

namespace engine {

QualitySettings QualitySettings::forLevel(int level) {
    if (level < kLowest) level = kLowest;
    if (level > kHighest) level = kHighest;
    // level, shadow map, shadow distance, soft radius, MSAA, FXAA, draw distance, resolution
    // scale, cloud octaves. Memory grows with the shadow map and the samples, so the default
    // level smooths edges with FXAA (which also hides its slight upscale) and keeps a small
    // map; on a software rasteriser its frame stays within 2.5 times level 0's.
    static const QualitySettings table[] = {
        {0, 0, 0, 0, 0, false, 120, 0.6f, 2},  // no shadows, low resolution, short hazy view
        {1, 512, 20, 0, 0, false, 160, 0.7f, 3},
        {2, 1024, 30, 0, 0, false, 220, 0.8f, 3},
        {3, 1024, 40, 0, 0, true, 300, 0.85f, 3},  // the default: near shadows, smoothed edges
        {4, 2048, 80, 1, 4, false, 800, 1.0f, 5},
        {5, 4096, 150, 2, 8, false, 2000, 1.0f, 6},  // sharp shadows far out, clear horizon
    };
    return table[level];
}

}  // namespace engine
