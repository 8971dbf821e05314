// ScrollView: moves its content rectangle by the user's drags and, after a drag, keeps it
// gliding while inertia is on. Its own rectangle is the viewport: the layout clips its
// descendants to it. The content moves freely (no elastic edges); a behaviour on the
// content can snap it.
//
// Frame: in lateUpdate, while no drag is under way and inertia is on, the velocity
// (canvas units per second, per axis) decays by decelerationRate per second
// (v *= rate^dt, and below 1 it stops) and the content's anchored position moves by
// v * dt; with inertia off the velocity drops to zero. While a drag is under way the
// velocity follows the content's movement. Unscaled time is used, so lists still scroll
// in a paused game. An axis that is not scrollable never moves.
//
// User entry points: beginDrag() (velocity to zero, onBeginDrag passes true), dragBy()
// while dragging, endDrag(vx) (the release: velocity becomes (vx, 0), onEndDrag passes
// false). They need the view enabled and live; beginDrag also needs it interactable and
// not dragging already.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/WidgetEvent.h"

namespace engine {

class ScrollView : public Behaviour {
public:
    Ref<RectTransform> content;
    bool horizontal = true;
    bool vertical = true;
    bool inertia = true;
    bool interactable = true;
    // Canvas units per second.
    Vec2 velocity;
    // Share of the velocity left after one second of gliding.
    float decelerationRate = 0.135f;
    // True between beginDrag and endDrag.
    bool dragging = false;
    DragEvent onBeginDrag;
    DragEvent onEndDrag;

    void beginDrag();
    // Moves the content by `delta` canvas units on the scrollable axes, during a drag.
    void dragBy(Vec2 delta);
    void endDrag(float vx);

    void lateUpdate() override;

private:
    bool usable() const;
    Vec2 previous_;
};

}  // namespace engine
