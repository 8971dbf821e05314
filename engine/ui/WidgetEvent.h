// Widget events: what a button press, a slider move, a dropdown pick, a text edit or a
// scroll drag calls. An event is a list of bindings; each names a target object, a
// registered class (a behaviour or component on that object) and one of its operations.
// Scene data writes an event as a JSON list:
//
//   "onClick": [{"target": "/Canvas/Garage", "behaviour": "ScriptMoney",
//                "operation": "On", "argument": 3}]
//
// `argument` is optional. When present it is passed as it stands (a button's fixed
// argument); when absent the widget passes its own value: nothing for a button, the value
// (number) for a slider, the entry index (integer) for a dropdown, the text for an input
// field, true at the start of a drag and false at its end for a scroll view.
//
// Invoking is silent: a binding whose target is gone, or whose object lacks the class,
// does nothing. The scene loader checks each binding before load (FieldTraits below):
// its shape, the target path (through the RefChecker), that the class is registered,
// that it has the operation, and that the argument (fixed or passed) fits it.
#pragma once

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/FieldTraits.h"
#include "engine/core/Handle.h"

namespace engine {

class Object;

struct EventBinding {
    Ref<Object> target;
    std::string behaviour;  // registered class name
    std::string operation;
    nlohmann::json argument;  // null: the widget's own value is passed
};

namespace detail {
// Calls every binding in order, on a copy of the list (an operation may change the widget).
void invokeBindings(std::vector<EventBinding> bindings, const nlohmann::json& value);
// `passes`: what the widget hands to a binding without a fixed argument (None: nothing).
void checkBindings(const nlohmann::json& j, FieldCheck& c, ArgKind passes);
void assignBindings(std::vector<EventBinding>& out, const nlohmann::json& j, const RefResolver& r);
nlohmann::json readBindings(const std::vector<EventBinding>& bindings);
}  // namespace detail

// An event whose widget passes a value of kind `Passes` to bindings without an argument.
template <ArgKind Passes>
struct WidgetEvent {
    std::vector<EventBinding> bindings;

    void invoke(const nlohmann::json& value = nullptr) const { detail::invokeBindings(bindings, value); }
    bool empty() const { return bindings.empty(); }
};

using ClickEvent = WidgetEvent<ArgKind::None>;    // Button
using SliderEvent = WidgetEvent<ArgKind::Float>;  // Slider: its value
using DropdownEvent = WidgetEvent<ArgKind::Int>;  // Dropdown: the entry index
using TextEvent = WidgetEvent<ArgKind::String>;   // InputField: its text
using DragEvent = WidgetEvent<ArgKind::Bool>;     // ScrollView: true on begin, false on end

template <ArgKind Passes>
struct FieldTraits<WidgetEvent<Passes>> {
    static const char* kind() { return "list of event bindings"; }
    static void check(const nlohmann::json& j, FieldCheck& c) { detail::checkBindings(j, c, Passes); }
    static void assign(WidgetEvent<Passes>& f, const nlohmann::json& j, const RefResolver& r) {
        detail::assignBindings(f.bindings, j, r);
    }
    static nlohmann::json read(const WidgetEvent<Passes>& f) { return detail::readBindings(f.bindings); }
};

}  // namespace engine
