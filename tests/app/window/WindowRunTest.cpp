// The real executable's windowed runs: `--screenshot FILE --frames N` with its window
// options saves a PNG and exits 0, `--quality` picks the level it starts at, and with no
// display to show a window on it says so and exits 1.
#include <gtest/gtest.h>
#include <stb_image.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "WindowTestEnv.h"

namespace app::testing {
namespace {

struct RunResult {
    int status = -1;
    std::string err;
};

// `env` is put before the command as `env` arguments (e.g. "-u DISPLAY"); sound is off. In
// sanitizer builds the child's leak check is off: the GL driver it unloads at exit keeps
// allocations that can no longer be told apart from ours (the in-process window tests
// check leaks with the driver still loaded).
RunResult runWindowed(const std::string& env, const std::string& args) {
    const std::string errPath = ::testing::TempDir() + "drivetown_window_run_" + std::to_string(getpid()) + ".txt";
    // The timeout guards against a window that opens after all and waits for its player.
    const std::string cmd = "timeout 60 env " + env +
                            " SDL_AUDIODRIVER=dummy ASAN_OPTIONS=\"${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0\" " +
                            DRIVETOWN_EXE + " --prefs :memory: " + args + " >/dev/null 2>" + errPath;
    RunResult r;
    int status = std::system(cmd.c_str());
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::ifstream e(errPath);
    r.err.assign(std::istreambuf_iterator<char>(e), {});
    std::filesystem::remove(errPath);
    return r;
}

struct Png {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgba;
};

Png readPng(const std::string& path) {
    Png p;
    int channels = 0;
    if (stbi_uc* pixels = stbi_load(path.c_str(), &p.width, &p.height, &channels, 4)) {
        p.rgba.assign(pixels, pixels + size_t(p.width) * size_t(p.height) * 4);
        stbi_image_free(pixels);
    }
    return p;
}

TEST(WindowRun, ScreenshotAtQualityZeroAndFiveSavesDifferentPngs) {
    std::string reason;
    if (!sharedWindow(reason)) GTEST_SKIP() << "no OpenGL window here: " << reason;
    Png shots[2];
    const int levels[2] = {0, 5};
    for (int i = 0; i < 2; ++i) {
        const std::string path = ::testing::TempDir() + "drivetown_run_" + std::to_string(getpid()) + "_q" +
                                 std::to_string(levels[i]) + ".png";
        RunResult r = runWindowed("", "--scene-file " + showcaseScene() + " --width 480 --height 270 --quality " +
                                          std::to_string(levels[i]) + " --screenshot " + path + " --frames 3");
        ASSERT_EQ(r.status, 0) << r.err;
        shots[i] = readPng(path);
        std::filesystem::remove(path);
        ASSERT_EQ(shots[i].width, 480) << "no PNG at " << path;
        ASSERT_EQ(shots[i].height, 270);
        EXPECT_GT(distinctColours(shots[i].rgba), 500);
        keepShot("run_quality" + std::to_string(levels[i]), 480, 270, shots[i].rgba);
    }
    EXPECT_GT(differingPixels(shots[0].rgba, shots[1].rgba), 480 * 270 / 50);
}

TEST(WindowRun, ScreenshotThatCannotBeSavedFails) {
    std::string reason;
    if (!sharedWindow(reason)) GTEST_SKIP() << "no OpenGL window here: " << reason;
    RunResult r =
        runWindowed("", "--scene-file " + showcaseScene() + " --screenshot /nonexistent/dir/shot.png --frames 1");
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("/nonexistent/dir/shot.png"), std::string::npos) << r.err;
}

struct NoDisplayCase {
    const char* env;
    const char* says;
};

void PrintTo(const NoDisplayCase& c, std::ostream* os) { *os << "env " << c.env; }

class NoDisplay : public ::testing::TestWithParam<NoDisplayCase> {};

TEST_P(NoDisplay, PlayingSaysSoAndExitsOne) {
    RunResult r =
        runWindowed(std::string("-u DISPLAY -u WAYLAND_DISPLAY ") + GetParam().env, "--scene-file " + showcaseScene());
    EXPECT_EQ(r.status, 1) << r.err;
    EXPECT_NE(r.err.find(GetParam().says), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("drivetown: "), std::string::npos) << r.err;
}

INSTANTIATE_TEST_SUITE_P(WindowRun, NoDisplay,
                         ::testing::Values(
                             // SDL finds no screen and falls back to its offscreen driver: no window a player sees.
                             NoDisplayCase{"-u SDL_VIDEODRIVER", "no display to open a window on"},
                             // The X driver asked for by name, with no X server.
                             NoDisplayCase{"SDL_VIDEODRIVER=x11", "cannot open a display"}));

// A font that cannot be used is a clear refusal to start, not a screen of "?".
TEST(WindowRun, AnUnusableFontStopsTheStartWithAMessage) {
    RunResult r = runWindowed("DRIVETOWN_FONT=/nonexistent/font.ttf",
                              "--scene-file " + showcaseScene() + " --screenshot /dev/null --frames 1");
    EXPECT_EQ(r.status, 1) << r.err;
    EXPECT_NE(r.err.find("drivetown: cannot read the font /nonexistent/font.ttf"), std::string::npos) << r.err;
}

}  // namespace
}  // namespace app::testing
