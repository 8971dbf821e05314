// A store file that is damaged is not written over: it moves aside with its journal, under a
// name that says when, so whatever could still be recovered by hand is kept.
#pragma once

#include <string>

namespace engine {

struct MovedAside {
    // Where the file went: `<path>.corrupt-<UTC time>`, with `-2`, `-3`.. when that is taken.
    std::string to;
    // Set when a file could not be moved; what was moved before it stays moved.
    std::string error;
};

// Renames `path` and its -wal and -shm files, those that exist, to the same new name. The
// journal goes too: left behind, it would be replayed into the fresh store.
MovedAside moveDamagedFileAside(const std::string& path);

}  // namespace engine
