/*
 * Derives the scale factor from the screen's ratios to the reference resolution, then divides the
 * screen by it to get the canvas rectangle.
 */
#include "engine/ui/Canvas.h"

#include <cmath>

namespace engine {

float Canvas::scaleFactor(Vec2 screen) const {
    Vec2 ref = referenceResolution;
    if (!(screen.x > 0 && screen.y > 0 && ref.x > 0 && ref.y > 0)) return 1.0f;
    float match = clamp01(std::isfinite(matchWidthOrHeight) ? matchWidthOrHeight : 0.5f);
    float logW = std::log2(screen.x / ref.x);
    float logH = std::log2(screen.y / ref.y);
    // With match 0.5, a screen twice the reference width and of equal height gives logs 1 and 0,
    // so 2^0.5, about 1.41.
    return std::exp2(lerp(logW, logH, match));
}

UiRect Canvas::rect(Vec2 screen) const {
    float f = scaleFactor(screen);
    return {{0, 0}, {screen.x / f, screen.y / f}};
}

}  // namespace engine
