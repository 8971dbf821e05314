/*
 * Makes a temporary folder whose storage can be made to fail on demand, by turning read-only or
 * full. The constructor tries a small tmpfs in a private mount namespace and otherwise keeps a
 * plain folder; tmpfs_ records which, and the other methods branch on it. The folder must exist
 * before the game is forked, since a child started earlier would not see the mount. For a plain
 * folder, fullness is a limit on the game process: startLimit gives it for a game about to start,
 * setFull changes it on a running one.
 */
#include "tests/reliability/FaultFolder.h"

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <vector>

namespace reliability {

namespace {

constexpr const char* kTmpfsOptions = "size=16m,mode=0777";

bool writeProcFile(const char* file, const std::string& text) {
    std::ofstream out(file);
    out << text;
    // The stream buffers the text, so a refused write shows only after the flush.
    return static_cast<bool>(out.flush());
}

// Gives this process a private mount namespace once: as root straight away, otherwise inside
// a user namespace of its own. False when neither is allowed.
bool privateMounts() {
    // A namespace belongs to the whole process, so this runs once and later folders reuse the
    // answer.
    static const bool ok = [] {
        const char* no = std::getenv("DRIVETOWN_RELIABILITY_NO_MOUNT");
        if (no && std::strcmp(no, "1") == 0) return false;
        if (unshare(CLONE_NEWNS) != 0) {
            // The ids are read before unshare, because inside the new namespace they are unmapped
            // until the maps are written.
            uid_t uid = geteuid();
            gid_t gid = getegid();
            // The kernel refuses a new user namespace to a process with several threads, which
            // leads to the plain folder.
            if (unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0) return false;
            // Without privilege, gid_map can be written only after setgroups is denied. For user
            // 1000 the uid map reads "0 1000 1": root inside is that one user outside.
            writeProcFile("/proc/self/setgroups", "deny");
            if (!writeProcFile("/proc/self/uid_map", "0 " + std::to_string(uid) + " 1") ||
                !writeProcFile("/proc/self/gid_map", "0 " + std::to_string(gid) + " 1"))
                return false;
        }
        // Nothing mounted here is seen outside.
        return mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
    }();
    return ok;
}

std::string fillerPath(const std::string& dir) { return dir + "/filler"; }

}  // namespace

FaultFolder::FaultFolder() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "drivetown-faults-XXXXXX").string();
    if (!mkdtemp(tmpl.data())) std::abort();
    path_ = tmpl;
    tmpfs_ = privateMounts() && mount("drivetown-faults", path_.c_str(), "tmpfs", 0, kTmpfsOptions) == 0;
}

FaultFolder::~FaultFolder() {
    if (tmpfs_) {
        // A detaching unmount succeeds even while files in the folder are open.
        umount2(path_.c_str(), MNT_DETACH);
    } else {
        // Entries cannot be removed from a folder left read-only, so write permission comes back
        // first.
        chmod(path_.c_str(), 0700);
    }
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

std::string FaultFolder::how() const {
    return tmpfs_ ? "a 16 MiB tmpfs in a private mount namespace (read-only by remount, full by a filler file)"
                  : "a plain folder (read-only by permission bits, full by RLIMIT_FSIZE on the game)";
}

bool FaultFolder::setReadOnly(bool on) {
    if (tmpfs_) {
        unsigned long flags = MS_REMOUNT | (on ? MS_RDONLY : 0);
        // Going read-only fails while a file on the mount is open for writing, and the caller gets
        // false.
        return mount("drivetown-faults", path_.c_str(), "tmpfs", flags, kTmpfsOptions) == 0;
    }
    // Root writes through permission bits: no read-only folder to be had.
    if (on && geteuid() == 0) return false;
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(path_, ec)) chmod(e.path().c_str(), on ? 0444 : 0644);
    return chmod(path_.c_str(), on ? 0555 : 0755) == 0;
}

void FaultFolder::setFull(bool on, pid_t game) {
    full_ = on;
    if (tmpfs_) {
        if (!on) {
            std::remove(fillerPath(path_).c_str());
            return;
        }
        int fd = open(fillerPath(path_).c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        std::vector<char> block(64 * 1024, 'x');
        // Big blocks first, then single bytes for the last partial page.
        for (size_t size : {block.size(), size_t{1}})
            while (write(fd, block.data(), size) == static_cast<ssize_t>(size)) {}
        close(fd);
        return;
    }
    // To prlimit, pid 0 means the calling process, so without this check the test would limit
    // itself.
    if (game > 0) {
        rlimit limit{on ? 0 : RLIM_INFINITY, RLIM_INFINITY};
        prlimit(game, RLIMIT_FSIZE, &limit, nullptr);
    }
}

long long FaultFolder::startLimit() const {
    if (tmpfs_) return -1;
    // LLONG_MAX rather than -1 makes ChildGame ignore SIGXFSZ from the start, so a later setFull
    // makes the game's writes fail instead of killing it.
    return full_ ? 0 : LLONG_MAX;
}

}  // namespace reliability
