#include "engine/render/QualitySettings.h"

namespace engine {

QualitySettings QualitySettings::forLevel(int level) {
    if (level < kLowest) level = kLowest;
    if (level > kHighest) level = kHighest;
    // level, shadow map, shadow distance, soft radius, MSAA, draw distance, resolution scale, cloud octaves
    static const QualitySettings table[] = {
        {0, 0, 0, 0, 0, 120, 0.5f, 2},       // no shadows, half resolution, short hazy view
        {1, 512, 20, 1, 0, 160, 0.7f, 3},
        {2, 1024, 30, 1, 0, 220, 0.85f, 3},
        {3, 1024, 40, 1, 2, 300, 1.0f, 4},   // the default: near shadows, full resolution
        {4, 2048, 80, 2, 4, 800, 1.0f, 5},
        {5, 4096, 150, 2, 8, 2000, 1.0f, 6}, // sharp shadows far out, clear horizon
    };
    return table[level];
}

}  // namespace engine
