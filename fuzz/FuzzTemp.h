// A private temporary folder for one fuzzing process (under $TMPDIR), emptied on request and
// removed at exit.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <system_error>

namespace fuzz {

inline const std::filesystem::path& tempFolder() {
    static const std::filesystem::path dir = [] {
        std::string tmpl = (std::filesystem::temp_directory_path() / "drivetown-fuzz-XXXXXX").string();
        if (!mkdtemp(tmpl.data())) std::abort();
        std::atexit([] {
            std::error_code ec;
            std::filesystem::remove_all(tempFolder(), ec);
        });
        return std::filesystem::path(tmpl);
    }();
    return dir;
}

// Removes everything in the folder.
inline void clearTempFolder() {
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(tempFolder(), ec))
        std::filesystem::remove_all(e.path(), ec);
}

inline std::string writeTempFile(const std::string& name, std::string_view bytes) {
    std::string path = (tempFolder() / name).string();
    std::ofstream(path, std::ios::binary | std::ios::trunc).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return path;
}

inline std::string readFile(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace fuzz
