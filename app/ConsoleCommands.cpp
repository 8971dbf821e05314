// The console's command table, in the order the contract lists the commands.
#include <array>

#include "app/ConsoleCommand.h"
#include "app/ConsoleHandlers.h"

namespace app {

namespace {

// Declared ahead of the table because each needs the other: the table stores this function's
// address, and the function's body walks the table.
CommandResult helpCommand(const ConsoleCall& c);

// The array's size is deduced from its entries, so a new command needs only a line here and a
// handler. The argument spellings are text for `help` and are not enforced: each handler checks
// its own words, so the two must be changed together. For example, "PATH [TYPE[.FIELD]]" for `get`
// goes with a check for 1 to 2 arguments in getCommand.
constexpr std::array kCommands{
    ConsoleCommand{"load", "N", "replaces the current scene by build index N before the next frame", loadCommand},
    ConsoleCommand{"load-file", "PATH", "replaces the current scene by a scene file", loadFileCommand},
    ConsoleCommand{"frames", "N", "runs N frames", framesCommand},
    ConsoleCommand{"run", "SECONDS", "runs ceil(SECONDS / dt) frames", runCommand},
    ConsoleCommand{"click", "PATH", "presses the button on PATH", clickCommand},
    ConsoleCommand{"slide", "PATH VALUE", "moves the slider on PATH to VALUE as the user", slideCommand},
    ConsoleCommand{"pick", "PATH INDEX", "sets the dropdown on PATH to entry INDEX as the user", pickCommand},
    ConsoleCommand{"type", "PATH TEXT", "gives the text field on PATH the rest of the line as typed", typeCommand},
    ConsoleCommand{"drag", "PATH start|end VX", "starts or ends a drag of the scroll view on PATH", dragCommand},
    ConsoleCommand{"call", "PATH CLASS OP [VALUE]", "calls operation OP of behaviour CLASS on PATH", callCommand},
    ConsoleCommand{"send", "PATH NAME", "sends the message NAME to the object at PATH", sendCommand},
    ConsoleCommand{"set", "PATH TYPE.FIELD VALUE", "sets a registered field of component TYPE on PATH", setCommand},
    ConsoleCommand{"move", "PATH X Y Z", "sets the world position of PATH", moveCommand},
    ConsoleCommand{"input", "AXIS VALUE", "holds a player input axis at VALUE (-1..1) until changed", inputCommand},
    ConsoleCommand{"key", "NAME down|up", "holds or lets go a player action key", keyCommand},
    ConsoleCommand{"get", "PATH [TYPE[.FIELD]]", "prints the object, one of its components or a field", getCommand},
    ConsoleCommand{"static", "CLASS.FIELD", "prints a class-level field", staticCommand},
    ConsoleCommand{"set-static", "CLASS.FIELD VALUE", "sets a class-level field", setStaticCommand},
    ConsoleCommand{"prefs", "KEY", "prints a preferences entry", prefsCommand},
    ConsoleCommand{"set-prefs", "KEY VALUE", "writes an integer or number preferences entry", setPrefsCommand},
    ConsoleCommand{"find", "name|tag|type WORD", "prints the paths of live objects with that name, tag or component",
                   findCommand},
    ConsoleCommand{"vehicle", "", "prints the player's car", vehicleCommand},
    ConsoleCommand{"time", "", "prints the scene, frame, time and time scale", timeCommand},
    ConsoleCommand{"events", "on|off", "prints each observable effect as it happens, while on", eventsCommand},
    ConsoleCommand{"help", "", "prints every command with its arguments and what it does", helpCommand},
};

// Answers from the same table that dispatches the commands, so a command that can be run is also
// listed.
CommandResult helpCommand(const ConsoleCall& c) {
    if (auto e = c.arguments(0, 0)) return e;
    nlohmann::json list = nlohmann::json::array();
    // Three pairs that each start with a string make a JSON object, so every command becomes one
    // object in the list, in table order.
    for (const ConsoleCommand& command : kCommands)
        list.push_back({{"command", command.name}, {"arguments", command.arguments}, {"help", command.help}});
    // The whole list is printed as a single value, which keeps to one line of output per answer.
    c.print(list);
    return std::nullopt;
}

}  // namespace

// The span refers to the constant table itself, so it stays valid for the whole run.
std::span<const ConsoleCommand> consoleCommands() { return kCommands; }

// Compares whole names, case included, so `load` does not match `load-file`. The first match wins,
// so a second entry with the same name would never run. The pointer leads into the table and is
// not the caller's to free.
const ConsoleCommand* findConsoleCommand(std::string_view name) {
    for (const ConsoleCommand& command : kCommands)
        if (command.name == name) return &command;
    return nullptr;
}

}  // namespace app
