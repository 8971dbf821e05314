/*
 * Locates the content folder and remembers the choice for the whole process. findContent probes
 * candidate folders in a fixed order and stops at the first with a build.json, recording what it
 * tried. standard() runs that search lazily and caches the answer, while useAsStandard replaces
 * it; both go through one mutex.
 */
#include "engine/scene/ContentDir.h"

#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <optional>
#include <system_error>

namespace engine {
namespace {

namespace fs = std::filesystem;

// The installed content folder relative to the installed program's folder (games/ to
// share/games/drivetown under the same prefix).
#ifndef DRIVETOWN_INSTALLED_CONTENT
#define DRIVETOWN_INSTALLED_CONTENT "../share/games/drivetown"
#endif

// How far above the program a development build looks for the source tree's content/:
// build/<preset>/<folder>/program is three levels down.
constexpr int kSourceTreeLevels = 5;

bool holdsContent(const fs::path& dir) {
    std::error_code ec;
    // The error_code overload turns a missing or unreadable folder into false instead of an
    // exception, so the search moves on.
    return fs::is_regular_file(dir / "build.json", ec);
}

fs::path programFolder() {
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    return ec ? fs::path() : exe.parent_path();
}

// Falls back to a purely lexical clean-up when the path cannot be resolved on disk.
std::string normalised(const fs::path& p) {
    std::error_code ec;
    fs::path abs = fs::weakly_canonical(p, ec);
    return (ec ? p : abs).lexically_normal().string();
}

std::mutex standardMutex;
std::optional<ContentDir> chosen;

}  // namespace

ContentSearch findContent(const std::string& dataDir) {
    ContentSearch search;
    auto tryFolder = [&](const fs::path& dir) {
        if (!search.found.empty()) return;
        std::string shown = normalised(dir);
        search.tried.push_back(shown);
        if (holdsContent(dir)) search.found = shown;
    };
    if (!dataDir.empty()) tryFolder(dataDir);
    if (const char* env = std::getenv("DRIVETOWN_DATA_DIR"); env && *env) tryFolder(env);
    fs::path program = programFolder();
    if (!program.empty()) {
        // With the default, a program in /usr/games looks in /usr/share/games/drivetown.
        tryFolder(program / DRIVETOWN_INSTALLED_CONTENT);
        fs::path up = program;
        for (int level = 0; level < kSourceTreeLevels && search.found.empty() && up.has_parent_path(); ++level) {
            tryFolder(up / "content");
            // The parent of "/" is "/" itself, so without this the same folder would be tried
            // again.
            if (up == up.parent_path()) break;
            up = up.parent_path();
        }
    }
    return search;
}

ContentDir ContentDir::standard() {
    std::lock_guard lock(standardMutex);
    // An empty result is cached too, so a failed search is not repeated.
    if (!chosen) chosen = ContentDir{findContent("").found};
    return *chosen;
}

void ContentDir::useAsStandard(ContentDir dir) {
    std::lock_guard lock(standardMutex);
    chosen = std::move(dir);
}

std::string ContentDir::file(const std::string& relative) const {
    if (!relative.empty() && relative[0] == '/') return relative;
    return root + "/" + relative;
}

}  // namespace engine
