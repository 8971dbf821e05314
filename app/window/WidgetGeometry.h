// Where the parts of the drawn widgets sit on screen, shared by the painter and the pointer
// so that what is hit is what is shown. Screen pixels, origin top-left, y down.
#pragma once

#include <algorithm>

#include "engine/ui/UiRect.h"

namespace app {

// A slider's track runs between the handle's centre positions at the two ends.
struct SliderTrack {
    float x0 = 0, x1 = 0;  // handle centre at the minimum and at the maximum
    float y = 0;           // track centre line
    float handleRadius = 0;
    float thickness = 0;

    float xAt(float t) const { return x0 + (x1 - x0) * t; }
    // Position 0..1 along the track of screen x.
    float tAt(float x) const { return x1 > x0 ? std::clamp((x - x0) / (x1 - x0), 0.0f, 1.0f) : 0.0f; }
};

inline SliderTrack sliderTrack(const engine::UiRect& r) {
    SliderTrack t;
    t.handleRadius = std::max(2.0f, std::min(r.height() * 0.5f, r.width() * 0.25f));
    t.thickness = std::max(2.0f, r.height() * 0.3f);
    t.x0 = r.min.x + t.handleRadius;
    t.x1 = std::max(t.x0, r.max.x - t.handleRadius);
    t.y = (r.min.y + r.max.y) * 0.5f;
    return t;
}

// An open dropdown's list: one row per option, each as tall as the dropdown, below it, or
// above it when there is no room below; rows shrink when neither side holds them all.
struct DropdownList {
    engine::UiRect rect;
    float rowHeight = 0;
    int rows = 0;

    engine::UiRect row(int i) const {
        float y = rect.min.y + rowHeight * static_cast<float>(i);
        return {{rect.min.x, y}, {rect.max.x, y + rowHeight}};
    }
    // The row under screen point `p`, or -1.
    int rowAt(engine::Vec2 p) const {
        if (rows <= 0 || !rect.contains(p)) return -1;
        return std::clamp(static_cast<int>((p.y - rect.min.y) / rowHeight), 0, rows - 1);
    }
};

inline DropdownList dropdownList(const engine::UiRect& box, int options, engine::Vec2 screen) {
    DropdownList l;
    l.rows = std::max(options, 0);
    if (l.rows == 0) return l;
    l.rowHeight = box.height();
    float height = l.rowHeight * static_cast<float>(l.rows);
    float top;
    if (box.max.y + height <= screen.y) {
        top = box.max.y;
    } else if (box.min.y - height >= 0) {
        top = box.min.y - height;
    } else {
        l.rowHeight = std::min(l.rowHeight, screen.y / static_cast<float>(l.rows));
        height = l.rowHeight * static_cast<float>(l.rows);
        top = std::clamp(box.max.y, 0.0f, std::max(0.0f, screen.y - height));
    }
    l.rect = {{box.min.x, top}, {box.max.x, top + height}};
    return l;
}

}  // namespace app
