// The game's window and its OpenGL context: an SDL2 window with an OpenGL 3.3 core
// context (double buffered, 24-bit depth, optional multisampling), falling back to an
// OpenGL ES 3.0 context where the desktop profile is unavailable. GL calls go through
// libepoxy. Works under an X server (xvfb-run too) and with SDL_VIDEODRIVER=offscreen (EGL).
//
// Every GL object of the renderer must be destroyed while this context is alive and current,
// so a GlContext outlives the renderer, meshes and textures made with it.
#pragma once

#include <memory>
#include <string>

struct SDL_Window;

namespace engine {

struct GlContextOptions {
    std::string title = "drivetown";
    // Window size in screen pixels.
    int width = 1280;
    int height = 720;
    bool fullscreen = false;
    // A hidden window still renders; screenshots and tests use it. Only hidden windows may
    // fall back to SDL's offscreen driver when there is no display (unless SDL_VIDEODRIVER
    // asks for it); a visible one then fails with a message.
    bool hidden = false;
    bool resizable = true;
    // Samples of the window's own framebuffer; 0 for none. The renderer does its own
    // multisampling per quality level, so this is usually 0.
    int msaaSamples = 0;
    bool vsync = true;
    // Ask for OpenGL ES 3.0 before desktop 3.3 core (as phones will; also tests the ES shaders).
    bool preferEs = false;
};

class GlContext {
public:
    // Opens the window and makes its context current. On failure returns null and sets
    // `error` to a message that says what to do (e.g. no display could be opened).
    static std::unique_ptr<GlContext> create(const GlContextOptions& options, std::string& error);
    ~GlContext();
    GlContext(const GlContext&) = delete;
    GlContext& operator=(const GlContext&) = delete;

    SDL_Window* window() const { return window_; }
    // Size of the default framebuffer in pixels (may differ from the window size on
    // high-density screens).
    int drawableWidth() const;
    int drawableHeight() const;
    // True when the context is OpenGL ES 3.0 rather than desktop 3.3 core.
    bool isEs() const { return es_; }
    // The GL_RENDERER and GL_VERSION strings, for logs.
    const std::string& description() const { return description_; }

    void makeCurrent();
    // Presents the back buffer. Read pixels (screenshots) before this.
    void swap();
    bool setVsync(bool on);

private:
    GlContext() = default;
    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    bool es_ = false;
    std::string description_;
};

}  // namespace engine
