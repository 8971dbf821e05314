#include "app/window/WidgetFocus.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "app/window/WidgetPointer.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UiLayout.h"

namespace app {

using engine::Vec2;

namespace {

template <class T>
T* enabledOn(const engine::Object& o) {
    for (auto& c : o.components())
        if (auto* t = dynamic_cast<T*>(c.get()); t && t->enabled()) return t;
    return nullptr;
}

Vec2 centreOf(const engine::UiElement& e) {
    engine::UiRect r = e.rect.intersect(e.clip);
    return {(r.min.x + r.max.x) / 2, (r.min.y + r.max.y) / 2};
}

const engine::UiElement* elementOf(const engine::UiLayout& layout, const engine::Component* c) {
    return c ? findElement(layout, &c->object()) : nullptr;
}

// The enclosing enabled scroll view of an element, within its canvas.
engine::ScrollView* scrollViewAbove(const engine::UiLayout& layout, const engine::UiElement* e) {
    for (int i = e ? int(e - layout.elements.data()) : -1; i >= 0; i = layout.elements[size_t(i)].parent)
        if (auto* v = enabledOn<engine::ScrollView>(*layout.elements[size_t(i)].object)) return v;
    return nullptr;
}

// The child of the view's content that holds `e`: the list's panel.
const engine::UiElement* panelOf(const engine::UiLayout& layout, const engine::UiElement* e,
                                 const engine::ScrollView& view) {
    const engine::RectTransform* content = view.content.get();
    if (!content) return nullptr;
    for (int i = e ? int(e - layout.elements.data()) : -1; i >= 0; i = layout.elements[size_t(i)].parent) {
        const int parent = layout.elements[size_t(i)].parent;
        if (parent >= 0 && layout.elements[size_t(parent)].object == &content->object())
            return &layout.elements[size_t(i)];
    }
    return nullptr;
}

// The widget on `e` if the player could press it: live, taking input, visible in its clip
// and not covered by something drawn on top (which the pointer could not reach either).
engine::Selectable* reachableOn(const engine::UiLayout& layout, const engine::UiElement& e) {
    auto* s = enabledOn<engine::Selectable>(*e.object);
    if (!s || !s->acceptsUser()) return nullptr;
    engine::UiRect r = e.rect.intersect(e.clip);
    if (r.width() <= 1 || r.height() <= 1) return nullptr;
    if (engine::hitTest(layout, centreOf(e)).handler != s) return nullptr;
    return s;
}

}  // namespace

void WidgetFocus::clear() { focused_ = nullptr; }

void WidgetFocus::tell(const char* command, const engine::Component& target, const std::string& rest) const {
    if (!onUserAction) return;
    std::string line = std::string(command) + " " + WidgetPointer::quoted(target.object().path());
    if (!rest.empty()) line += " " + rest;
    onUserAction(line);
}

std::vector<engine::Component*> WidgetFocus::candidates(const engine::UiLayout& layout) {
    std::vector<engine::Component*> out;
    for (const auto& e : layout.elements)
        if (engine::Selectable* s = reachableOn(layout, e)) out.push_back(s);
    return out;
}

engine::Component* WidgetFocus::reachableFocus(const engine::UiLayout& layout) const {
    const engine::UiElement* e = elementOf(layout, focused_.get());
    return e && reachableOn(layout, *e) == focused_.get() ? focused_.get() : nullptr;
}

bool WidgetFocus::move(const engine::UiLayout& layout, Move m) {
    const std::vector<engine::Component*> all = candidates(layout);
    engine::Component* now = focused_.get();
    const engine::UiElement* at = elementOf(layout, now);
    if (now && (!at || std::find(all.begin(), all.end(), now) == all.end())) {
        now = nullptr;
        at = nullptr;
    }
    if (all.empty()) {
        focused_ = nullptr;
        return false;
    }
    if (!now) {
        // The first key only shows where the focus starts.
        focused_ = m == Move::Previous ? all.back() : all.front();
        return true;
    }
    if (auto* slider = dynamic_cast<engine::Slider*>(now); slider && (m == Move::Left || m == Move::Right)) {
        float step = (slider->maxValue - slider->minValue) / 10;
        if (slider->wholeNumbers) step = std::max(1.0f, std::round(step));
        const float to = slider->value() + (m == Move::Right ? step : -step);
        tell("slide", *slider, WidgetPointer::number(to));
        slider->setValueByUser(to);
        return true;
    }
    if (m == Move::Next || m == Move::Previous) {
        auto it = std::find(all.begin(), all.end(), now);
        size_t i = size_t(it - all.begin());
        size_t n = all.size();
        focused_ = all[m == Move::Next ? (i + 1) % n : (i + n - 1) % n];
        return true;
    }
    const Vec2 from = centreOf(*at);
    const Vec2 dir = m == Move::Up     ? Vec2{0, -1}
                     : m == Move::Down ? Vec2{0, 1}
                     : m == Move::Left ? Vec2{-1, 0}
                                       : Vec2{1, 0};
    // The nearest widget on that side; along a scroll view's list only one of the same list
    // within 45 degrees of the direction, and with none the list moves on instead.
    engine::ScrollView* view = scrollViewAbove(layout, at);
    const bool flings = view && view->horizontal && (m == Move::Left || m == Move::Right);
    auto nearest = [&](bool withinCone) {
        engine::Component* best = nullptr;
        float bestScore = FLT_MAX;
        for (engine::Component* c : all) {
            if (c == now) continue;
            const engine::UiElement* e = elementOf(layout, c);
            if (withinCone && scrollViewAbove(layout, e) != view) continue;
            const Vec2 to = centreOf(*e);
            const float along = (to.x - from.x) * dir.x + (to.y - from.y) * dir.y;
            if (along <= 1) continue;
            const float across = std::fabs((to.x - from.x) * dir.y - (to.y - from.y) * dir.x);
            if (withinCone && across > along) continue;
            // Straight ahead wins over nearer but off to the side.
            const float score = along + 2 * across;
            if (score < bestScore) {
                bestScore = score;
                best = c;
            }
        }
        return best;
    };
    engine::Component* best = nearest(/*withinCone=*/flings);
    if (best) {
        focused_ = best;
        return true;
    }
    if (flings) {
        // A drag by one panel's width, as a finger would make; the list snaps to the panel
        // nearest to where it is let go.
        const engine::UiElement* panel = panelOf(layout, at, *view);
        if (!panel) return false;
        const float width = panel->rect.width() / std::max(panel->scale.x, 1e-3f);
        view->beginDrag();
        view->dragBy({m == Move::Right ? -width : width, 0});
        view->endDrag(0);
        return true;
    }
    return false;
}

bool WidgetFocus::activate(const engine::UiLayout& layout, WidgetPointer& pointer) {
    // A dialog opened over the focused widget keeps Enter from pressing what it covers.
    engine::Component* now = reachableFocus(layout);
    if (!now) return false;
    if (auto* b = dynamic_cast<engine::Button*>(now)) {
        if (b->acceptsUser()) {
            tell("click", *b, "");
            b->press();
        }
        return true;
    }
    if (auto* d = dynamic_cast<engine::Dropdown*>(now)) {
        if (!d->options.empty()) {
            const int next = (d->value() + 1) % int(d->options.size());
            tell("pick", *d, std::to_string(next));
            d->setValueByUser(next);
        }
        return true;
    }
    if (auto* f = dynamic_cast<engine::InputField*>(now)) {
        if (f->acceptsUser()) pointer.edit(f);
        return true;
    }
    return false;
}

bool WidgetFocus::back(const engine::UiLayout& layout) {
    const std::vector<engine::Component*> all = candidates(layout);
    // Topmost first: the panel drawn last is the one the player looks at.
    for (auto it = all.rbegin(); it != all.rend(); ++it) {
        const std::string& name = (*it)->object().name();
        auto* b = dynamic_cast<engine::Button*>(*it);
        if (b && (name == "CloseButton" || name == "OkButton")) {
            tell("click", *b, "");
            b->press();
            if (focused_.get() == b) focused_ = nullptr;
            return true;
        }
    }
    return false;
}

}  // namespace app
