// Textures made by the game itself rather than read from images: seamless RGBA patterns for
// road, ground and building surfaces, named in materials ("pattern": "asphalt"). Each is
// mostly light so that the material's colour tints it. CPU only, so content checks can
// validate names without a GL context.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace engine {

// "asphalt", "concrete", "lane", "kerb", "grass", "sand", "facade", "checker", "metal",
// "shopfront", "tiles", "stripes".
const std::vector<std::string_view>& texturePatternNames();
bool isTexturePattern(std::string_view name);
// `size` x `size` RGBA8 pixels (rows from v = 0) that tile without seams; empty for an
// unknown name or a size below 8. The same name and size always give the same pixels.
std::vector<std::uint8_t> texturePatternPixels(std::string_view name, int size);

}  // namespace engine
