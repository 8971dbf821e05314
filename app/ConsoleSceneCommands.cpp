// load, load-file, frames, run, time, events.
#include <cmath>
#include <cstdint>

#include "app/Console.h"
#include "app/ConsoleCommand.h"
#include "app/ConsoleHandlers.h"
#include "app/ConsoleValue.h"
#include "engine/core/Runtime.h"

namespace app {

CommandResult loadCommand(const ConsoleCall& c) {
    if (auto e = c.arguments(1, 1)) return e;
    auto n = parseInteger(c.words()[1]);
    // The range is checked while the number is still wide, so the cast below keeps its value. A
    // negative index is not refused here but left to the host's loader.
    if (!n || *n < INT32_MIN || *n > INT32_MAX) return "load takes a build index";
    // The host may come without this hook, so it is tested before the call.
    if (!c.host().loadIndex) return "no scenes to load";
    return c.host().loadIndex(static_cast<int>(*n));
}

CommandResult loadFileCommand(const ConsoleCall& c) {
    if (auto e = c.arguments(1, 1)) return e;
    if (!c.host().loadFile) return "no scenes to load";
    return c.host().loadFile(c.words()[1]);
}

CommandResult framesCommand(const ConsoleCall& c) {
    if (auto e = c.arguments(1, 1)) return e;
    auto n = parseInteger(c.words()[1]);
    if (!n || *n < 0) return "frames takes a count of 0 or more";
    c.runFrames(*n);
    return std::nullopt;
}

CommandResult runCommand(const ConsoleCall& c) {
    if (auto e = c.arguments(1, 1)) return e;
    const double dt = c.frameSeconds();
    auto s = parseNumber(c.words()[1]);
    if (!s || !std::isfinite(*s) || *s < 0) return "run takes seconds of 0 or more";
    // The cap also keeps the quotient well inside long long, where converting a larger double
    // would be undefined.
    if (*s / dt > 1e12) return "run takes at most a trillion frames";
    // A part of a frame counts as a whole one, so at least the asked time is covered: 30.2 frames
    // become 31. The small subtraction absorbs division error, so 30.0000000001 gives 30 and not
    // 31; 0 seconds gives 0.
    c.runFrames(static_cast<long long>(std::ceil(*s / dt - 1e-9)));
    return std::nullopt;
}

CommandResult timeCommand(const ConsoleCall& c) {
    if (auto e = c.arguments(0, 0)) return e;
    engine::Runtime& rt = c.runtime();
    const auto& t = rt.time();
    // With no scene loaded the line still prints, with -1 as the scene.
    c.print({{"scene", rt.scene() ? rt.scene()->buildIndex() : -1},
             {"frame", t.frameCount},
             {"time", t.time},
             {"timeScale", t.timeScale}});
    return std::nullopt;
}

CommandResult eventsCommand(const ConsoleCall& c) {
    if (auto e = c.arguments(1, 1)) return e;
    const std::string& state = c.words()[1];
    if (state == "on") {
        // The sink outlives this line: it prints to the console's stream until turned off.
        std::ostream* out = &c.out();
        // Only the stream's address is captured, not c, which belongs to this call. The stream
        // must therefore exist for as long as the sink is set.
        c.runtime().events().setSink([out](const nlohmann::json& e) { printConsoleLine(*out, e); });
    } else if (state == "off") {
        c.runtime().events().setSink(nullptr);
    } else {
        return "events takes on or off";
    }
    return std::nullopt;
}

}  // namespace app
