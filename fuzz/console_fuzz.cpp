// The console's script handling on arbitrary text: each input is a script, run line by line
// on a fresh copy of a small fixture scene, as `drivetown --headless --script` runs one. A bad
// line gives a message; nothing may crash. Lines that would only cost time or touch other
// files are passed over: `frames`/`run` of more than a few frames and `load-file`.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <ostream>
#include <string>
#include <string_view>

#include "app/Console.h"
#include "app/ScriptLexer.h"
#include "fuzz/FuzzSession.h"

namespace {

constexpr const char* kFixture = DRIVETOWN_FUZZ_DATA "/console_scene.json";
constexpr double kMaxFrames = 8;

bool worthRunning(std::string_view line) {
    app::LexResult lexed = app::lexLine(line);
    const auto& w = lexed.line.words;
    if (lexed.error || w.size() < 2) return true;
    if (w[0] == "load-file") return false;
    if (w[0] == "frames" || w[0] == "run") {
        char* end = nullptr;
        double n = std::strtod(w[1].c_str(), &end);
        if (w[0] == "run") n *= 60;
        return !(n > kMaxFrames) && !std::isnan(n);
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    app::GameSession& game = fuzz::session(kFixture);
    if (auto error = game.loadFile(kFixture)) {
        std::fprintf(stderr, "fuzz: the fixture does not load: %s\n", error->c_str());
        std::abort();
    }
    std::ostream discard(nullptr);
    app::Console console(game.runtime(), game.consoleHost(), discard, 1.0f / 60.0f);

    std::string_view script(reinterpret_cast<const char*>(data), size);
    while (!script.empty()) {
        size_t end = script.find('\n');
        std::string_view line = script.substr(0, end);
        script.remove_prefix(end == std::string_view::npos ? script.size() : end + 1);
        // A script run stops at its first bad line; going on finds more to try.
        if (worthRunning(line)) (void)console.execute(line);
    }
    // `events on` printed through this console, which ends here.
    game.runtime().events().setSink(nullptr);
    return 0;
}
