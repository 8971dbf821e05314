/*
 * Places a widget by working out its pivot point in the parent and laying the rectangle around it.
 * The position is read from and written to the object's Transform, so no second copy has to be
 * kept in step.
 */
#include "engine/ui/RectTransform.h"

#include "engine/core/Object.h"

namespace engine {

Vec2 RectTransform::anchoredPosition() const {
    Vec3 p = object().transform().localPosition();
    return {p.x, p.y};
}

void RectTransform::setAnchoredPosition(Vec2 position) {
    Transform& t = object().transform();
    Vec3 p = t.localPosition();
    if (p.x == position.x && p.y == position.y) return;
    t.setLocalPosition({position.x, position.y, p.z});
}

UiRect RectTransform::rectIn(const UiRect& parent) const {
    Vec2 ps = parent.size();
    Vec2 aMin{parent.min.x + ps.x * anchorMin.x, parent.min.y + ps.y * anchorMin.y};
    Vec2 aMax{parent.min.x + ps.x * anchorMax.x, parent.min.y + ps.y * anchorMax.y};
    // With anchors 0 and 1 across a parent 1000 wide, a sizeDelta of -20 gives a width of 980.
    Vec2 size{aMax.x - aMin.x + sizeDelta.x, aMax.y - aMin.y + sizeDelta.y};
    Vec2 at = anchoredPosition();
    // The pivot sits at the anchor reference point plus the anchored position.
    Vec2 pivotPoint{aMin.x + (aMax.x - aMin.x) * pivot.x + at.x, aMin.y + (aMax.y - aMin.y) * pivot.y + at.y};
    // With both anchors and the pivot at 0.5, a parent from 0 to 1000, position 20 and size 100,
    // the pivot is at 520 and the rectangle runs from 470 to 570.
    Vec2 min{pivotPoint.x - size.x * pivot.x, pivotPoint.y - size.y * pivot.y};
    return {min, {min.x + size.x, min.y + size.y}};
}

Vec2 RectTransform::pivotPointIn(const UiRect& parent) const {
    UiRect r = rectIn(parent);
    return {r.min.x + r.width() * pivot.x, r.min.y + r.height() * pivot.y};
}

}  // namespace engine
