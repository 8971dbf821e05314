// The functions behind the console's commands, one each, grouped by the file that holds them.
// Only the command table (ConsoleCommands.cpp) calls them.
#pragma once

#include <optional>
#include <string>

namespace engine {
class Component;
class Object;
}  // namespace engine

namespace app {

class ConsoleCall;

using CommandResult = std::optional<std::string>;

// The scene and its clock (ConsoleSceneCommands.cpp).
CommandResult loadCommand(const ConsoleCall& c);
CommandResult loadFileCommand(const ConsoleCall& c);
CommandResult framesCommand(const ConsoleCall& c);
CommandResult runCommand(const ConsoleCall& c);
CommandResult timeCommand(const ConsoleCall& c);
CommandResult eventsCommand(const ConsoleCall& c);

// What a player does: controls held and widgets used (ConsolePlayerCommands.cpp).
CommandResult inputCommand(const ConsoleCall& c);
CommandResult keyCommand(const ConsoleCall& c);
CommandResult clickCommand(const ConsoleCall& c);
CommandResult slideCommand(const ConsoleCall& c);
CommandResult pickCommand(const ConsoleCall& c);
CommandResult typeCommand(const ConsoleCall& c);
CommandResult dragCommand(const ConsoleCall& c);

// Objects: found, told, moved (ConsoleObjectCommands.cpp).
CommandResult findCommand(const ConsoleCall& c);
CommandResult vehicleCommand(const ConsoleCall& c);
CommandResult callCommand(const ConsoleCall& c);
CommandResult sendCommand(const ConsoleCall& c);
CommandResult moveCommand(const ConsoleCall& c);

// Registered fields of components and classes (ConsoleFieldCommands.cpp).
CommandResult getCommand(const ConsoleCall& c);
CommandResult setCommand(const ConsoleCall& c);
CommandResult staticCommand(const ConsoleCall& c);
CommandResult setStaticCommand(const ConsoleCall& c);
// The first component of `o` registered as `type`, or null.
engine::Component* findComponent(engine::Object& o, const std::string& type);

// The preferences store (ConsolePrefsCommands.cpp).
CommandResult prefsCommand(const ConsoleCall& c);
CommandResult setPrefsCommand(const ConsoleCall& c);

}  // namespace app
