/*
 * Chains the relative path, size and bytes of every regular file found under a folder into one
 * running hash.
 */
#include "app/replay/ContentHash.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "app/replay/ReplayFile.h"

namespace app::replay {

uint64_t contentHash(const std::string& root) {
    namespace fs = std::filesystem;
    std::vector<fs::path> files;
    std::error_code ec;
    for (fs::recursive_directory_iterator it(root, ec), end; !ec && it != end; it.increment(ec))
        if (it->is_regular_file(ec)) files.push_back(it->path());
    // The hash depends on order, and directory order is unspecified.
    std::sort(files.begin(), files.end());
    uint64_t h = fnv1a("drivetown content");
    for (const auto& f : files) {
        // Relative, with '/' separators, so moving the whole folder leaves the hash unchanged.
        std::string rel = f.lexically_relative(root).generic_string();
        h = fnv1a(rel, h);
        std::ifstream in(f, std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // The length marks where the content ends and the next path begins.
        h = fnv1a(std::to_string(bytes.size()) + ":", h);
        h = fnv1a(bytes, h);
    }
    return h;
}

}  // namespace app::replay
