// The command line, parsed.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace app {

struct Options {
    bool headless = false;
    std::string script;      // file, or "-" for standard input
    std::string prefs;       // empty: the default location
    double dt = 1.0 / 60.0;  // headless frame length, seconds
    int scene = -1;          // -1: scene 0 as at a normal start
    std::string sceneFile;
    uint32_t seed = 12345;
    std::string settings;  // empty: the default settings file; ":memory:" keeps nothing
    // The command line's choices over the settings, for this run only: -1, false, true and
    // empty leave the settings' own value.
    int width = -1;
    int height = -1;
    bool fullscreen = false;
    int quality = -1;
    bool vsync = true;
    std::string lang;
    std::string screenshot;
    int frames = 60;
    std::vector<std::string> checkFiles;
    std::string record;  // --record: where the run's replay is written
    // The window keeps a replay of each run of a mode (off for screenshots and tests).
    bool keepReplays = true;
    std::string dataDir;  // empty: look where the game is installed or built
};

}  // namespace app
