// Graphics quality levels 0 (fastest) to 5 (finest): what each one renders.
#pragma once

namespace engine {

struct QualitySettings {
    int level = 3;
    // Shadow map edge in texels; 0 turns shadows off whatever the light asks for.
    int shadowMapSize = 2048;
    // Shadows are drawn up to this distance from the camera, in metres.
    float shadowDistance = 60;
    // Soft shadows sample a (2r+1) x (2r+1) grid of filtered shadow-map lookups (0: one).
    int softShadowRadius = 1;
    // Multisample anti-aliasing samples; 0 for none.
    int msaaSamples = 2;
    // Edge smoothing as a pass over the finished picture, where multisampling is off: far
    // cheaper than samples on a software rasteriser, and no extra memory.
    bool fxaa = false;
    // Nothing farther than this from a perspective camera is drawn, in metres.
    float drawDistance = 500;
    // The scene renders at this fraction of the window's size and is scaled up.
    float resolutionScale = 1;
    // Noise octaves of the sky's clouds; 0 draws a clear sky.
    int cloudOctaves = 4;

    static constexpr int kLowest = 0;
    static constexpr int kHighest = 5;
    // The settings of a level; levels outside 0..5 are clamped.
    static QualitySettings forLevel(int level);
};

}  // namespace engine
