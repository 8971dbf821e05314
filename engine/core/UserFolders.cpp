/*
 * Picks a base directory from the environment, or builds one from the home directory, and appends
 * the game's folder name, without checking that the result exists.
 */
#include "engine/core/UserFolders.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>

namespace engine {

std::filesystem::path userFolder(UserFolder which) {
    namespace fs = std::filesystem;
    const char* variable = which == UserFolder::Data     ? "XDG_DATA_HOME"
                           : which == UserFolder::Config ? "XDG_CONFIG_HOME"
                                                         : "XDG_STATE_HOME";
    fs::path base;
    if (const char* xdg = std::getenv(variable); xdg && xdg[0] == '/') {
        base = xdg;
    } else {
        const char* home = std::getenv("HOME");
        // An empty HOME counts as unset, since joining onto it would give a relative path such as
        // .config.
        if (!home || !home[0]) {
            const passwd* pw = getpwuid(getuid());
            home = pw ? pw->pw_dir : nullptr;
        }
        fs::path h = home ? home : ".";
        base = which == UserFolder::Data     ? h / ".local" / "share"
               : which == UserFolder::Config ? h / ".config"
                                             : h / ".local" / "state";
    }
    return base / "drivetown";
}

}  // namespace engine
