// A folder for the store whose faults a test switches on and off: read-only, and full.
//
// Where this process may mount (as root, or as the root of a user namespace of its own), the
// folder is a small tmpfs in a private mount namespace: read-only is a remount, full is a
// filler file taking the last free block. Elsewhere read-only is the folder's permission
// bits (which root ignores, so read-only tests skip there) and full is a file-size limit on
// the game (RLIMIT_FSIZE, set through prlimit, with SIGXFSZ ignored in the game), under which
// a write fails as on a full disk. DRIVETOWN_RELIABILITY_NO_MOUNT=1 asks for the second kind.
#pragma once

#include <sys/types.h>

#include <string>

namespace reliability {

class FaultFolder {
public:
    FaultFolder();
    ~FaultFolder();
    FaultFolder(const FaultFolder&) = delete;
    FaultFolder& operator=(const FaultFolder&) = delete;

    const std::string& path() const { return path_; }
    bool onTmpfs() const { return tmpfs_; }
    // How faults are made here, for the test's output.
    std::string how() const;

    // False when the folder cannot be made read-only here.
    bool setReadOnly(bool on);
    // Fills the folder up or frees it again. `game` is the running game, for the file-size
    // limit (-1 when none runs: a game started next takes startLimit()).
    void setFull(bool on, pid_t game);
    // The file-size limit a game starts with (ChildGame::Setup::fileSizeLimit).
    long long startLimit() const;

private:
    std::string path_;
    bool tmpfs_ = false;
    bool full_ = false;
};

}  // namespace reliability
