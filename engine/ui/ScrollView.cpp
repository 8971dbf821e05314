/*
 * Turns drag calls into movement of the content rectangle and carries it on after release.
 * beginDrag, dragBy and endDrag act at once, while lateUpdate does the timed part: it measures
 * speed during a drag and glides afterwards. The two sides share `dragging`, `velocity` and
 * `previous_`, the content position at the last sample.
 */
#include "engine/ui/ScrollView.h"

#include <cmath>

#include "engine/core/Object.h"

namespace engine {

bool ScrollView::usable() const { return isActiveAndEnabled() && !object().destroyPending(); }

void ScrollView::beginDrag() {
    if (!usable() || !interactable || dragging) return;
    dragging = true;
    velocity = {};
    if (RectTransform* c = content.get()) previous_ = c->anchoredPosition();
    onBeginDrag.invoke(true);
}

void ScrollView::dragBy(Vec2 delta) {
    RectTransform* c = content.get();
    if (!dragging || !c || !std::isfinite(delta.x) || !std::isfinite(delta.y)) return;
    Vec2 p = c->anchoredPosition();
    if (horizontal) p.x += delta.x;
    if (vertical) p.y += delta.y;
    c->setAnchoredPosition(p);
}

void ScrollView::endDrag(float vx) {
    if (!usable()) return;
    dragging = false;
    velocity = {horizontal && std::isfinite(vx) ? vx : 0.0f, 0.0f};
    onEndDrag.invoke(false);
}

void ScrollView::lateUpdate() {
    RectTransform* c = content.get();
    float dt = time().unscaledDeltaTime;
    // `!(dt > 0)` also rejects NaN and protects the divisions by dt below.
    if (!c || !(dt > 0)) return;
    Vec2 p = c->anchoredPosition();
    if (!horizontal) velocity.x = 0;
    if (!vertical) velocity.y = 0;

    if (dragging) {
        // The release speed follows the recent movement, smoothed over about 0.1 s.
        if (inertia) {
            // A frame of 0.02 s blends in 20% of the newly measured speed; from 0.1 s on the new
            // speed replaces the old one whole.
            float k = clamp01(dt * 10);
            velocity.x = lerp(velocity.x, (p.x - previous_.x) / dt, k);
            velocity.y = lerp(velocity.y, (p.y - previous_.y) / dt, k);
        }
    } else if (!inertia) {
        velocity = {};
    } else if (velocity.x != 0 || velocity.y != 0) {
        // At rate 0.135, half a second leaves 0.135^0.5, about 0.37 of the velocity, whatever the
        // frame rate.
        float decay = std::pow(clamp01(decelerationRate), dt);
        auto glide = [&](float& v, float& pos) {
            v *= decay;
            if (std::fabs(v) < 1) v = 0;
            pos += v * dt;
        };
        glide(velocity.x, p.x);
        glide(velocity.y, p.y);
        c->setAnchoredPosition(p);
    }
    previous_ = c->anchoredPosition();
}

}  // namespace engine
