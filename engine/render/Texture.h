// A 2D colour texture in GPU memory (sRGB RGBA, 8 bits a channel, mipmapped, repeating), from
// pixels or from an image file (PNG, JPEG, TGA, BMP). Needs a current GL context.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Texture {
public:
    // `rgba` holds width * height * 4 bytes, top row first.
    Texture(int width, int height, const std::uint8_t* rgba);
    ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    // Null and a message naming the file when it cannot be read or decoded.
    static std::unique_ptr<Texture> load(const std::string& path, std::string& error);

    unsigned id() const { return id_; }
    int width() const { return width_; }
    int height() const { return height_; }

private:
    unsigned id_ = 0;
    int width_ = 0, height_ = 0;
};

// A two-colour checkerboard of `cells` x `cells` squares, `size` pixels across, RGBA.
std::vector<std::uint8_t> checkerboardPixels(int size, int cells, std::uint32_t rgbaA, std::uint32_t rgbaB);

}  // namespace engine
