/*
 * Picks a free, time-stamped name and renames a store file and its companions to it, stopping at
 * the first rename that fails.
 */
#include "engine/prefs/DamagedFileAside.h"

#include <ctime>
#include <filesystem>
#include <system_error>

namespace engine {

namespace {

std::string utcStamp() {
    std::time_t now = std::time(nullptr);
    std::tm tm{};
    gmtime_r(&now, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%dT%H%M%SZ", &tm);
    return buf;
}

std::string asideName(const std::string& path) {
    std::string base = path + ".corrupt-" + utcStamp();
    std::string name = base;
    std::error_code ec;
    // The stamp counts whole seconds, so a second move within one second gets "-2". A lone journal
    // also makes a name taken. If exists fails, it returns false and the loop ends.
    for (int n = 2; std::filesystem::exists(name, ec) || std::filesystem::exists(name + "-wal", ec); ++n)
        name = base + "-" + std::to_string(n);
    return name;
}

// Renames `from` to `to` if `from` exists. Returns an empty string on success.
std::string moveIfPresent(const std::string& from, const std::string& to) {
    std::error_code ec;
    // A missing file counts as success, since a store may have no -wal or -shm beside it.
    if (!std::filesystem::exists(from, ec)) return {};
    std::filesystem::rename(from, to, ec);
    if (ec) return "cannot rename " + from + " to " + to + ": " + ec.message();
    return {};
}

}  // namespace

MovedAside moveDamagedFileAside(const std::string& path) {
    MovedAside moved;
    moved.to = asideName(path);
    for (const char* suffix : {"", "-wal", "-shm"}) {
        moved.error = moveIfPresent(path + suffix, moved.to + suffix);
        if (!moved.error.empty()) break;
    }
    return moved;
}

}  // namespace engine
