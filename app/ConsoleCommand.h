// The console's commands as one table: each entry names a command, spells its arguments,
// says in a line what it does and points at the function that runs it. A handler gets the
// line as a ConsoleCall and answers as Console::execute does: nothing, or a bad line's message.
#pragma once

#include <cstddef>
#include <iosfwd>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine {
class Object;
class Runtime;
}  // namespace engine

namespace app {

struct ConsoleHost;
struct LexedLine;

// One script line as its command sees it, and what the command may reach.
class ConsoleCall {
public:
    ConsoleCall(engine::Runtime& runtime, const ConsoleHost& host, std::ostream& out, float frameSeconds,
                std::string_view text, const LexedLine& line);

    engine::Runtime& runtime() const { return runtime_; }
    const ConsoleHost& host() const { return host_; }
    float frameSeconds() const { return dt_; }
    std::ostream& out() const { return out_; }

    // The line's words, the command's name first.
    const std::vector<std::string>& words() const;
    const std::string& name() const { return words()[0]; }

    // "'NAME' takes N arguments" unless `min` to `max` words follow the name.
    std::optional<std::string> arguments(size_t min, size_t max) const;
    // The rest of the line from word `word` on, exactly as written.
    std::string_view restFrom(size_t word) const;
    // VALUE is JSON: the rest of the line from word `word` on, trailing blanks dropped.
    std::optional<std::string> valueFrom(size_t word, nlohmann::json& out) const;
    // The object PATH names, or "no object at PATH".
    std::optional<std::string> object(const std::string& path, engine::Object*& out) const;

    // One JSON value as one flushed line of output.
    void print(const nlohmann::json& value) const;
    // Runs frames of frameSeconds(); a termination signal stops them early.
    void runFrames(long long frames) const;

private:
    engine::Runtime& runtime_;
    const ConsoleHost& host_;
    std::ostream& out_;
    float dt_;
    std::string_view text_;
    const LexedLine& line_;
};

using ConsoleHandler = std::optional<std::string> (*)(const ConsoleCall& call);

struct ConsoleCommand {
    std::string_view name;
    // The arguments as the contract spells them ("PATH TYPE.FIELD VALUE").
    std::string_view arguments;
    std::string_view help;
    ConsoleHandler run;
};

// Every command, in the order `help` lists them.
std::span<const ConsoleCommand> consoleCommands();
// The command called `name`, or null.
const ConsoleCommand* findConsoleCommand(std::string_view name);

// One JSON value as one flushed line on `out`, as every command prints.
void printConsoleLine(std::ostream& out, const nlohmann::json& value);

// `path` as the console reads it: "vehicle", "#name", "@tag" or "/Root/Child"; null when
// nothing answers to it.
engine::Object* resolveConsolePath(engine::Runtime& runtime, const std::string& path);

}  // namespace app
