// input, key, click, slide, pick, type, drag: what a player does, with the controls held
// and the widgets used through the same entry points a real press takes.
#include <cmath>

#include "app/ConsoleCommand.h"
#include "app/ConsoleHandlers.h"
#include "app/ConsoleValue.h"
#include "app/ConsoleWidgets.h"
#include "engine/core/Runtime.h"

namespace app {

// The count given to arguments() leaves out the command word itself, so once (2, 2) passes, w[1]
// and w[2] exist and can be indexed without a further check.
CommandResult inputCommand(const ConsoleCall& c) {
    if (auto e = c.arguments(2, 2)) return e;
    const auto& w = c.words();
    auto axis = engine::axisFromName(w[1]);
    if (!axis) return "unknown input axis \"" + echo(w[1]) + "\"";
    auto v = parseNumber(w[2]);
    // Both ends are allowed and nothing is clamped: -1 and 1 pass, 1.01 is refused and the axis
    // keeps its value.
    if (!v || !std::isfinite(*v) || *v < -1 || *v > 1) return "input takes a value from -1 to 1";
    c.runtime().input().setAxis(*axis, static_cast<float>(*v));
    return std::nullopt;
}

CommandResult keyCommand(const ConsoleCall& c) {
    if (auto e = c.arguments(2, 2)) return e;
    const auto& w = c.words();
    auto action = engine::actionFromName(w[1]);
    if (!action) return "unknown key \"" + echo(w[1]) + "\"";
    // The match is exact, so "Down" is refused. It comes before setAction because the call below
    // reads whatever is not "down" as a release.
    if (w[2] != "down" && w[2] != "up") return "key takes down or up";
    c.runtime().input().setAction(*action, w[2] == "down");
    return std::nullopt;
}

CommandResult clickCommand(const ConsoleCall& c) {
    if (auto e = c.arguments(1, 1)) return e;
    // Left unset on purpose: c.object() fills it, and it may be read only after that call returned
    // no error.
    engine::Object* o;
    if (auto e = c.object(c.words()[1], o)) return e;
    return clickButton(*o);
}

namespace {

// slide and pick: PATH and a number.
CommandResult widgetAndNumber(const ConsoleCall& c, engine::Object*& o, double& value) {
    // Callers may use o and value only when nothing is returned. A bad number leaves o already set
    // but value untouched.
    if (auto e = c.arguments(2, 2)) return e;
    if (auto e = c.object(c.words()[1], o)) return e;
    auto v = parseNumber(c.words()[2]);
    if (!v || !std::isfinite(*v)) return c.name() + " takes a number";
    value = *v;
    return std::nullopt;
}

}  // namespace

CommandResult slideCommand(const ConsoleCall& c) {
    engine::Object* o;
    double v;
    if (auto e = widgetAndNumber(c, o, v)) return e;
    // Narrowing cannot overflow here, since parseNumber has already refused numbers beyond the
    // float range.
    return slideSlider(*o, static_cast<float>(v));
}

CommandResult pickCommand(const ConsoleCall& c) {
    engine::Object* o;
    double v;
    if (auto e = widgetAndNumber(c, o, v)) return e;
    // The index stays a double so that pickDropdown can refuse 1.5; a cast here would quietly
    // choose entry 1.
    return pickDropdown(*o, v);
}

CommandResult typeCommand(const ConsoleCall& c) {
    const auto& w = c.words();
    // Only a lower limit is checked, because the text may hold spaces and so count as many words.
    if (w.size() < 2) return "'type' takes a path and text";
    engine::Object* o;
    if (auto e = c.object(w[1], o)) return e;
    std::string text;
    // With a path and nothing after it, text stays empty and the field is given an empty string.
    if (w.size() > 2) {
        // The rest of the line, as typed (a quoted rest loses its quotes).
        text = std::string(c.restFrom(2));
        while (!text.empty() && (text.back() == '\r' || text.back() == '\n')) text.pop_back();
        // Three words mean that the rest was a single word, so its parsed form is taken: "a b" in
        // quotes types a b. With "a" b there are four words, and the text is typed with its
        // quotes.
        if (w.size() == 3 && !text.empty() && text.front() == '"') text = w[2];
    }
    return typeInto(*o, text);
}

CommandResult dragCommand(const ConsoleCall& c) {
    const auto& w = c.words();
    // The exact count depends on the third word, so each branch checks its own: three words for
    // start, four for end.
    if (w.size() < 3) return "'drag' takes a path and start or end";
    engine::Object* o;
    if (auto e = c.object(w[1], o)) return e;
    if (w[2] == "start") {
        if (w.size() != 3) return "'drag PATH start' takes nothing more";
        // The 0 only fills the velocity parameter, which dragScroll does not read when a drag
        // starts.
        return dragScroll(*o, true, 0);
    }
    if (w[2] == "end") {
        if (w.size() != 4) return "'drag PATH end' takes a velocity";
        auto v = parseNumber(w[3]);
        if (!v || !std::isfinite(*v)) return "drag end takes a number";
        return dragScroll(*o, false, static_cast<float>(*v));
    }
    return "drag takes start or end";
}

}  // namespace app
