// `drivetown [--scene N] [--quality N] [--width W --height H] [--fullscreen] [--no-vsync]`:
// the game in a window; with `--screenshot FILE --frames N` it draws N frames in a hidden
// window, saves the last as a PNG and exits. Every run is recorded (see WindowRecording).
#include <cstdio>

#include "app/Run.h"
#include "app/RunLog.h"
#include "app/replay/WindowRecording.h"
#include "app/window/GameWindow.h"

namespace app {

int runWindowed(const Options& o, const std::string& commandLine) {
    RunLog log;
    log.start(commandLine);
    Options options = o;
    const bool screenshot = !o.screenshot.empty();
    // Screenshots do not wait for the display, and keep no replays.
    if (screenshot) {
        options.vsync = false;
        options.keepReplays = false;
    }
    GameWindow window;
    replay::WindowRecording recording(options);
    recording.install(window);
    if (auto error = window.open(options, /*hidden=*/screenshot)) {
        std::fprintf(stderr, "drivetown: %s\n", error->c_str());
        return 1;
    }
    recording.attach(window);
    int status = window.run(options);
    recording.finish();
    return status;
}

}  // namespace app
