/*
 * Gives command handlers their view of one script line and the helpers they share. A handler first
 * checks its word count, then resolves a path to an object or parses the rest of the line as a
 * value, and finally prints or runs frames. Each checking helper returns nothing on success or a
 * message the handler can return as its own.
 */
#include "app/ConsoleCommand.h"

#include <ostream>

#include "app/Console.h"
#include "app/ConsoleValue.h"
#include "app/ScriptLexer.h"
#include "app/TerminationSignal.h"
#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "kits/vehicle/VehicleManager.h"

namespace app {

ConsoleCall::ConsoleCall(engine::Runtime& runtime, const ConsoleHost& host, std::ostream& out, float frameSeconds,
                         std::string_view text, const LexedLine& line)
    : runtime_(runtime), host_(host), out_(out), dt_(frameSeconds), text_(text), line_(line) {}

const std::vector<std::string>& ConsoleCall::words() const { return line_.words; }

// The name is not counted, so `get` alone gives 0, and limits of 1 and 2 answer "'get' takes 1 to
// 2 arguments". The subtraction relies on at least one word, which Console::executeLine ensures.
std::optional<std::string> ConsoleCall::arguments(size_t min, size_t max) const {
    const size_t given = words().size() - 1;
    if (given >= min && given <= max) return std::nullopt;
    return "'" + name() + "' takes " +
           (min == max ? std::to_string(min) : std::to_string(min) + " to " + std::to_string(max)) + " argument" +
           (max == 1 ? "" : "s");
}

// Indexes the word starts unchecked, so the caller must first make sure that the word exists.
std::string_view ConsoleCall::restFrom(size_t word) const { return text_.substr(line_.starts[word]); }

std::optional<std::string> ConsoleCall::valueFrom(size_t word, nlohmann::json& out) const {
    // Only the end is trimmed; blanks inside the value reach the parser as written.
    std::string_view rest = restFrom(word);
    while (!rest.empty() && (rest.back() == ' ' || rest.back() == '\t' || rest.back() == '\r')) rest.remove_suffix(1);
    return parseValue(rest, out);
}

std::optional<std::string> ConsoleCall::object(const std::string& path, engine::Object*& out) const {
    out = resolveConsolePath(runtime_, path);
    if (!out) return "no object at " + echo(path);
    return std::nullopt;
}

void ConsoleCall::print(const nlohmann::json& value) const { printConsoleLine(out_, value); }

void printConsoleLine(std::ostream& out, const nlohmann::json& value) {
    // An indent of -1 keeps the value on one line, and the replace handler substitutes invalid
    // UTF-8 where dump would otherwise throw.
    out << value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
    out.flush();
}

void ConsoleCall::runFrames(long long frames) const {
    // A long run stops at the frame a termination signal arrives; the caller commits.
    for (long long i = 0; i < frames && !app::terminationRequested(); ++i) runtime_.frame(dt_);
}

engine::Object* resolveConsolePath(engine::Runtime& runtime, const std::string& path) {
    engine::Scene* scene = runtime.scene();
    // Tested before the scene check, since this lookup takes the runtime and not the scene.
    if (path == "vehicle") return kits::vehicle::currentPlayerCarObject(runtime);
    // The empty test also protects the path[0] reads below.
    if (!scene || path.empty()) return nullptr;
    if (path[0] == '#') return scene->findByName(path.substr(1));
    if (path[0] == '@') return scene->findByTag(path.substr(1));
    if (path[0] == '/') return scene->findPath(path);
    return nullptr;
}

}  // namespace app
