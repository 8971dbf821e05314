// The automation console: runs script lines against a headless runtime and prints one JSON
// value per line for the commands that answer. The command set and output shapes are a
// fixed contract, docs/console.md; the commands themselves are the table of ConsoleCommand.h.
#pragma once

#include <functional>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>

namespace engine {
class PrefsStore;
class Runtime;
}  // namespace engine

namespace app {

// What the console reaches beyond the runtime itself.
struct ConsoleHost {
    // Replace the current scene now; an error message when it cannot be loaded.
    std::function<std::optional<std::string>(int index)> loadIndex;
    std::function<std::optional<std::string>(const std::string& path)> loadFile;
    engine::PrefsStore* prefs = nullptr;
};

class Console {
public:
    Console(engine::Runtime& runtime, ConsoleHost host, std::ostream& out, float frameSeconds);

    // Runs one script line. Returns an error message for a bad line (the run stops there),
    // which repeats at most a few hundred characters of it. `frames` and `run` stop early
    // when a termination signal arrives (app::terminationRequested).
    std::optional<std::string> execute(std::string_view line);

    // The frame length `frames` and `run` use.
    float frameSeconds() const { return dt_; }

private:
    // Looks the line's command up in the table (ConsoleCommand.h) and runs it.
    std::optional<std::string> executeLine(std::string_view line);

    engine::Runtime& runtime_;
    ConsoleHost host_;
    std::ostream& out_;
    float dt_;
};

}  // namespace app
