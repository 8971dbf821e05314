// A hash of every content file (scenes, templates, materials, sound recipes, models): a
// replay plays back only against the content it was recorded on.
#pragma once

#include <cstdint>
#include <string>

namespace app::replay {

// Relative paths and bytes of every regular file under `root`, in path order.
uint64_t contentHash(const std::string& root);

}  // namespace app::replay
