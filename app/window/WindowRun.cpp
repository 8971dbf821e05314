// `drivetown [--scene N] [--quality N] [--width W --height H] [--fullscreen] [--no-vsync]`:
// the game in a window; with `--screenshot FILE --frames N` it draws N frames in a hidden
// window, saves the last as a PNG and exits.
#include <cstdio>

#include "app/Run.h"
#include "app/RunLog.h"
#include "app/window/GameWindow.h"

namespace app {

int runWindowed(const Options& o, const std::string& commandLine) {
    RunLog log;
    log.start(commandLine);
    Options options = o;
    const bool screenshot = !o.screenshot.empty();
    // Screenshots do not wait for the display.
    if (screenshot) options.vsync = false;
    GameWindow window;
    if (auto error = window.open(options, /*hidden=*/screenshot)) {
        std::fprintf(stderr, "drivetown: %s\n", error->c_str());
        return 1;
    }
    return window.run(options);
}

}  // namespace app
