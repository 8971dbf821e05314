// `drivetown replay FILE --headless [--script S]`: re-simulates a replay, checks that it
// reached the recorded end state, then runs the console lines of S on that state.
#include <cstdio>
#include <fstream>
#include <iostream>

#include "app/Console.h"
#include "app/GameSession.h"
#include "app/Run.h"
#include "app/TerminationSignal.h"
#include "app/replay/EndState.h"
#include "app/replay/ReplayPlayer.h"
#include "app/replay/ReplayRun.h"

namespace app {

// Takes the seed and scene from the replay and leaves the rest of base alone, such as the frame
// length used later for the script.
Options replayOptions(const replay::Replay& r, const Options& base) {
    Options o = base;
    o.seed = r.seed;
    o.scene = r.sceneIndex;
    o.sceneFile = r.sceneFile;
    // A replay never touches the player's store: it starts from the values it recorded.
    o.prefs = ":memory:";
    o.record.clear();
    return o;
}

// Returns 0 on success, 1 when the replay or script cannot be opened, playback fails, is
// interrupted or ends in another state, and 2 when a script line is refused.
int runReplayHeadless(const Options& base, const std::string& path, const std::string& script) {
    std::ifstream scriptFile;
    // Opened before the replay runs, so a wrong script path is reported at once and not after the
    // whole simulation.
    if (!script.empty() && script != "-") {
        scriptFile.open(script);
        if (!scriptFile) {
            std::fprintf(stderr, "drivetown: cannot read script %s\n", script.c_str());
            return 1;
        }
    }
    replay::LoadedReplay loaded = replay::loadReplayFile(path);
    if (!loaded.replay) {
        std::fprintf(stderr, "drivetown: %s\n", loaded.error.c_str());
        return 1;
    }
    const replay::Replay& r = *loaded.replay;
    Options o = replayOptions(r, base);

    GameSession session;
    // Declared after loaded and session, so it is destroyed before them; it refers to the replay
    // and its destructor uses the runtime.
    replay::ReplayPlayer player(session.runtime(), r);
    // Has to be set before open, or the first scene would start without the recorded stored
    // values.
    session.setBeforeFirstScene([&](engine::Runtime&) { player.prepare(); });
    if (auto error = session.open(o, /*windowed=*/false)) {
        std::fprintf(stderr, "drivetown: %s: %s\n", path.c_str(), error->c_str());
        return 1;
    }
    player.attach(nullptr, session.consoleHost());
    while (!player.finished()) {
        if (auto e = player.step()) {
            std::fprintf(stderr, "drivetown: %s: %s\n", path.c_str(), e->c_str());
            return 1;
        }
        if (app::terminationRequested()) return 1;
    }
    // Checked before the script runs, since its lines may change the very state the digest covers.
    if (replay::endStateDigest(session.runtime()) != r.endDigest) {
        std::fprintf(stderr, "drivetown: %s: the replay did not reach the end state it recorded\n", path.c_str());
        return 1;
    }
    // Takes the player out of the frame, so that frames run by the script no longer get the last
    // recorded input put back.
    session.runtime().setFrontEnd(nullptr);

    if (script.empty()) return 0;
    std::istream& in = script == "-" ? std::cin : scriptFile;
    std::string name = script == "-" ? "<stdin>" : script;
    // Script frames take their length from the command line, not from the replay's last frame.
    Console console(session.runtime(), session.consoleHost(), std::cout, static_cast<float>(base.dt));
    std::string line;
    // Stops at the first refused line and names it, counting from 1; the lines before it have
    // already taken effect.
    for (int lineNo = 1; std::getline(in, line); ++lineNo)
        if (auto error = console.execute(line)) {
            std::fprintf(stderr, "%s:%d: %s\n", name.c_str(), lineNo, error->c_str());
            return 2;
        }
    return 0;
}

}  // namespace app
