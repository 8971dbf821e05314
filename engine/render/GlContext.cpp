/*
 * Opens an SDL window with a GL context by trying combinations of profile and multisampling until
 * one works. create() starts SDL's video subsystem, turns away a visible window that would land on
 * a screenless driver, then stores the first window and context that succeed and makes them
 * current. Sizes, swapping and vsync all go through that stored pair.
 */
#include "engine/render/GlContext.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <cstdlib>
#include <cstring>

namespace engine {

namespace {

// True when SDL_VIDEODRIVER names a driver without a screen: whoever set it wants no display.
bool offscreenAsked() {
    // An unset variable counts as not asked, which lets create() tell a deliberate offscreen run
    // from SDL's own fallback.
    const char* asked = std::getenv("SDL_VIDEODRIVER");
    return asked && (std::strcmp(asked, "offscreen") == 0 || std::strcmp(asked, "dummy") == 0);
}

// Has to run before SDL_CreateWindow, which picks the pixel format from these values. The reset
// clears whatever an earlier attempt asked for.
void setAttributes(bool es, int msaaSamples) {
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, es ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, es ? 0 : 3);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, msaaSamples > 0 ? 1 : 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, msaaSamples > 0 ? msaaSamples : 0);
}

}  // namespace

std::unique_ptr<GlContext> GlContext::create(const GlContextOptions& options, std::string& error) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        const char* driver = std::getenv("SDL_VIDEODRIVER");
        error = std::string("cannot open a display (") + SDL_GetError() +
                "); run under an X or Wayland session, under xvfb-run, or with SDL_VIDEODRIVER=offscreen" +
                (driver ? std::string(" (SDL_VIDEODRIVER is '") + driver + "')" : std::string());
        return nullptr;
    }

    // With no display SDL falls back to its offscreen driver, which renders but shows
    // nothing: fine for a hidden window (screenshots, tests), useless to a player.
    if (!options.hidden && !offscreenAsked()) {
        // SDL settles on a driver during initialisation, so a fallback can be detected only from
        // here on.
        const char* driver = SDL_GetCurrentVideoDriver();
        if (driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0)) {
            SDL_QuitSubSystem(SDL_INIT_VIDEO);
            error =
                "no display to open a window on (DISPLAY and WAYLAND_DISPLAY are not set); run in a desktop "
                "session or under xvfb-run, or play headless with --headless --script FILE";
            return nullptr;
        }
    }

    std::unique_ptr<GlContext> self(new GlContext());
    Uint32 flags = SDL_WINDOW_OPENGL;
    if (options.hidden) flags |= SDL_WINDOW_HIDDEN;
    if (options.resizable) flags |= SDL_WINDOW_RESIZABLE;
    if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    // Without this flag a high-density screen does not enlarge the drawable, so hidden windows
    // keep to the requested size.
    if (!options.hidden) flags |= SDL_WINDOW_ALLOW_HIGHDPI;

    // Desktop 3.3 core first, then ES 3.0 (or the other way round); each with and without
    // multisampling.
    std::string lastError;
    // The profile outranks the samples: with 4 samples and preferEs false the order is core with
    // 4, core with 0, ES with 4, ES with 0.
    for (bool es : {options.preferEs, !options.preferEs}) {
        const int sampleChoices[2] = {options.msaaSamples, 0};
        // With no samples requested the second attempt would equal the first, so it is skipped.
        for (int attempt = 0; attempt < (options.msaaSamples > 0 ? 2 : 1); ++attempt) {
            int samples = sampleChoices[attempt];
            setAttributes(es, samples);
            // Each attempt needs a window of its own, because the attributes are fixed when the
            // window is made.
            SDL_Window* window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                                  options.width, options.height, flags);
            if (!window) {
                lastError = SDL_GetError();
                continue;
            }
            SDL_GLContext context = SDL_GL_CreateContext(window);
            if (!context) {
                lastError = SDL_GetError();
                // A window without a context is destroyed here, so self only ever receives a
                // matching pair.
                SDL_DestroyWindow(window);
                continue;
            }
            self->window_ = window;
            self->context_ = context;
            self->es_ = es;
            break;
        }
        // The break above leaves only the inner loop; this one stops the other profile from
        // replacing a working context.
        if (self->context_) break;
    }
    if (!self->context_) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        error = "cannot create an OpenGL 3.3 core or OpenGL ES 3.0 context: " + lastError;
        return nullptr;
    }

    SDL_GL_MakeCurrent(self->window_, self->context_);
    self->setVsync(options.vsync);
    // Needs the context current. glGetString may return null, which std::string cannot be built
    // from, hence the "?" below.
    const char* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    self->description_ = std::string(renderer ? renderer : "?") + ", " + (version ? version : "?");
    return self;
}

GlContext::~GlContext() {
    // The context goes before the window it was made for, and the video subsystem last.
    if (context_) SDL_GL_DeleteContext(context_);
    if (window_) SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

int GlContext::drawableWidth() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    return w;
}

int GlContext::drawableHeight() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    return h;
}

void GlContext::makeCurrent() { SDL_GL_MakeCurrent(window_, context_); }

void GlContext::swap() { SDL_GL_SwapWindow(window_); }

// Acts on the current context. Returns whether the driver accepted an interval; create() ignores
// the result, so a refusal does not stop the window from opening.
bool GlContext::setVsync(bool on) {
    if (!on) return SDL_GL_SetSwapInterval(0) == 0;
    // Adaptive vsync where offered, else plain.
    return SDL_GL_SetSwapInterval(-1) == 0 || SDL_GL_SetSwapInterval(1) == 0;
}

}  // namespace engine
