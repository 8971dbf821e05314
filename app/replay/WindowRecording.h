// The window's replays. Every windowed run is recorded from its start; when a run of a mode
// ends (the player leaves free roam, the hunt, the race or the speed test, or closes the
// window in one), the recording so far is kept as `<mode>-<local time>.dtreplay` in the
// replays folder beside the store, marked to be watched from the mode's first frame. The
// folder keeps the 20 newest, and apart from them `best-race.dtreplay`, the race whose lap
// became the ghost's (the ghost's laps, `best-lap-*.dtghost`, live in the same folder).
// `--record FILE` also writes the whole run there at the end.
#pragma once

#include <memory>
#include <string>

#include "app/Options.h"
#include "app/replay/ReplayRecorder.h"

namespace app {
class GameWindow;
}

namespace app::replay {

inline constexpr size_t kKeptReplays = 20;

// `$XDG_DATA_HOME/drivetown/replays`, else `~/.local/share/drivetown/replays`.
std::string defaultReplayFolder();
// Removes the oldest `.dtreplay` files of `folder` beyond `keep`.
void pruneReplays(const std::string& folder, size_t keep);

class WindowRecording {
public:
    explicit WindowRecording(const Options& o);
    // Before the window opens: the recorder starts with the session.
    void install(GameWindow& window);
    // Once the window is open: the recorder goes between the runtime and the window.
    void attach(GameWindow& window);
    // The window is closing: the run of the mode under way and --record are written.
    void finish();

private:
    void frameEnded(engine::Runtime& rt);
    void keepModeRun(int sceneIndex);

    Options options_;
    std::unique_ptr<ReplayRecorder> recorder_;
    int scene_ = -1;
    std::string folder_;
    engine::Runtime* runtime_ = nullptr;
    int ghostImprovements_ = 0;
};

}  // namespace app::replay
