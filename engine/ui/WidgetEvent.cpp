/*
 * Checks, loads, runs and writes back the bindings of widget events. Data goes through
 * checkBindings, which reports problems by JSON pointer, and assignBindings, which resolves target
 * paths into EventBinding entries. invokeBindings later calls the operations, and readBindings
 * turns the list back into JSON. Checking and invoking share one rule: a null argument counts as
 * absent, so the widget's own value is used.
 */
#include "engine/ui/WidgetEvent.h"

#include "engine/core/Object.h"
#include "engine/core/Registry.h"

namespace engine::detail {

namespace {

const char* argWord(ArgKind k) {
    switch (k) {
        case ArgKind::None:
            return "nothing";
        case ArgKind::Int:
            return "an integer";
        case ArgKind::Float:
            return "a number";
        case ArgKind::Bool:
            return "a boolean";
        case ArgKind::String:
            return "a string";
    }
    return "?";
}

// Whether an operation taking `takes` can be handed what a widget passes. Whole and
// fractional numbers mix (a whole-number slider feeding an integer operation); nothing
// else converts.
bool passedFits(ArgKind passes, ArgKind takes) {
    // An operation that takes nothing fits every widget. A slider passing Float therefore fits an
    // operation taking Int or None, but not one taking String.
    if (takes == ArgKind::None || passes == takes) return true;
    auto numeric = [](ArgKind k) { return k == ArgKind::Int || k == ArgKind::Float; };
    return numeric(passes) && numeric(takes);
}

// c.pointer is moved to the faulty key before each fail and is back at base on every return, so
// the caller can go on to the next entry.
void checkBinding(const Json& e, FieldCheck& c, ArgKind passes) {
    if (!e.is_object()) return c.fail("expected {\"target\", \"behaviour\", \"operation\"[, \"argument\"]}");
    const std::string base = c.pointer;
    for (auto it = e.begin(); it != e.end(); ++it) {
        const std::string& key = it.key();
        if (key != "target" && key != "behaviour" && key != "operation" && key != "argument") {
            c.pointer = base + "/" + key;
            c.fail("unknown key \"" + key + "\" in an event binding");
        }
    }
    // On success the pointer stays on the key, so a later failure about that value is reported
    // there. A missing key is reported on the binding itself.
    auto text = [&](const char* key) -> const Json* {
        c.pointer = base + "/" + key;
        auto it = e.find(key);
        if (it == e.end()) {
            c.pointer = base;
            c.fail(std::string("missing \"") + key + "\"");
            return nullptr;
        }
        if (!it->is_string() || it->get<std::string>().empty()) {
            c.fail("expected a non-empty string");
            return nullptr;
        }
        return &*it;
    };

    // Without a reference checker the path is not looked up. A bad target does not stop the checks
    // below, so one pass can report several problems.
    if (const Json* target = text("target"); target && c.refs) c.refs->object(target->get<std::string>(), c);

    const ClassInfo* info = nullptr;
    if (const Json* cls = text("behaviour")) {
        info = Registry::instance().find(cls->get<std::string>());
        if (!info) c.fail("unknown class \"" + cls->get<std::string>() + "\"");
    }
    const Json* opName = text("operation");
    if (!info || !opName) {
        c.pointer = base;
        return;
    }
    // The pointer still stands at "/operation", because that key was fetched last.
    const OpInfo* op = info->op(opName->get<std::string>());
    if (!op) {
        c.fail("class " + info->name + " has no operation \"" + opName->get<std::string>() + "\"");
        c.pointer = base;
        return;
    }

    const std::string what = "operation " + info->name + "." + op->name;
    auto arg = e.find("argument");
    if (arg != e.end() && !arg->is_null()) {
        c.pointer = base + "/argument";
        if (op->arg == ArgKind::None)
            c.fail(what + " takes no argument");
        else if (!argFits(op->arg, *arg))
            c.fail(what + " takes " + argWord(op->arg) + ", not " + arg->dump());
    } else if (passes == ArgKind::None && op->arg != ArgKind::None) {
        // passedFits would refuse this case too; taking it first lets the message ask for an
        // argument, as the widget has no value to give.
        c.pointer = base;
        c.fail(what + " takes " + argWord(op->arg) + ": give the binding an \"argument\"");
    } else if (!passedFits(passes, op->arg)) {
        c.pointer = base + "/operation";
        c.fail(what + " takes " + argWord(op->arg) + " but this widget passes " + argWord(passes));
    }
    c.pointer = base;
}

}  // namespace

void invokeBindings(std::vector<EventBinding> bindings, const Json& value) {
    for (const EventBinding& b : bindings) {
        // The handle is resolved on each binding's turn, so a target that an earlier operation
        // marked for destruction is skipped.
        Object* target = b.target.get();
        if (!target || target->destroyPending()) continue;
        callOperation(*target, b.behaviour, b.operation, b.argument.is_null() ? value : b.argument);
    }
}

void checkBindings(const Json& j, FieldCheck& c, ArgKind passes) {
    // Null is accepted as an event without bindings; assignBindings turns it into an empty list.
    if (j.is_null()) return;
    if (!j.is_array()) return c.fail("expected a list of event bindings");
    const std::string base = c.pointer;
    for (size_t i = 0; i < j.size(); ++i) {
        c.pointer = base + "/" + std::to_string(i);
        checkBinding(j[i], c, passes);
    }
    c.pointer = base;
}

void assignBindings(std::vector<EventBinding>& out, const Json& j, const RefResolver& r) {
    // The new list replaces the old one, even when the JSON is not an array.
    out.clear();
    if (!j.is_array()) return;
    for (const Json& e : j) {
        if (!e.is_object()) continue;
        EventBinding b;
        auto str = [&](const char* key) {
            auto it = e.find(key);
            return it != e.end() && it->is_string() ? it->get<std::string>() : std::string();
        };
        std::string path = str("target");
        // A missing, empty or non-string path gives a null target. The binding is kept, but
        // invoking passes over it.
        b.target = path.empty() ? nullptr : r.object(path);
        b.behaviour = str("behaviour");
        b.operation = str("operation");
        b.argument = e.value("argument", Json());
        out.push_back(std::move(b));
    }
}

Json readBindings(const std::vector<EventBinding>& bindings) {
    Json a = Json::array();
    for (const EventBinding& b : bindings) {
        Object* o = b.target.get();
        // A target that no longer resolves is written as null, which assignBindings reads back as
        // a null target.
        Json e = {
            {"target", o ? Json(o->path()) : Json(nullptr)}, {"behaviour", b.behaviour}, {"operation", b.operation}};
        if (!b.argument.is_null()) e["argument"] = b.argument;
        a.push_back(std::move(e));
    }
    return a;
}

}  // namespace engine::detail
