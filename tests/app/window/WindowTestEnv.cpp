/*
 * Keeps one hidden game window open for the whole test process and gives the window tests their
 * means to drive and read it. SetUp clears that window's input and reloads the showcase scene, so
 * tests share the window but not what an earlier one did to the scene. The push functions only
 * queue SDL events, which take effect once a later frame pumps them. drawFrames runs such frames
 * and returns the captured pixels for the two counting functions to compare.
 */
#include "WindowTestEnv.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <stdexcept>

#include "app/window/WidgetPointer.h"
#include "engine/core/Scene.h"
#include "engine/ui/UiLayout.h"

#include "engine/render/Screenshot.h"

// Mesa's drivers keep a few allocations until the process ends.
extern "C" const char* __lsan_default_suppressions() {
    // LeakSanitizer finds this hook by its unmangled name and drops a leak when a pattern matches
    // a function, source file or module in its allocation stack.
    return "leak:libEGL_mesa\nleak:libGLX_mesa\nleak:swrast_dri\nleak:libgallium\nleak:libLLVM\nleak:libX11\n"
           "leak:libdbus\nleak:SDL_\n";
}

namespace app::testing {

std::string showcaseScene() { return DRIVETOWN_WINDOW_TEST_DATA "/showcase.json"; }

GameWindow* sharedWindow(std::string& reason) {
    struct Shared {
        std::unique_ptr<GameWindow> window;
        std::string error;
    };
    // Runs once per process, so a failed open is remembered rather than retried for each test. The
    // Shared is never deleted, which keeps the window out of static destruction at exit.
    static Shared* shared = [] {
        auto* s = new Shared();
        // The final 0 keeps a video driver the caller has already chosen. These variables must be
        // set before open, as SDL reads them when it starts its subsystems.
        if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) setenv("SDL_VIDEODRIVER", "offscreen", 0);
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", audioFile().c_str(), 1);
        Options o;
        o.prefs = ":memory:";
        o.settings = ":memory:";
        o.width = kWindowWidth;
        o.height = kWindowHeight;
        o.vsync = false;
        o.sceneFile = showcaseScene();
        s->window = std::make_unique<GameWindow>();
        if (auto error = s->window->open(o, /*hidden=*/true)) {
            s->error = *error;
            // A null window is how callers learn of the failure, with the error as their reason.
            s->window.reset();
        } else {
            s->window->setPauseOnFocusLoss(false);
        }
        return s;
    }();
    reason = shared->error;
    return shared->window.get();
}

std::string audioFile() {
    // The process id keeps test processes running side by side from writing to one file.
    static const std::string path =
        (std::filesystem::path(::testing::TempDir()) / ("drivetown_window_audio_" + std::to_string(getpid()) + ".raw"))
            .string();
    return path;
}

void WindowTest::SetUp() {
    std::string reason;
    window_ = sharedWindow(reason);
    if (!window_) GTEST_SKIP() << "no OpenGL window here: " << reason;
    // Nothing a previous test pressed, typed or held carries over.
    window_->resetInput();
    auto error = window_->session().loadFile(showcaseScene());
    ASSERT_FALSE(error) << *error;
    window_->runtime().input().releaseAll();
    frames(1);
}

engine::Object& WindowTest::object(const char* path) {
    engine::Object* o = window_->runtime().scene()->findPath(path);
    // Callers use the reference unchecked; GoogleTest reports the exception as that test's
    // failure.
    if (!o) throw std::runtime_error(std::string("the showcase has no ") + path);
    return *o;
}

engine::UiRect WindowTest::rectOf(const char* path) {
    engine::Object& o = object(path);
    // Laid out afresh from the current scene, so changes made since the last frame count.
    engine::UiLayout layout =
        engine::layoutUi(*window_->runtime().scene(), {float(window_->width()), float(window_->height())});
    const engine::UiElement* e = findElement(layout, &o);
    EXPECT_NE(e, nullptr) << path << " is not laid out";
    return e ? e->rect : engine::UiRect{};
}

engine::Vec2 WindowTest::centreOf(const char* path) {
    engine::UiRect r = rectOf(path);
    return {(r.min.x + r.max.x) * 0.5f, (r.min.y + r.max.y) * 0.5f};
}

std::vector<std::uint8_t> drawFrames(GameWindow& window, int frames) {
    for (int i = 0; i < frames; ++i) {
        window.pumpEvents();
        // Only the last frame is captured; the earlier ones let pushed input and scene changes
        // settle.
        if (i == frames - 1) window.captureNextFrame();
        window.frame(1.0f / 60);
    }
    return window.lastFrame();
}

int differingPixels(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b) {
    // Below any real count, so a check for more than some number of differing pixels fails.
    if (a.size() != b.size()) return -1;
    int n = 0;
    for (size_t i = 0; i + 3 < a.size(); i += 4) {
        // Channels promote to int, so differences may go negative before abs. A change of 4 in
        // each channel sums to 12 and is ignored; 5, 4 and 4 make 13 and count. Alpha is left out.
        int d = std::abs(a[i] - b[i]) + std::abs(a[i + 1] - b[i + 1]) + std::abs(a[i + 2] - b[i + 2]);
        if (d > 12) ++n;
    }
    return n;
}

int distinctColours(const std::vector<std::uint8_t>& rgba) {
    std::set<std::uint32_t> seen;
    for (size_t i = 0; i + 3 < rgba.size(); i += 4)
        seen.insert(std::uint32_t(rgba[i]) << 16 | std::uint32_t(rgba[i + 1]) << 8 | rgba[i + 2]);
    return static_cast<int>(seen.size());
}

void keepShot(const std::string& name, int width, int height, const std::vector<std::uint8_t>& rgba) {
    const char* dir = std::getenv("DRIVETOWN_WINDOW_SHOTS");
    if (!dir || rgba.empty()) return;
    std::string error;
    engine::writePng((std::filesystem::path(dir) / (name + ".png")).string(), width, height, rgba, error);
}

void pushMouseButton(GameWindow& window, engine::Vec2 p, bool down) {
    // SDL reports the mouse in window coordinates, while tests give points in frame pixels.
    engine::Vec2 w = window.toWindowPoint(p);
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.button.clicks = 1;
    e.button.x = static_cast<int>(w.x);
    e.button.y = static_cast<int>(w.y);
    SDL_PushEvent(&e);
}

void pushMouseMove(GameWindow& window, engine::Vec2 p) {
    engine::Vec2 w = window.toWindowPoint(p);
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = static_cast<int>(w.x);
    e.motion.y = static_cast<int>(w.y);
    SDL_PushEvent(&e);
}

void pushText(const char* utf8) {
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    // SDL's text field is a fixed array, so longer text is cut to fit with its terminator.
    std::snprintf(e.text.text, sizeof e.text.text, "%s", utf8);
    SDL_PushEvent(&e);
}

void pushFinger(GameWindow& window, Uint32 type, SDL_FingerID finger, engine::Vec2 p) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = 1;
    e.tfinger.fingerId = finger;
    // SDL gives finger positions as fractions of the window: x 240 in a width of 480 becomes 0.5.
    e.tfinger.x = p.x / float(window.width());
    e.tfinger.y = p.y / float(window.height());
    e.tfinger.pressure = type == SDL_FINGERUP ? 0.0f : 1.0f;
    SDL_PushEvent(&e);
}

void pushWindowEvent(GameWindow& window, SDL_WindowEventID event) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = event;
    e.window.windowID = window.windowId();
    SDL_PushEvent(&e);
}

void pushKey(SDL_Scancode key, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.scancode = key;
    e.key.keysym.sym = SDL_GetKeyFromScancode(key);
    SDL_PushEvent(&e);
}

}  // namespace app::testing
