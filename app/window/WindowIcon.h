// The window's icon, read from the content folder's icon.png (the desktop icon's 64 px size).
#pragma once

#include <string>

struct SDL_Window;

namespace app {

// Gives `window` the image at `pngPath` as its icon; a missing or unreadable image is a
// warning on standard error and the window keeps the system's icon.
void setWindowIcon(SDL_Window* window, const std::string& pngPath);

}  // namespace app
