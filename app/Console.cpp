/*
 * Turns one script line into a command call: the line is lexed, its first word is looked up in the
 * command table, and the handler found there runs on the line. Errors from each of these steps
 * leave through execute, which passes them to boundMessage.
 */
#include "app/Console.h"

#include "app/ConsoleCommand.h"
#include "app/ConsoleValue.h"
#include "app/ScriptLexer.h"

namespace app {

Console::Console(engine::Runtime& runtime, ConsoleHost host, std::ostream& out, float frameSeconds)
    : runtime_(runtime), host_(std::move(host)), out_(out), dt_(frameSeconds) {}

std::optional<std::string> Console::execute(std::string_view text) {
    std::optional<std::string> error = executeLine(text);
    if (error) *error = boundMessage(*error);
    return error;
}

std::optional<std::string> Console::executeLine(std::string_view text) {
    LexResult lexed = lexLine(text);
    if (lexed.error) return *lexed.error;
    // A line without words succeeds and prints nothing; past this check words[0] exists.
    if (lexed.line.words.empty()) return std::nullopt;
    const std::string& name = lexed.line.words[0];
    const ConsoleCommand* command = findConsoleCommand(name);
    if (!command) return "unknown command \"" + echo(name) + "\"";
    // The call only refers to the text and the lexed line, so a handler must not keep it after
    // returning.
    return command->run(ConsoleCall(runtime_, host_, out_, dt_, text, lexed.line));
}

}  // namespace app
