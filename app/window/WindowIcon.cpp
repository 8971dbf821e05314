/*
 * Decodes an image to RGBA pixels, wraps them in a temporary SDL surface and hands that to the
 * window.
 */
#include "app/window/WindowIcon.h"

#include <SDL.h>
#include <stb_image.h>

#include <cstdio>

namespace app {

void setWindowIcon(SDL_Window* window, const std::string& pngPath) {
    if (!window) return;
    int width = 0, height = 0, channels = 0;
    stbi_set_flip_vertically_on_load(0);
    unsigned char* pixels = stbi_load(pngPath.c_str(), &width, &height, &channels, 4);
    if (!pixels) {
        std::fprintf(stderr, "drivetown: warning: window icon %s: %s\n", pngPath.c_str(), stbi_failure_reason());
        return;
    }
    // The surface borrows the pixels instead of copying them, so they are freed only after it. A
    // row is width * 4 bytes.
    if (SDL_Surface* icon =
            SDL_CreateRGBSurfaceWithFormatFrom(pixels, width, height, 32, width * 4, SDL_PIXELFORMAT_RGBA32)) {
        SDL_SetWindowIcon(window, icon);
        SDL_FreeSurface(icon);
    }
    stbi_image_free(pixels);
}

}  // namespace app
