// Peak resident memory of the windowed game, each shipped scene in a fresh process as a
// player meets it: 1280x720 at quality 3, five seconds of play and a screenshot at the end
// (the F12 capture costs memory too). The peak is the kernel's account of the finished
// child, so nothing of one scene is left over in the next. Target: at most 150 MB in every
// scene. Counter `peak_mb`; argument: the scene's build index.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

extern char** environ;

namespace {

// The peak resident MB of the game run with `args`, or a negative figure when it failed.
double peakMbOf(std::vector<std::string> args) {
    args.insert(args.begin(), DRIVETOWN_GAME);
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t quiet;
    posix_spawn_file_actions_init(&quiet);
    posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[0], &quiet, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&quiet);
    if (spawned != 0) return -1;
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
    return static_cast<double>(usage.ru_maxrss) / 1024.0;  // ru_maxrss is in KB
}

void BM_SceneWindowedPeakMemory(benchmark::State& state) {
    const std::string scene = std::to_string(state.range(0));
    const std::string shot = (std::filesystem::temp_directory_path() / ("drivetown-memory-" + scene + ".png")).string();
    double peak = 0;
    for (auto _ : state) {
        peak = peakMbOf({"--prefs", ":memory:", "--settings", ":memory:", "--scene", scene, "--quality", "3", "--width",
                         "1280", "--height", "720", "--screenshot", shot, "--frames", "300"});
        if (peak < 0) return state.SkipWithError("the game did not run to its screenshot");
    }
    std::error_code ignored;
    std::filesystem::remove(shot, ignored);
    state.counters["peak_mb"] = peak;
}

BENCHMARK(BM_SceneWindowedPeakMemory)->DenseRange(0, 6)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
