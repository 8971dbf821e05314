#include "app/window/WidgetFonts.h"

#include <imgui.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace app {

std::string WidgetFonts::findFontFile() {
    if (const char* env = std::getenv("DRIVETOWN_FONT"); env && *env) return env;
    for (const char* path : {"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", "/usr/share/fonts/TTF/DejaVuSans.ttf",
                             "/usr/share/fonts/dejavu/DejaVuSans.ttf", "/usr/local/share/fonts/DejaVuSans.ttf"}) {
        std::error_code ec;
        if (std::filesystem::is_regular_file(path, ec)) return path;
    }
    return {};
}

bool WidgetFonts::build(ImFontAtlas& atlas, std::string& error) {
    atlas.Clear();
    fonts_ = {};
    const std::string path = findFontFile();
    // ImGui asserts on a file it cannot open, so it is tried here first.
    bool readable = !path.empty() && std::ifstream(path, std::ios::binary).good();
    if (readable) {
        for (size_t i = 0; i < kSizes.size(); ++i) {
            ImFontConfig config;
            // Large sizes need no horizontal oversampling; it only grows the atlas.
            config.OversampleH = kSizes[i] < 30 ? 2 : 1;
            config.OversampleV = 1;
            config.PixelSnapH = true;
            fonts_[i] = atlas.AddFontFromFileTTF(path.c_str(), kSizes[i], &config, atlas.GetGlyphRangesCyrillic());
            if (!fonts_[i]) readable = false;
        }
    }
    if (!readable) {
        error = path.empty() ? "no DejaVu Sans font found (install fonts-dejavu-core, or set DRIVETOWN_FONT)"
                             : "cannot read the font " + path;
        atlas.Clear();
        fonts_ = {};
        ImFont* fallback = atlas.AddFontDefault();
        fonts_.fill(fallback);
    }
    atlas.Build();
    return readable;
}

ImFont* WidgetFonts::forSize(float pixels) const {
    for (size_t i = 0; i < kSizes.size(); ++i)
        if (kSizes[i] >= pixels) return fonts_[i];
    return fonts_.back();
}

}  // namespace app
