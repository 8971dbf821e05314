// Draws Dear ImGui's draw data (the widgets, the touch controls, the overlays) over the
// window's back buffer with OpenGL 3.3 core or ES 3.0, through libepoxy. It also keeps the
// font atlas texture and makes the plain RGBA textures that Image widgets show.
//
// Our own rather than the library's OpenGL backend: that one loads libGL by name through
// GLX, which is not what is current under EGL (SDL's offscreen driver, phones), and its
// shaders are not the ES subset ours keep to.
//
// Needs a current GL context for its whole life.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

struct ImDrawData;
struct ImFontAtlas;

namespace engine {
class ShaderProgram;
}

namespace app {

class DrawDataRenderer {
public:
    // `es`: the context is OpenGL ES 3.0. Null and a message when the shaders do not build.
    static std::unique_ptr<DrawDataRenderer> create(bool es, std::string& error);
    ~DrawDataRenderer();
    DrawDataRenderer(const DrawDataRenderer&) = delete;
    DrawDataRenderer& operator=(const DrawDataRenderer&) = delete;

    // Uploads the atlas's pixels (built already) and gives the atlas the texture's id.
    void uploadFonts(ImFontAtlas& atlas);
    // Draws onto the bound framebuffer, `width` x `height` pixels, with alpha blending.
    void render(const ImDrawData& data, int width, int height);

    // A texture for widgets from RGBA pixels, top row first, not sRGB-decoded (widget colours
    // are written to the screen as they are). Delete it with deleteTexture.
    static unsigned makeTexture(int width, int height, const std::uint8_t* rgba);
    static void deleteTexture(unsigned id);

    // Draw commands issued by the last render, for the frame-time overlay and tests.
    int drawCalls() const { return drawCalls_; }

private:
    DrawDataRenderer() = default;
    void bindVertexLayout(std::size_t vertexOffset);

    std::unique_ptr<engine::ShaderProgram> program_;
    unsigned vao_ = 0, vbo_ = 0, ebo_ = 0;
    unsigned fontTexture_ = 0;
    int drawCalls_ = 0;
};

}  // namespace app
