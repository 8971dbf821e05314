// Where the player's screenshots go: $XDG_PICTURES_DIR/drivetown (from the environment, or
// from user-dirs.dirs in the config folder, as desktops write it), else screenshots/ in the
// game's data folder ($XDG_DATA_HOME/drivetown, else ~/.local/share/drivetown). Created
// when missing.
#pragma once

#include <string>

namespace app {

std::string screenshotFolder();

}  // namespace app
