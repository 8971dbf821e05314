// The game as the executable sets it up (registered classes, a store that keeps nothing,
// audio, materials, deterministic loads), made once per fuzzing process and never torn down.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/GameSession.h"
#include "app/Options.h"

namespace fuzz {

inline app::GameSession& session(const std::string& firstSceneFile) {
    static app::GameSession* s = [&] {
        auto* made = new app::GameSession;
        app::Options o;
        o.headless = true;
        o.prefs = ":memory:";
        o.sceneFile = firstSceneFile;
        if (auto error = made->open(o, /*windowed=*/false)) {
            std::fprintf(stderr, "fuzz: the game does not start: %s\n", error->c_str());
            std::abort();
        }
        return made;
    }();
    return *s;
}

}  // namespace fuzz
