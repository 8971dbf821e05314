// Canvas: the root of a widget tree. It covers the whole screen and scales with the screen
// size: canvas units are pixels of the reference resolution, and the scale factor blends
// the width and height ratios (in log space) by `match` (0: width only, 1: height only).
// The canvas object's own RectTransform, if any, is not used.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/UiRect.h"

namespace engine {

class Canvas : public Component {
public:
    // Pixels of the screen the layout is designed for.
    Vec2 referenceResolution{1920, 1080};
    float matchWidthOrHeight = 0.5f;

    // Screen pixels per canvas unit for a screen of that size (1 for a degenerate size).
    float scaleFactor(Vec2 screenPixels) const;
    // The canvas rectangle in canvas units: (0,0) to the screen size over the scale factor.
    UiRect rect(Vec2 screenPixels) const;
};

}  // namespace engine
