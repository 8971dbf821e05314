// RectTransform: the rectangle of a widget inside its parent's rectangle.
//
// The anchors are fractions of the parent rectangle (0,0 its bottom-left corner, 1,1 its
// top-right); the pivot is a fraction of this rectangle. The anchored position is the
// pivot's offset, in canvas units, from the anchor reference point (the anchors'
// rectangle taken at the pivot's fractions). It is the object's transform local position
// x and y, so moving the transform moves the rectangle. sizeDelta is what the rectangle
// adds to the anchors' rectangle: its width and height when the anchors do not stretch.
// The local scale of the transform scales the rectangle and its children about the pivot.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/UiRect.h"

namespace engine {

class RectTransform : public Component {
public:
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    // Canvas units.
    Vec2 sizeDelta{100, 100};

    // The transform's local position x and y (z is kept as it is).
    Vec2 anchoredPosition() const;
    void setAnchoredPosition(Vec2 position);

    // This rectangle in the parent's canvas units, before this object's scale.
    UiRect rectIn(const UiRect& parent) const;
    // The pivot's point inside rectIn(parent).
    Vec2 pivotPointIn(const UiRect& parent) const;
};

}  // namespace engine
