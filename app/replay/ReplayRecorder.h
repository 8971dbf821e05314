// Records a run as it is played: it stands between the runtime and the front end (the
// window, or none headless) and, in each frame's input step, notes the frame length and the
// player's input when they changed; the front end or console hands it the actions taken
// between frames (clicks, moves, loads) as console lines. It also notes the stored values
// the run reads and the frames at whose end a background load switched in.
//
// Attach it after the session has opened its store and before the first scene loads.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "app/Options.h"
#include "app/replay/ReplayFile.h"
#include "engine/core/Runtime.h"

namespace app::replay {

class ReplayRecorder : public engine::FrontEnd {
public:
    // Fills the header from the command line and starts noting stored values.
    ReplayRecorder(engine::Runtime& runtime, const Options& o, bool windowed);
    ~ReplayRecorder() override;
    ReplayRecorder(const ReplayRecorder&) = delete;
    ReplayRecorder& operator=(const ReplayRecorder&) = delete;

    // Puts the recorder in the frame, passing input and render on to `inner` (may be null).
    void attach(engine::FrontEnd* inner);
    // A console line that changes the game, taken before the next frame.
    void action(std::string line);
    // The replay so far, with the end state as it stands now.
    Replay snapshot();

    // Called after each frame has run and been drawn (the window saves its replays there).
    void setOnFrameEnd(std::function<void(engine::Runtime&)> f) { onFrameEnd_ = std::move(f); }
    // The first frame worth watching in the replays taken from here on.
    void setViewFrom(uint64_t frame) { replay_.viewFrom = frame; }

    void readInput(engine::Runtime& runtime) override;
    void render(engine::Runtime& runtime) override;

private:
    FrameChanges& current(uint64_t frame);

    engine::Runtime& runtime_;
    engine::FrontEnd* inner_ = nullptr;
    Replay replay_;
    std::vector<std::string> pending_;
    std::optional<float> lastDt_;
    engine::Input::State lastInput_;
    std::function<void(engine::Runtime&)> onFrameEnd_;
};

// True for the console commands that change the game (not queries, frames or input, which
// the recorder sees for itself).
bool changesTheGame(std::string_view line);

// Writes `bytes` to `path` through a temporary file, so a half-written replay never stands
// under the final name. An error message, or nothing.
std::optional<std::string> writeReplayFile(const std::string& path, const std::string& bytes);

}  // namespace app::replay
