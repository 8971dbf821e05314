#include "app/window/ScreenshotFolder.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "engine/prefs/PrefsStore.h"

namespace app {

namespace fs = std::filesystem;

namespace {

std::string home() {
    const char* h = std::getenv("HOME");
    return h && h[0] ? h : ".";
}

// XDG_PICTURES_DIR="$HOME/Pictures" in user-dirs.dirs; empty when it is not there.
std::string picturesFromUserDirs() {
    const char* config = std::getenv("XDG_CONFIG_HOME");
    fs::path file = (config && config[0] == '/') ? fs::path(config) : fs::path(home()) / ".config";
    std::ifstream in(file / "user-dirs.dirs");
    for (std::string line; std::getline(in, line);) {
        const std::string key = "XDG_PICTURES_DIR=";
        if (line.rfind(key, 0) != 0) continue;
        std::string v = line.substr(key.size());
        if (v.size() >= 2 && v.front() == '"' && v.back() == '"') v = v.substr(1, v.size() - 2);
        if (v.rfind("$HOME", 0) == 0) v = home() + v.substr(5);
        return v.empty() || v[0] != '/' ? std::string() : v;
    }
    return {};
}

}  // namespace

std::string screenshotFolder() {
    std::string pictures;
    if (const char* env = std::getenv("XDG_PICTURES_DIR"); env && env[0] == '/')
        pictures = env;
    else
        pictures = picturesFromUserDirs();
    fs::path dir = !pictures.empty() ? fs::path(pictures) / "drivetown"
                                     : fs::path(engine::PrefsStore::defaultPath()).parent_path() / "screenshots";
    std::error_code ec;
    fs::create_directories(dir, ec);
    return dir.string();
}

}  // namespace app
