// The game's own folders under the user's base directories: data (the store, replays,
// screenshots), configuration (the settings file) and state (the run log).
#pragma once

#include <filesystem>

namespace engine {

enum class UserFolder { Data, Config, State };

// $XDG_DATA_HOME, $XDG_CONFIG_HOME or $XDG_STATE_HOME with drivetown/ below it; a value that
// is not absolute is ignored, as for every such base directory, and the defaults are
// ~/.local/share, ~/.config and ~/.local/state (home from HOME, else the password entry,
// else the working folder). The folder is not created here.
std::filesystem::path userFolder(UserFolder which);

}  // namespace engine
