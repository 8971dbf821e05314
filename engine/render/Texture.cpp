/*
 * Turns RGBA bytes into a mipmapped OpenGL texture owned by the object, decodes image files into
 * such textures, and paints checkerboard bytes on the CPU. An image passes from stb_image through
 * the constructor, which copies it into GL, so the decoded buffer is needed only during that call.
 */
#include "engine/render/Texture.h"

#include <epoxy/gl.h>
#include <stb_image.h>

namespace engine {

Texture::Texture(int width, int height, const std::uint8_t* rgba) : width_(width), height_(height) {
    glGenTextures(1, &id_);
    glBindTexture(GL_TEXTURE_2D, id_);
    // Context-wide state: it stays at 1 for later uploads too.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // Colour images are sRGB; sampling turns them linear for lighting.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_SRGB8_ALPHA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    glGenerateMipmap(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    glBindTexture(GL_TEXTURE_2D, 0);
}

Texture::~Texture() { glDeleteTextures(1, &id_); }

std::unique_ptr<Texture> Texture::load(const std::string& path, std::string& error) {
    int w = 0, h = 0, channels = 0;
    // Asking for 4 channels has grey and RGB files expanded to RGBA, the layout the constructor
    // reads.
    stbi_uc* pixels = stbi_load(path.c_str(), &w, &h, &channels, 4);
    if (!pixels) {
        const char* reason = stbi_failure_reason();
        error = path + ": cannot read the image (" + (reason ? reason : "unknown reason") + ")";
        return nullptr;
    }
    auto texture = std::make_unique<Texture>(w, h, pixels);
    stbi_image_free(pixels);
    return texture;
}

std::vector<std::uint8_t> checkerboardPixels(int size, int cells, std::uint32_t rgbaA, std::uint32_t rgbaB) {
    std::vector<std::uint8_t> out(static_cast<std::size_t>(size) * size * 4);
    // Rounds down: 100 pixels in 8 cells gives squares of 12, and the last 4 pixels start a ninth.
    int cell = size / (cells > 0 ? cells : 1);
    if (cell < 1) cell = 1;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            std::uint32_t c = ((x / cell + y / cell) % 2) ? rgbaB : rgbaA;
            std::uint8_t* p = &out[(static_cast<std::size_t>(y) * size + x) * 4];
            // Red sits in the top byte: 0xFF8000FF gives 255, 128, 0, 255.
            p[0] = static_cast<std::uint8_t>(c >> 24);
            p[1] = static_cast<std::uint8_t>(c >> 16);
            p[2] = static_cast<std::uint8_t>(c >> 8);
            p[3] = static_cast<std::uint8_t>(c);
        }
    }
    return out;
}

}  // namespace engine
