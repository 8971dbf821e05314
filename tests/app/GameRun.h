// Runs the real drivetown executable headless on a console script and collects what it printed.
#pragma once

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace app_test {

struct RunResult {
    int status = -1;
    std::vector<nlohmann::json> lines;  // standard output, one JSON value per line
    std::string err;

    // The printed values that are not event lines, in order.
    std::vector<nlohmann::json> values() const;
    // The event lines of one kind ("scene", "play", "ad", ...), in order.
    std::vector<nlohmann::json> events(const std::string& kind) const;
};

// A file name in the test temporary folder, unique to this process (CTest runs the cases of
// one executable in parallel processes).
std::string tempPath(const std::string& name);

// A store file in the temporary folder, removed (with its journal files) before and after.
struct FreshStore {
    explicit FreshStore(const std::string& name);
    ~FreshStore();
    FreshStore(const FreshStore&) = delete;
    FreshStore& operator=(const FreshStore&) = delete;
    void clear() const;
    std::string path;
};

// Console lines for the shipped race: the player's car, teleported into the half-way
// checkpoint after the hairpin, then onto the main straight 40 m before the finish line,
// from where it drives through the counter and the finish at full throttle.
inline constexpr const char* kLapOfThePlayer =
    "move vehicle 50 1 276\n"
    "frames 5\n"
    "move vehicle 0 1 -200\n"
    "frames 2\n"
    "input throttle 1\n"
    "run 8\n"
    "input throttle 0\n"
    "input brake 1\n"
    "run 2\n";

// Writes `script` to a file and runs `drivetown --headless --script FILE ARGS`.
RunResult runGame(const std::string& script, const std::string& args);
// Writes `script` to a file and runs `drivetown replay REPLAY --headless --script FILE`.
RunResult runReplay(const std::string& replay, const std::string& script);

}  // namespace app_test
