/*
 * Loads the settings from disk and replaces the file in one step when saving. load() parses
 * without exceptions, passes an object on to settingsFromJson() and turns whatever went wrong into
 * one warning text, so the caller gets usable settings in each case. When the content is no JSON
 * object, load() itself calls save() to put a default file in place. The path kNoFile makes both
 * functions return before they touch the disk.
 */
#include "engine/settings/SettingsFile.h"
#include "engine/core/UserFolders.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace engine {

namespace fs = std::filesystem;

namespace {

std::string joined(const std::vector<std::string>& problems) {
    std::string s;
    for (auto& p : problems) s += (s.empty() ? "" : "; ") + p;
    return s;
}

// write() may take only part of the data, so the loop moves on by what was taken and retries after
// a signal. A result of 0 counts as failure, or the loop might never end.
bool writeAll(int fd, const std::string& data) {
    const char* p = data.data();
    size_t left = data.size();
    while (left > 0) {
        ssize_t n = ::write(fd, p, left);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        p += n;
        left -= size_t(n);
    }
    return true;
}

}  // namespace

std::string SettingsFile::defaultPath() {
    const fs::path dir = engine::userFolder(engine::UserFolder::Config);
    std::error_code ec;
    // The error code keeps this from throwing; if the folder cannot be made, the path is still
    // returned and the later save() reports the failure.
    fs::create_directories(dir, ec);
    return (dir / "settings.json").string();
}

SettingsLoad SettingsFile::load(const std::string& path) {
    SettingsLoad out;
    if (path == kNoFile) return out;
    std::ifstream in(path, std::ios::binary);
    if (!in) return out;
    std::stringstream text;
    text << in.rdbuf();
    in.close();
    // A syntax error gives a discarded value instead of an exception. An empty file ends up there
    // too, so it is treated as damaged.
    nlohmann::json j = nlohmann::json::parse(text.str(), nullptr, /*allow_exceptions=*/false);
    std::vector<std::string> problems;
    if (j.is_discarded() || !j.is_object()) {
        // Kept beside it for the player to look at; the game goes on with the defaults.
        const std::string aside = path + ".damaged";
        std::error_code ec;
        // Moved before save() runs, because save() renames the new file over this path.
        fs::rename(path, aside, ec);
        std::string error;
        save(path, out.settings, error);
        out.warning = "the settings file " + path + " is damaged (" +
                      (j.is_discarded() ? std::string("not JSON") : std::string("not an object")) + ")" +
                      (ec ? "" : "; it was moved to " + aside) + "; the default settings are used";
        return out;
    }
    out.settings = settingsFromJson(j, problems);
    if (!problems.empty())
        out.warning =
            "the settings file " + path + " has bad values (" + joined(problems) + "); their defaults are used";
    return out;
}

bool SettingsFile::save(const std::string& path, const Settings& settings, std::string& error) {
    if (path == kNoFile) return true;
    const std::string data = toJson(settings).dump(2) + "\n";
    const std::string temp = path + ".tmp";
    // The temporary file shares the target's folder because rename() cannot cross file systems.
    // O_TRUNC clears anything left by an interrupted save.
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        error = "cannot write " + temp + ": " + std::strerror(errno);
        return false;
    }
    bool ok = writeAll(fd, data) && ::fsync(fd) == 0;
    // close() may change errno, so the value from a failed write or fsync is kept for the message.
    int savedErrno = errno;
    // close() stands first in the condition so that the descriptor is released even after a failed
    // write.
    ok = (::close(fd) == 0) && ok;
    if (!ok || ::rename(temp.c_str(), path.c_str()) != 0) {
        error = "cannot write " + path + ": " + std::strerror(ok ? errno : savedErrno);
        ::unlink(temp.c_str());
        return false;
    }
    // The rename itself reaches the disk with the folder.
    fs::path dir = fs::path(path).parent_path();
    // A bare file name has an empty parent path, which open() would reject.
    if (dir.empty()) dir = ".";
    if (int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
    return true;
}

}  // namespace engine
