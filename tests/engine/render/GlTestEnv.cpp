/*
 * Creates the shared render environment once and writes test images to disk on request. A failed
 * creation is kept like a successful one, so later callers get the same error text and no second
 * attempt is made.
 */
#include "GlTestEnv.h"

#include "engine/render/Screenshot.h"

#include <cstdlib>
#include <filesystem>

// Mesa's drivers keep a few allocations until the process ends.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libEGL_mesa\nleak:libGLX_mesa\nleak:swrast_dri\nleak:libgallium\nleak:libLLVM\nleak:libX11\n"
           "leak:libdbus\nleak:SDL_\n";
}

namespace engine::testing {

GlTestEnv& glTestEnv() {
    // Held by a plain pointer that is not deleted, so no destructor tears down the context or
    // renderer during static destruction at exit.
    static GlTestEnv* env = [] {
        auto* e = new GlTestEnv();
        // Must run before the context is created. The final 0 leaves a driver already chosen in
        // the environment as it is.
        if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) setenv("SDL_VIDEODRIVER", "offscreen", 0);
        GlContextOptions options;
        options.width = kShotWidth;
        options.height = kShotHeight;
        options.hidden = true;
        options.vsync = false;
        e->context = GlContext::create(options, e->error);
        // Skipped without a context, which leaves the renderer null and ready() false.
        if (e->context) e->renderer = ForwardRenderer::create(e->context->isEs(), e->error);
        return e;
    }();
    return *env;
}

void keepShot(const char* name, const std::vector<std::uint8_t>& rgba) {
    const char* dir = std::getenv("DRIVETOWN_RENDER_SHOTS");
    if (!dir) return;
    std::string error;
    writePng((std::filesystem::path(dir) / (std::string(name) + ".png")).string(), kShotWidth, kShotHeight, rgba,
             error);
}

}  // namespace engine::testing
