// An axis-aligned rectangle of the widget layout, given by its two corners. In canvas
// units y grows upward (bottom-left origin); in screen rectangles of a UiLayout y grows
// downward (top-left origin, pixels), as the drawing front end expects.
#pragma once

#include <algorithm>

#include "engine/core/Math.h"

namespace engine {

struct UiRect {
    Vec2 min;
    Vec2 max;

    float width() const { return max.x - min.x; }
    float height() const { return max.y - min.y; }
    Vec2 size() const { return {width(), height()}; }
    bool contains(Vec2 p) const { return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y; }
    bool empty() const { return !(max.x > min.x && max.y > min.y); }
    // The common part; empty (max below min) when they do not overlap.
    UiRect intersect(const UiRect& o) const {
        return {{std::max(min.x, o.min.x), std::max(min.y, o.min.y)},
                {std::min(max.x, o.max.x), std::min(max.y, o.max.y)}};
    }
    bool operator==(const UiRect& o) const {
        return min.x == o.min.x && min.y == o.min.y && max.x == o.max.x && max.y == o.max.y;
    }
};

}  // namespace engine
