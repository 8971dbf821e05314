/*
 * Carries out a user's click, slide, choice, typing or scroll drag on the widget an object holds.
 * Each action first passes through usable(), which finds the component and refuses it when the
 * object is not live or the component is disabled. All but the scroll drag then also require the
 * widget to be interactable. Only after that is the widget's own method called, so a refused
 * action does not reach it. An empty result means the action was handed over, not that a value
 * changed.
 */
#include "app/ConsoleWidgets.h"

#include <cmath>

#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/InputField.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Slider.h"

namespace app {

namespace {

template <class W>
std::optional<std::string> usable(engine::Object& o, W*& w, const char* kind) {
    // w is set before the later checks, so it can be non-null even when an error is returned;
    // callers must go by the result. kind serves only the messages.
    w = o.getComponent<W>();
    if (!w) return std::string("no ") + kind + " on " + o.path();
    if (!o.live()) return o.path() + " is not live";
    if (!w->enabled()) return std::string("the ") + kind + " on " + o.path() + " is disabled";
    return std::nullopt;
}

}  // namespace

std::optional<std::string> clickButton(engine::Object& o) {
    engine::Button* b;
    if (auto e = usable(o, b, "Button")) return e;
    if (!b->interactable) return "the Button on " + o.path() + " is not interactable";
    b->press();
    return std::nullopt;
}

std::optional<std::string> slideSlider(engine::Object& o, float value) {
    engine::Slider* s;
    if (auto e = usable(o, s, "Slider")) return e;
    if (!s->interactable) return "the Slider on " + o.path() + " is not interactable";
    s->setValueByUser(value);
    return std::nullopt;
}

std::optional<std::string> pickDropdown(engine::Object& o, double index) {
    engine::Dropdown* d;
    if (auto e = usable(o, d, "Dropdown")) return e;
    if (!d->interactable) return "the Dropdown on " + o.path() + " is not interactable";
    // Whole numbers from 0 to one below the option count pass: with three options 2 is accepted, 3
    // and 1.5 are not, and an empty list refuses every index. Checking the double first keeps the
    // cast to int below in range.
    if (index != std::floor(index) || index < 0 || index >= static_cast<double>(d->options.size()))
        return "the Dropdown on " + o.path() + " has no entry " + std::to_string(index);
    d->setValueByUser(static_cast<int>(index));
    return std::nullopt;
}

std::optional<std::string> typeInto(engine::Object& o, const std::string& text) {
    engine::InputField* f;
    if (auto e = usable(o, f, "InputField")) return e;
    if (!f->interactable) return "the InputField on " + o.path() + " is not interactable";
    f->typeByUser(text);
    return std::nullopt;
}

std::optional<std::string> dragScroll(engine::Object& o, bool start, float vx) {
    engine::ScrollView* v;
    if (auto e = usable(o, v, "ScrollView")) return e;
    // vx matters only when the drag ends; a start ignores it.
    if (start)
        v->beginDrag();
    else
        v->endDrag(vx);
    return std::nullopt;
}

}  // namespace app
