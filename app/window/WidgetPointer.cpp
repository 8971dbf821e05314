/*
 * Carries one gesture from press to release: press records what lies under the point, move feeds a
 * slider or turns a scroll candidate into a drag, and release acts on whatever is still recorded.
 * Elements are looked up again from the held widgets in the layout passed to each call, so no
 * element pointer is kept between calls. The open list and the focused field outlive a gesture,
 * while the press's own state is reset by the next press or by cancel. Actions are also reported
 * as text lines through tell.
 */
#include "app/window/WidgetPointer.h"

#include <cmath>
#include <cstdio>

#include "app/window/WidgetGeometry.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/InputField.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UiLayout.h"

namespace app {

using engine::Vec2;

namespace {

float span(Vec2 a, Vec2 b) { return std::hypot(a.x - b.x, a.y - b.y); }

// The nearest enabled ScrollView on the element or above it in its canvas.
engine::ScrollView* enclosingScrollView(const engine::UiLayout& layout, const engine::UiElement* e) {
    // The index comes from pointer arithmetic, so `e` must point into this layout's own vector. A
    // null `e` starts at -1 and skips the loop; a negative parent ends the climb.
    for (int i = e ? static_cast<int>(e - layout.elements.data()) : -1; i >= 0; i = layout.elements[i].parent)
        for (auto& c : layout.elements[i].object->components())
            if (auto* v = dynamic_cast<engine::ScrollView*>(c.get()); v && v->enabled()) return v;
    return nullptr;
}

}  // namespace

// The result points into `layout.elements` and is good only while that vector stays unchanged.
const engine::UiElement* findElement(const engine::UiLayout& layout, const engine::Object* object) {
    if (!object) return nullptr;
    for (const auto& e : layout.elements)
        if (e.object == object) return &e;
    return nullptr;
}

std::string WidgetPointer::quoted(const std::string& s) {
    std::string q = "\"";
    for (char c : s) {
        // A backslash goes before each quote or backslash, so a"b becomes "a\"b".
        if (c == '"' || c == '\\') q += '\\';
        q += c;
    }
    return q + "\"";
}

std::string WidgetPointer::number(float v) {
    char buf[32];
    // Nine significant digits are enough to tell any two floats apart: 0.1f is written as
    // 0.100000001.
    std::snprintf(buf, sizeof buf, "%.9g", v);
    return buf;
}

void WidgetPointer::tell(const char* command, engine::Object* target, const std::string& rest) {
    if (!onUserAction || !target) return;
    std::string line = std::string(command) + " " + quoted(target->path());
    if (!rest.empty()) line += " " + rest;
    onUserAction(line);
}

bool WidgetPointer::press(const engine::UiLayout& layout, Vec2 p) {
    down_ = true;
    downAt_ = last_ = p;
    pressed_ = nullptr;
    sliding_ = nullptr;
    scrollCandidate_ = nullptr;
    scrolling_ = nullptr;
    pressedRow_ = -1;

    // An open list is tried before the hit test, because its rows may lie over other elements.
    if (engine::Dropdown* d = open_.get()) {
        const engine::UiElement* e = findElement(layout, &d->object());
        if (!e) {
            // The list's owner is no longer laid out, so the list is dropped and the press goes on
            // as an ordinary one.
            open_ = nullptr;
        } else {
            DropdownList list = dropdownList(e->rect, static_cast<int>(d->options.size()), layout.screen);
            if (int row = list.rowAt(p); row >= 0) {
                // The row is only remembered here; release picks it if the pointer is still on the
                // same row.
                pressedRow_ = row;
                return true;
            }
            if (e->rect.intersect(e->clip).contains(p)) {
                pressed_ = d;  // released here it closes the list
                return true;
            }
            // A press beside an open list only closes it.
            open_ = nullptr;
            return true;
        }
    }

    engine::UiHit hit = engine::hitTest(layout, p);
    // A press on the field being edited keeps the edit going; any other hit, or none, ends it
    // before the new press takes effect.
    if (engine::InputField* f = focused_.get(); f && hit.handler != f) endEdit();
    if (!hit.element) return false;

    // The press counts as taken even when the slider refuses the user, so it does not fall through
    // to the game.
    if (auto* slider = dynamic_cast<engine::Slider*>(hit.handler)) {
        if (slider->acceptsUser()) {
            sliding_ = slider;
            pressed_ = slider;
            slideTo(layout, p);
        }
        return true;
    }
    if (auto* view = dynamic_cast<engine::ScrollView*>(hit.handler)) {
        scrollCandidate_ = view;
        return true;
    }
    // A widget that refuses the user is not recorded as pressed, but a drag of the view around it
    // can still start from here.
    if (auto* s = dynamic_cast<engine::Selectable*>(hit.handler); s && s->acceptsUser()) pressed_ = s;
    scrollCandidate_ = enclosingScrollView(layout, hit.element);
    return true;
}

void WidgetPointer::move(const engine::UiLayout& layout, Vec2 p) {
    if (!down_) return hover(layout, p);
    Vec2 delta{p.x - last_.x, p.y - last_.y};
    last_ = p;
    if (sliding_) return slideTo(layout, p);

    if (!scrolling_) {
        engine::ScrollView* view = scrollCandidate_.get();
        // Exactly 10 pixels is still a click: an offset of 6 and 8 stays put, 6 and 9 starts the
        // drag.
        if (!view || span(p, downAt_) <= kDragStartPixels) return;
        view->beginDrag();
        tell("drag", &view->object(), "start");
        // The view declined the drag. Dropping the candidate stops later moves from asking again,
        // and the pressed widget stays recorded, so its click can still happen.
        if (!view->dragging) {
            scrollCandidate_ = nullptr;
            return;
        }
        // The drag takes over from whatever was pressed, and catches up the distance so far.
        pressed_ = nullptr;
        scrolling_ = view;
        // Measured from the press, not the last move: after two moves of 6 pixels the first is
        // held back and the second applies all 12.
        delta = {p.x - downAt_.x, p.y - downAt_.y};
    }
    engine::ScrollView* view = scrolling_.get();
    const engine::UiElement* e = view ? findElement(layout, &view->object()) : nullptr;
    if (!e) {
        // The view went away mid-drag.
        if (view) {
            view->endDrag(0);
            tell("drag", &view->object(), "end 0");
        }
        scrolling_ = nullptr;
        return;
    }
    // Screen pixels (y down) to canvas units (y up).
    view->dragBy({delta.x / e->scale.x, -delta.y / e->scale.y});
}

void WidgetPointer::release(const engine::UiLayout& layout, Vec2 p) {
    if (!down_) return;
    // The final position is handled as a move first, so it can still set a slider or start a drag
    // that replaces the click.
    move(layout, p);
    down_ = false;
    engine::Component* was = pressed_.get();
    pressed_ = nullptr;
    sliding_ = nullptr;
    scrollCandidate_ = nullptr;

    if (engine::ScrollView* view = scrolling_.get()) {
        scrolling_ = nullptr;
        // The view's own velocity has followed the content while it was dragged.
        view->endDrag(view->velocity.x);
        tell("drag", &view->object(), "end " + number(view->velocity.x));
        return;
    }
    // Releasing on another row, or off the list, picks nothing and leaves the list open.
    if (pressedRow_ >= 0) {
        int row = pressedRow_;
        pressedRow_ = -1;
        engine::Dropdown* d = open_.get();
        const engine::UiElement* e = d ? findElement(layout, &d->object()) : nullptr;
        if (!e) return;
        if (dropdownList(e->rect, static_cast<int>(d->options.size()), layout.screen).rowAt(p) != row) return;
        open_ = nullptr;
        tell("pick", &d->object(), std::to_string(row));
        d->setValueByUser(row);
        return;
    }
    if (!was) return;
    engine::UiHit hit = engine::hitTest(layout, p);
    bool over = hit.handler == was;
    if (auto* d = dynamic_cast<engine::Dropdown*>(was)) {
        // The press on this dropdown found its own list open, so the click closes it; opening also
        // needs the release to be over it.
        if (open_ == engine::Ref<engine::Dropdown>(d))
            open_ = nullptr;
        else if (over && d->acceptsUser())
            open_ = d;
    } else if (auto* b = dynamic_cast<engine::Button*>(was)) {
        if (over) {
            // Reported before the button acts, so lines caused by the action follow the click.
            tell("click", &b->object(), "");
            b->press();
        }
    } else if (auto* f = dynamic_cast<engine::InputField*>(was)) {
        if (over && f->acceptsUser()) focus(f);
    }
}

// The open list and the field being edited are left as they are.
void WidgetPointer::cancel() {
    if (engine::ScrollView* view = scrolling_.get()) {
        view->endDrag(0);
        tell("drag", &view->object(), "end 0");
    }
    down_ = false;
    pressed_ = nullptr;
    hovered_ = nullptr;
    sliding_ = nullptr;
    scrollCandidate_ = nullptr;
    scrolling_ = nullptr;
    pressedRow_ = -1;
}

void WidgetPointer::hover(const engine::UiLayout& layout, Vec2 p) {
    engine::UiHit hit = engine::hitTest(layout, p);
    hovered_ = hit.handler;
}

void WidgetPointer::slideTo(const engine::UiLayout& layout, Vec2 p) {
    engine::Slider* s = sliding_.get();
    const engine::UiElement* e = s ? findElement(layout, &s->object()) : nullptr;
    // A slider that vanishes or stops accepting the user is let go for the rest of the gesture.
    if (!e || !s->acceptsUser()) {
        sliding_ = nullptr;
        return;
    }
    // Linear between the ends: with a range of 10 to 20, a track position of 0.25 gives 12.5, or
    // 13 in whole numbers. The change test below scales with the value, so at 200 differences up
    // to about 0.0002 are ignored.
    float v = s->minValue + (s->maxValue - s->minValue) * sliderTrack(e->rect).tAt(p.x);
    if (s->wholeNumbers) v = std::round(v);
    // Only a change is the user's move; holding still fires nothing.
    if (std::fabs(v - s->value()) > 1e-6f * std::max(1.0f, std::fabs(v))) {
        s->setValueByUser(v);
        tell("slide", &s->object(), number(v));
    }
}

void WidgetPointer::focus(engine::InputField* field) { focused_ = field; }

void WidgetPointer::endEdit() {
    engine::InputField* f = focused_.get();
    // Cleared before the field is told, so code run by the end of the edit already sees no focused
    // field.
    focused_ = nullptr;
    if (f) {
        f->endEditByUser();
        tell("field-end", &f->object(), "");
    }
}

bool WidgetPointer::editing() const {
    engine::InputField* f = focused_.get();
    return f && f->acceptsUser();
}

bool WidgetPointer::text(const std::string& utf8) {
    if (!editing()) return false;
    focused_->insertByUser(utf8);
    tell("field-insert", &focused_->object(), quoted(utf8));
    return true;
}

bool WidgetPointer::key(Key k) {
    if (!editing()) {
        // A field that is gone or refuses the user loses the keyboard here without an end-of-edit
        // call.
        focused_ = nullptr;
        return false;
    }
    switch (k) {
        case Key::Backspace:
            focused_->eraseByUser();
            tell("field-erase", &focused_->object(), "");
            break;
        case Key::Enter:
        case Key::Escape:
            endEdit();
            break;
    }
    return true;
}

bool WidgetPointer::closeList() {
    if (!open_) return false;
    open_ = nullptr;
    // Forgetting the row keeps a release still to come from picking in the closed list.
    pressedRow_ = -1;
    return true;
}

}  // namespace app
