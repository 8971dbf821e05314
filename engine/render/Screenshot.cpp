/*
 * Copies the drawn frame out of OpenGL and saves it as an RGB PNG. Both savers drop the alpha byte
 * and end in one shared encoder call; they differ in whether they may overwrite the pixels they
 * hold. Pixel buffers are tightly packed with the top row first, and the read needs the GL context
 * current and the swap not yet done.
 */
#include "engine/render/Screenshot.h"

#include <epoxy/gl.h>
#include <stb_image_write.h>

#include <cstring>

namespace engine {

std::vector<std::uint8_t> readBackBuffer(int width, int height) {
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width) * height * 4);
    if (pixels.empty()) return pixels;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glReadBuffer(GL_BACK);
    // Rows must be packed without gaps: an alignment of 8 would pad a 3-pixel row from 12 to 16
    // bytes and overrun the buffer.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    // GL's rows run bottom to top; images run top to bottom.
    const std::size_t stride = static_cast<std::size_t>(width) * 4;
    std::vector<std::uint8_t> row(stride);
    // With 5 rows, 0 swaps with 4 and 1 with 3; the middle row stays.
    for (int y = 0; y < height / 2; ++y) {
        std::uint8_t* a = &pixels[y * stride];
        std::uint8_t* b = &pixels[(height - 1 - y) * stride];
        std::memcpy(row.data(), a, stride);
        std::memcpy(a, b, stride);
        std::memcpy(b, row.data(), stride);
    }
    return pixels;
}

namespace {

bool writeRgbPng(const std::string& path, int width, int height, const std::uint8_t* rgb, std::string& error) {
    if (!stbi_write_png(path.c_str(), width, height, 3, rgb, width * 3)) {
        error = path + ": cannot write the PNG file";
        return false;
    }
    return true;
}

// A zero-sized window gives an empty buffer, which fails here instead of reaching the encoder.
bool isImage(int width, int height, const std::vector<std::uint8_t>& rgba) {
    return width > 0 && height > 0 && rgba.size() == static_cast<std::size_t>(width) * height * 4;
}

}  // namespace

bool writePng(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgba,
              std::string& error) {
    if (!isImage(width, height, rgba)) {
        error = path + ": no image to write";
        return false;
    }
    std::vector<std::uint8_t> rgb(static_cast<std::size_t>(width) * height * 3);
    for (std::size_t i = 0, n = static_cast<std::size_t>(width) * height; i < n; ++i)
        std::memcpy(&rgb[i * 3], &rgba[i * 4], 3);
    return writeRgbPng(path, width, height, rgb.data(), error);
}

// The alpha step needs memmove because source and target overlap: pixel 1 goes from bytes 4..6 to
// bytes 3..5.
bool saveScreenshot(const std::string& path, int width, int height, std::string& error) {
    std::vector<std::uint8_t> pixels = readBackBuffer(width, height);
    if (!isImage(width, height, pixels)) {
        error = path + ": no image to write";
        return false;
    }
    // Alpha dropped in place (each pixel moves down, never onto one not yet read), so no
    // second frame-sized buffer is held while the encoder needs its own.
    for (std::size_t i = 0, n = static_cast<std::size_t>(width) * height; i < n; ++i)
        std::memmove(&pixels[i * 3], &pixels[i * 4], 3);
    // Only the first width * height * 3 bytes are the image now; the rest is leftover.
    return writeRgbPng(path, width, height, pixels.data(), error);
}

}  // namespace engine
