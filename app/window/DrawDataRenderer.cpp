/*
 * Puts ImGui's vertex and index lists on the screen with one shader program, one vertex array and
 * two buffers that are refilled for each list. create makes these, and uploadFonts has to give the
 * atlas its texture id before text can be drawn. render then sets the shared state once and walks
 * the commands, changing scissor, texture and vertex offset as they ask. It leaves depth testing
 * and face culling off, so whoever draws next sets those as needed.
 */
#include "app/window/DrawDataRenderer.h"

#include <epoxy/gl.h>
#include <imgui.h>

#include <cstddef>

#include "engine/render/ShaderProgram.h"

namespace app {

namespace {

// The locations are the attribute numbers that bindVertexLayout fills. Depth is a constant 0: the
// order of drawing decides what lies on top.
const char* const kVertex = R"(
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uProjection;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = uProjection * vec4(aPos, 0.0, 1.0);
}
)";

// Multiplying serves text, shapes and images alike: a glyph texel reads as white with its coverage
// for alpha, so it keeps the vertex colour and scales only its alpha.
const char* const kFragment = R"(
precision mediump float;
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
layout(location = 0) out vec4 fragColor;
void main() {
    fragColor = vColor * texture(uTexture, vUv);
}
)";

}  // namespace

std::unique_ptr<DrawDataRenderer> DrawDataRenderer::create(bool es, std::string& error) {
    std::unique_ptr<DrawDataRenderer> self(new DrawDataRenderer());
    self->program_ = engine::ShaderProgram::build("widgets", kVertex, kFragment, es, error);
    // The ids are still 0 here, so the destructor that runs on this return deletes no buffers.
    if (!self->program_) return nullptr;
    glGenVertexArrays(1, &self->vao_);
    glGenBuffers(1, &self->vbo_);
    glGenBuffers(1, &self->ebo_);
    return self;
}

DrawDataRenderer::~DrawDataRenderer() {
    if (fontTexture_) glDeleteTextures(1, &fontTexture_);
    if (ebo_) glDeleteBuffers(1, &ebo_);
    if (vbo_) glDeleteBuffers(1, &vbo_);
    if (vao_) glDeleteVertexArrays(1, &vao_);
}

unsigned DrawDataRenderer::makeTexture(int width, int height, const std::uint8_t* rgba) {
    GLuint id = 0;
    glGenTextures(1, &id);
    glBindTexture(GL_TEXTURE_2D, id);
    // No mipmaps are made, and GL's default minifying filter needs them: without this line the
    // texture would be incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    glBindTexture(GL_TEXTURE_2D, 0);
    return id;
}

void DrawDataRenderer::deleteTexture(unsigned id) {
    if (id) glDeleteTextures(1, &id);
}

void DrawDataRenderer::uploadFonts(ImFontAtlas& atlas) {
    // The glyphs are coverage only: one channel, read as white with that coverage for alpha,
    // a quarter of an RGBA copy. The CPU pixels and the font files read to make them are let
    // go once they are on the GPU; a later build reads the files again.
    unsigned char* pixels = nullptr;
    int width = 0, height = 0;
    atlas.GetTexDataAsAlpha8(&pixels, &width, &height);
    // A second upload, after the atlas is built again, replaces the texture of the first.
    if (fontTexture_) glDeleteTextures(1, &fontTexture_);
    glGenTextures(1, &fontTexture_);
    glBindTexture(GL_TEXTURE_2D, fontTexture_);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    const GLint swizzle[4] = {GL_ONE, GL_ONE, GL_ONE, GL_RED};
    // Set channel by channel, because ES 3.0 lacks the parameter that sets all four at once; the
    // four enum values follow one another from R to A.
    for (int c = 0; c < 4; ++c) glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_R + c, swizzle[c]);
    // Rows are one byte per pixel. Under the default alignment of 4, a 513-pixel row would be read
    // as 516 bytes and the glyphs would shear.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, width, height, 0, GL_RED, GL_UNSIGNED_BYTE, pixels);
    glBindTexture(GL_TEXTURE_2D, 0);
    atlas.SetTexID(reinterpret_cast<ImTextureID>(static_cast<std::uintptr_t>(fontTexture_)));
    // Only after the upload, since `pixels` points into memory that the atlas owns.
    atlas.ClearTexData();
    atlas.ClearInputData();
}

// The pointers refer to the buffer bound to GL_ARRAY_BUFFER at the time of the call, so vbo_ must
// be bound first. With a 20-byte vertex, an offset of 65536 vertices starts at byte 1310720.
void DrawDataRenderer::bindVertexLayout(std::size_t vertexOffset) {
    // OpenGL ES 3.0 has no base-vertex draws, so a list's later vertex blocks are reached by
    // moving the attribute pointers instead.
    const std::size_t base = vertexOffset * sizeof(ImDrawVert);
    const GLsizei stride = sizeof(ImDrawVert);
    glEnableVertexAttribArray(0);
    glEnableVertexAttribArray(1);
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(base + offsetof(ImDrawVert, pos)));
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(base + offsetof(ImDrawVert, uv)));
    // Normalised: a colour byte of 255 reaches the shader as 1.0.
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                          reinterpret_cast<void*>(base + offsetof(ImDrawVert, col)));
}

void DrawDataRenderer::render(const ImDrawData& data, int width, int height) {
    // Reset before the early return, so a window without area reports no calls.
    drawCalls_ = 0;
    if (width <= 0 || height <= 0) return;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, width, height);
    glEnable(GL_BLEND);
    glBlendEquation(GL_FUNC_ADD);
    // Alpha has factors of its own so that an opaque target stays opaque: 0.5 drawn over 1 gives
    // 0.5 + 1 * 0.5 = 1.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDisable(GL_CULL_FACE);
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_SCISSOR_TEST);

    // Screen pixels, origin top-left, onto clip space.
    const float L = data.DisplayPos.x, R = data.DisplayPos.x + data.DisplaySize.x;
    const float T = data.DisplayPos.y, B = data.DisplayPos.y + data.DisplaySize.y;
    // Stored column by column. For a 720-point height from 0, y = 0 maps to 1, the top of clip
    // space, and y = 720 to -2 + 1 = -1, the bottom.
    const float projection[16] = {2 / (R - L),       0, 0, 0, 0, 2 / (T - B), 0, 0, 0, 0, -1, 0, (R + L) / (L - R),
                                  (T + B) / (B - T), 0, 1};
    glUseProgram(program_->id());
    glUniformMatrix4fv(program_->uniform("uProjection"), 1, GL_FALSE, projection);
    glUniform1i(program_->uniform("uTexture"), 0);
    glActiveTexture(GL_TEXTURE0);
    // The vertex array comes before the index buffer, whose binding is recorded in it.
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ebo_);

    // Draw data is in display points; the framebuffer may have more pixels per point.
    const float sx = width / (data.DisplaySize.x > 0 ? data.DisplaySize.x : 1);
    const float sy = height / (data.DisplaySize.y > 0 ? data.DisplaySize.y : 1);
    const GLenum indexType = sizeof(ImDrawIdx) == 2 ? GL_UNSIGNED_SHORT : GL_UNSIGNED_INT;
    for (int n = 0; n < data.CmdListsCount; ++n) {
        const ImDrawList* list = data.CmdLists[n];
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(list->VtxBuffer.Size) * sizeof(ImDrawVert), list->VtxBuffer.Data,
                     GL_STREAM_DRAW);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(list->IdxBuffer.Size) * sizeof(ImDrawIdx),
                     list->IdxBuffer.Data, GL_STREAM_DRAW);
        // No command has this offset, so the first one drawn in each list sets the layout.
        std::size_t boundOffset = ~std::size_t(0);
        for (const ImDrawCmd& cmd : list->CmdBuffer) {
            // User callbacks are passed over, not called.
            if (cmd.UserCallback || cmd.ElemCount == 0) continue;
            float x0 = (cmd.ClipRect.x - L) * sx, y0 = (cmd.ClipRect.y - T) * sy;
            float x1 = (cmd.ClipRect.z - L) * sx, y1 = (cmd.ClipRect.w - T) * sy;
            // An empty clip shows nothing, and a negative scissor size is a GL error.
            if (x1 <= x0 || y1 <= y0) continue;
            if (cmd.VtxOffset != boundOffset) bindVertexLayout(boundOffset = cmd.VtxOffset);
            // GL counts scissor rows from the bottom: in a height of 720, a clip from y 100 to 300
            // starts at 720 - 300 = 420 and is 200 high.
            glScissor(GLint(x0), GLint(height - y1), GLsizei(x1 - x0), GLsizei(y1 - y0));
            glBindTexture(GL_TEXTURE_2D, GLuint(reinterpret_cast<std::uintptr_t>(cmd.GetTexID())));
            // With an index buffer bound, the last argument is a byte offset: index 300 of 16-bit
            // indices is byte 600.
            glDrawElements(GL_TRIANGLES, GLsizei(cmd.ElemCount), indexType,
                           reinterpret_cast<void*>(std::size_t(cmd.IdxOffset) * sizeof(ImDrawIdx)));
            ++drawCalls_;
        }
    }
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
    glBindVertexArray(0);
    glBindTexture(GL_TEXTURE_2D, 0);
    glUseProgram(0);
}

}  // namespace app
