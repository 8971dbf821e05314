// A private temporary folder for one fuzzing process, emptied on request and removed at exit.
// It is made in memory (/dev/shm) where there is one, so that the store's syncs cost nothing
// and a run makes thousands of inputs a second; else under $TMPDIR.
#pragma once

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <system_error>

namespace fuzz {

inline const std::filesystem::path& tempFolder() {
    static const std::filesystem::path dir = [] {
        std::error_code ec;
        const std::filesystem::path shm = "/dev/shm";
        const std::filesystem::path base = std::filesystem::is_directory(shm, ec) && access(shm.c_str(), W_OK) == 0
                                               ? shm
                                               : std::filesystem::temp_directory_path();
        std::string tmpl = (base / "drivetown-fuzz-XXXXXX").string();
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
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return path;
}

inline std::string readFile(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace fuzz
