// The `replay` command: a replay file shown in the window, or re-simulated headless.
#pragma once

#include <string>

#include "app/Options.h"
#include "app/replay/ReplayFile.h"

namespace app {

// The options of a run that plays `r` back: its seed and first scene, a store in memory.
Options replayOptions(const replay::Replay& r, const Options& base);

// 0 when the replay reached its recorded end and the script's lines all ran; 1 with a
// message for a file it refuses or a replay that went elsewhere; 2 for a bad script line.
int runReplayHeadless(const Options& base, const std::string& path, const std::string& script);
// The replay in the window with its own camera, pause and speed keys.
int runReplayWindowed(const Options& base, const std::string& path);

}  // namespace app
