#include "engine/render/QualitySettings.h"

namespace engine {

QualitySettings QualitySettings::forLevel(int level) {
    if (level < kLowest) level = kLowest;
    if (level > kHighest) level = kHighest;
    // level, shadow map, shadow distance, soft radius, MSAA, draw distance, resolution scale
    static const QualitySettings table[] = {
        {0, 0, 0, 0, 0, 120, 0.5f},         // no shadows, half resolution, short view
        {1, 512, 25, 1, 0, 200, 0.7f},
        {2, 1024, 35, 1, 0, 300, 0.85f},
        {3, 2048, 50, 1, 2, 400, 1.0f},     // the default
        {4, 2048, 80, 2, 4, 800, 1.0f},
        {5, 4096, 150, 2, 8, 2000, 1.0f},   // finest and farthest shadows, widest view
    };
    return table[level];
}

}  // namespace engine
