// Plays a replay back on a freshly opened session: before each recorded frame it runs the
// actions taken before it (through the automation console) and the frame with its recorded
// length; in the frame's input step it puts back the recorded input; a background load
// switches in at the end of the frame it did in the recorded run.
//
// Call prepare() from the session's before-first-scene hook (it seeds the store with the
// values the run read, and holds background loads), attach() once the session is open.
#pragma once

#include <memory>
#include <optional>
#include <sstream>
#include <string>

#include "app/Console.h"
#include "app/replay/ReplayFile.h"
#include "engine/core/Runtime.h"

namespace app::replay {

// The recorded action that closes the player's advert in the window.
inline constexpr const char* kCloseAdvert = "close-advert";

class ReplayPlayer : public engine::FrontEnd {
public:
    ReplayPlayer(engine::Runtime& runtime, const Replay& replay);
    ~ReplayPlayer() override;
    ReplayPlayer(const ReplayPlayer&) = delete;
    ReplayPlayer& operator=(const ReplayPlayer&) = delete;

    void prepare();
    // Draws through `inner` (may be null); the console runs actions through `host`.
    void attach(engine::FrontEnd* inner, ConsoleHost host);

    // Runs the next frame; an error when a recorded action is refused by the game.
    std::optional<std::string> step();
    bool finished() const;
    uint64_t frame() const { return runtime_.time().frameCount; }
    // Length of the next frame, seconds.
    float nextFrameSeconds() const;

    void readInput(engine::Runtime& runtime) override;
    void render(engine::Runtime& runtime) override;

    // Only the frame drawn last of several run at once needs drawing (fast playback).
    void setDrawing(bool on) { drawing_ = on; }

private:
    // The window's own actions (advert closed, keystrokes in a field); false for a console line.
    bool windowOnly(const std::string& line);

    engine::Runtime& runtime_;
    const Replay& replay_;
    engine::FrontEnd* inner_ = nullptr;
    std::unique_ptr<Console> console_;
    std::ostringstream consoleOut_;  // actions print nothing worth keeping
    size_t next_ = 0;                // index in replay_.frames
    float dt_ = 1.0f / 60;
    std::optional<engine::Input::State> input_;
    bool switchThisFrame_ = false;
    bool drawing_ = true;
};

// Reads and checks a replay file for this build: a message for the user when it is
// unreadable, damaged, foreign or recorded against other content.
struct LoadedReplay {
    std::optional<Replay> replay;
    std::string error;
};
LoadedReplay loadReplayFile(const std::string& path);

}  // namespace app::replay
