// Screenshots: the window's back buffer read back after drawing and before the swap, and
// saved as PNG.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

// RGBA pixels of the window's back buffer, `width` x `height` from the bottom-left corner,
// top row first. Call after rendering and before GlContext::swap().
std::vector<std::uint8_t> readBackBuffer(int width, int height);

// Writes RGBA pixels (top row first) as an RGB PNG. False and a message on failure.
bool writePng(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgba,
              std::string& error);

// readBackBuffer then writePng.
bool saveScreenshot(const std::string& path, int width, int height, std::string& error);

}  // namespace engine
