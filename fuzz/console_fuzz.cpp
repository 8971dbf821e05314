// The console's script handling on arbitrary text: each input is a script, run line by line
// on a fresh copy of a small fixture scene, as `drivetown --headless --script` runs one. A bad
// line gives a message; nothing may crash. Lines that would only cost time or touch other
// files are passed over: `frames`/`run` of more than a few frames and `load-file`.
//
// The game starts once per process and the fixture is read and checked once, so thousands of
// inputs run a second. Each input starts where the first did: the runtime restarted (game
// time, seed, held input), the class-level fields and the store as they were, and a scene
// freshly built from the fixture. So a finding replays from its file alone. `load N` builds
// the fixture again too (for an index the build list has): the console's part of it is the
// same, and reading the real scenes is the scene target's work.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/Console.h"
#include "app/Options.h"
#include "app/ScriptLexer.h"
#include "engine/core/Registry.h"
#include "engine/core/Scene.h"
#include "engine/prefs/PrefsService.h"
#include "engine/prefs/PrefsStore.h"
#include "engine/scene/SceneBuildSteps.h"
#include "engine/scene/SceneDocument.h"
#include "engine/scene/SceneLoadService.h"
#include "engine/scene/SceneLoader.h"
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

const engine::SceneDocument& fixture() {
    static const std::unique_ptr<engine::SceneDocument> doc = [] {
        engine::ContentProblems problems;
        auto read = engine::SceneDocument::read(kFixture, engine::SceneLoader::standard().templates(), problems);
        if (!read) {
            for (auto& p : problems.lines()) std::fprintf(stderr, "fuzz: %s\n", p.c_str());
            std::abort();
        }
        return read;
    }();
    return *doc;
}

// Replaces the current scene by a new copy of the fixture, as a load between frames does.
void freshFixture(engine::Runtime& runtime) {
    engine::SceneLoadService::of(runtime).replaceAll();
    auto scene = fixture().build();
    engine::SceneBuildSteps::run(*scene);
    runtime.setScene(std::move(scene));
}

// Every class-level field with its value when the game had just started.
std::vector<std::pair<const engine::StaticInfo*, engine::Json>> startingStatics() {
    std::vector<std::pair<const engine::StaticInfo*, engine::Json>> values;
    for (const engine::ClassInfo* c : engine::Registry::instance().all())
        for (const engine::StaticInfo& s : c->statics) values.emplace_back(&s, s.get());
    return values;
}

// Puts the game back where it stood before the first input, with a new fixture scene.
void startOver(engine::Runtime& runtime) {
    static const auto statics = startingStatics();
    runtime.restart(app::Options{}.seed);
    for (const auto& [field, value] : statics) field->set(value);
    engine::PrefsStore& prefs = runtime.service<engine::PrefsService>()->store();
    if (prefs.keyCount() > 0 && !prefs.clear()) {
        std::fprintf(stderr, "fuzz: the store cannot be emptied\n");
        std::abort();
    }
    freshFixture(runtime);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    app::GameSession& game = fuzz::session(kFixture);
    engine::Runtime& runtime = game.runtime();
    startOver(runtime);
    app::ConsoleHost host = game.consoleHost();
    host.loadIndex = [&runtime](int index) -> std::optional<std::string> {
        engine::ContentProblems problems;
        const engine::BuildList& list = engine::SceneLoader::standard().buildList(problems);
        if (!list.find(index)) return "no scene has build index " + std::to_string(index);
        freshFixture(runtime);
        return std::nullopt;
    };
    std::ostream discard(nullptr);
    app::Console console(runtime, std::move(host), discard, 1.0f / 60.0f);

    std::string_view script(reinterpret_cast<const char*>(data), size);
    while (!script.empty()) {
        size_t end = script.find('\n');
        std::string_view line = script.substr(0, end);
        script.remove_prefix(end == std::string_view::npos ? script.size() : end + 1);
        // A script run stops at its first bad line; going on finds more to try.
        if (worthRunning(line)) (void)console.execute(line);
    }
    // What the input made ends with it (the event sink printing to this console too), so a
    // fault in tearing its scene down is found with the input that built it.
    runtime.restart(app::Options{}.seed);
    return 0;
}
