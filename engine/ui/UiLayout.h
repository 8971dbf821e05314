// The widget layout of a scene for one screen size: every live object of every canvas
// tree with its rectangle in screen pixels, in drawing order, and the hit test that finds
// which widget a pointer at a screen point reaches. The front end builds it each frame,
// draws its elements front to back in order, and routes pointer presses through hitTest.
//
// Canvases are found in hierarchy order among live objects (an enabled Canvas; a canvas
// inside another canvas's tree is laid out as part of it). Below a canvas, an object with
// a RectTransform is placed in its parent's rectangle; one without takes its parent's
// rectangle as it is. A ScrollView clips its descendants to its own rectangle.
//
// Pointers in the layout are valid until objects are created or destroyed; rebuild it
// every frame.
#pragma once

#include <vector>

#include "engine/core/Math.h"
#include "engine/ui/UiRect.h"

namespace engine {

class Canvas;
class Component;
class Object;
class Scene;

struct UiElement {
    Object* object = nullptr;
    const Canvas* canvas = nullptr;
    int parent = -1;  // index into UiLayout::elements; -1 for a canvas root
    // Screen pixels, origin top-left, y down.
    UiRect rect;
    // What ancestors let through (screen or scroll-view viewports); draw and hit rect ∩ clip.
    UiRect clip;
    // Screen pixels per canvas unit along x and y, canvas and object scales included
    // (font sizes and borders scale by it).
    Vec2 scale{1, 1};
};

struct UiLayout {
    Vec2 screen;
    std::vector<UiElement> elements;  // parents before children, later ones drawn on top
};

UiLayout layoutUi(const Scene& scene, Vec2 screenPixels);

struct UiHit {
    const UiElement* element = nullptr;  // the topmost element hit; null: none
    // The widget that takes the press: the nearest Selectable or ScrollView on the hit
    // object or its ancestors within the canvas; null when the hit only blocks.
    Component* handler = nullptr;
};

// The topmost element under `point` (screen pixels) that catches pointers: one with an
// enabled Image, Text, Selectable or ScrollView, whose rect ∩ clip holds the point.
UiHit hitTest(const UiLayout& layout, Vec2 point);

}  // namespace engine
