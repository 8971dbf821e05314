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
    int width = 1280;
    int height = 720;
    bool fullscreen = false;
    int quality = -1;  // -1: the default level
    bool vsync = true;
    std::string screenshot;
    int frames = 60;
    std::vector<std::string> checkFiles;
    std::string dataDir;  // empty: look where the game is installed or built
};

}  // namespace app
