/*
 * Computes the screen rectangles of widget trees and finds the element under a point. layoutUi
 * searches the scene roots for enabled canvases; Builder then descends each tree, handing every
 * child a parent rectangle, a canvas-to-screen mapping and a clip. Elements are appended parent
 * first, and hitTest walks that same list backward, so what is drawn last is hit first.
 */
#include "engine/ui/UiLayout.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

namespace engine {

namespace {

// Canvas units of an element's own space to screen pixels: screen = offset + scale * p.
struct Mapping {
    Vec2 offset;
    Vec2 scale;
    Vec2 apply(Vec2 p) const { return {offset.x + scale.x * p.x, offset.y + scale.y * p.y}; }
    // This mapping after a scale by `s` about the point `pivot` of the element's space.
    Mapping scaledAbout(Vec2 pivot, Vec2 s) const {
        // The offset shifts so that the pivot keeps its screen position. With offset 0, scale 2,
        // pivot 10 and s 0.5, the offset becomes 10 and the scale 1, and the pivot still maps to
        // 20.
        return {{offset.x + scale.x * pivot.x * (1 - s.x), offset.y + scale.y * pivot.y * (1 - s.y)},
                {scale.x * s.x, scale.y * s.y}};
    }
};

UiRect mapRect(const Mapping& m, const UiRect& r) {
    // The canvas mapping flips y and an object's scale may be negative, so the mapped corners are
    // sorted again.
    Vec2 a = m.apply(r.min), b = m.apply(r.max);
    return {{std::min(a.x, b.x), std::min(a.y, b.y)}, {std::max(a.x, b.x), std::max(a.y, b.y)}};
}

// dynamic_cast also matches derived classes, so asking for Selectable finds a Slider. Disabled
// components are passed over.
template <class T>
T* enabledComponent(const Object& o) {
    for (auto& c : o.components())
        if (auto* t = dynamic_cast<T*>(c.get()); t && t->enabled()) return t;
    return nullptr;
}

class Builder {
public:
    Builder(UiLayout& out) : out_(out) {}

    void canvas(Object& root, const Canvas& canvas) {
        Vec2 screen = out_.screen;
        // With f = 2 on a screen 1080 pixels high, canvas y 0 maps to 1080 and y 540 to 0.
        float f = canvas.scaleFactor(screen);
        // Canvas y grows up; screen y grows down from the top.
        Mapping m{{0, screen.y}, {f, -f}};
        UiRect screenRect{{0, 0}, screen};
        add(root, canvas, -1, canvas.rect(screen), m, screenRect);
    }

private:
    void add(Object& o, const Canvas& canvas, int parent, const UiRect& rect, const Mapping& m, const UiRect& clip) {
        UiElement e;
        e.object = &o;
        e.canvas = &canvas;
        e.parent = parent;
        e.rect = mapRect(m, rect);
        e.clip = clip;
        e.scale = {std::fabs(m.scale.x), std::fabs(m.scale.y)};
        // Children refer to their parent by index because push_back may move the elements in
        // memory.
        int index = static_cast<int>(out_.elements.size());
        out_.elements.push_back(e);

        UiRect childClip = clip;
        // Only descendants get the narrowed clip; the scroll view's own element keeps the outer
        // one.
        if (enabledComponent<ScrollView>(o)) childClip = clip.intersect(e.rect);
        for (auto& ch : o.children()) {
            if (!ch->live() || ch->destroyPending()) continue;
            if (RectTransform* rt = ch->getComponent<RectTransform>()) {
                // The rectangle stays unscaled. The child's scale goes into the mapping alone,
                // which carries it to all descendants.
                UiRect r = rt->rectIn(rect);
                Vec3 s = ch->transform().localScale();
                Vec2 pivot{r.min.x + r.width() * rt->pivot.x, r.min.y + r.height() * rt->pivot.y};
                add(*ch, canvas, index, r, m.scaledAbout(pivot, {s.x, s.y}), childClip);
            } else {
                // Without a RectTransform the object's localScale is not applied either.
                add(*ch, canvas, index, rect, m, childClip);
            }
        }
    }

    UiLayout& out_;
};

void findCanvases(Object& o, Builder& b) {
    if (!o.live() || o.destroyPending()) return;
    if (const Canvas* c = enabledComponent<Canvas>(o)) return b.canvas(o, *c);
    for (auto& ch : o.children()) findCanvases(*ch, b);
}

}  // namespace

UiLayout layoutUi(const Scene& scene, Vec2 screenPixels) {
    UiLayout layout;
    layout.screen = screenPixels;
    Builder b(layout);
    for (auto& r : scene.roots()) findCanvases(*r, b);
    return layout;
}

UiHit hitTest(const UiLayout& layout, Vec2 point) {
    // Testing before the decrement lets the unsigned index stop at zero and copes with an empty
    // layout.
    for (size_t i = layout.elements.size(); i-- > 0;) {
        const UiElement& e = layout.elements[i];
        if (!e.rect.intersect(e.clip).contains(point)) continue;
        const Object& o = *e.object;
        if (!enabledComponent<Image>(o) && !enabledComponent<Text>(o) && !enabledComponent<Selectable>(o) &&
            !enabledComponent<ScrollView>(o))
            continue;
        UiHit hit{&e, nullptr};
        // The search starts at the hit element and climbs by parent index until -1. On one object
        // a Selectable wins over a ScrollView. With no handler found, the hit is still returned,
        // so a plain Image blocks what lies behind it.
        for (int k = static_cast<int>(i); k >= 0 && !hit.handler; k = layout.elements[k].parent) {
            const Object& a = *layout.elements[k].object;
            if (Selectable* s = enabledComponent<Selectable>(a))
                hit.handler = s;
            else if (ScrollView* v = enabledComponent<ScrollView>(a))
                hit.handler = v;
        }
        return hit;
    }
    return {};
}

}  // namespace engine
