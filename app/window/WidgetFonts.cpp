#include "app/window/WidgetFonts.h"

#include <fontconfig/fontconfig.h>
#include <imgui.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace app {

std::string WidgetFonts::findFontFile() {
    if (const char* env = std::getenv("DRIVETOWN_FONT"); env && *env) return env;
    // A configuration of our own, destroyed below: the library's shared one is never freed.
    FcConfig* config = FcInitLoadConfigAndFonts();
    if (!config) return {};
    // The letters every label needs: Latin and Cyrillic, both cases.
    FcCharSet* need = FcCharSetCreate();
    for (FcChar32 c :
         {FcChar32('A'), FcChar32('z'), FcChar32('0'), FcChar32(0x0416), FcChar32(0x044F), FcChar32(0x0401)})
        FcCharSetAddChar(need, c);
    // DejaVu Sans first when it is there; the sort then offers the nearest others.
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>("DejaVu Sans"));
    FcPatternAddCharSet(pattern, FC_CHARSET, need);
    FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
    FcConfigSubstitute(config, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcFontSet* fonts = FcFontSort(config, pattern, FcFalse, nullptr, &result);
    std::string found;
    for (int i = 0; fonts && i < fonts->nfont && found.empty(); ++i) {
        FcPattern* font = fonts->fonts[i];
        FcChar8* file = nullptr;
        FcCharSet* has = nullptr;
        FcBool scalable = FcFalse;
        int index = 0;
        if (FcPatternGetString(font, FC_FILE, 0, &file) != FcResultMatch) continue;
        if (FcPatternGetCharSet(font, FC_CHARSET, 0, &has) != FcResultMatch || !FcCharSetIsSubset(need, has)) continue;
        if (FcPatternGetBool(font, FC_SCALABLE, 0, &scalable) == FcResultMatch && !scalable) continue;
        if (FcPatternGetInteger(font, FC_INDEX, 0, &index) == FcResultMatch && index != 0) continue;
        // The rasteriser reads TrueType and OpenType outlines only.
        const std::string path = reinterpret_cast<const char*>(file);
        const std::string ext = std::filesystem::path(path).extension().string();
        if (ext != ".ttf" && ext != ".otf" && ext != ".TTF" && ext != ".OTF") continue;
        found = path;
    }
    if (fonts) FcFontSetDestroy(fonts);
    FcPatternDestroy(pattern);
    FcCharSetDestroy(need);
    FcConfigDestroy(config);
    return found;
}

bool WidgetFonts::build(ImFontAtlas& atlas, std::string& error) {
    atlas.Clear();
    // The atlas texture is as tall as its glyphs need, not rounded up to a power of two.
    atlas.Flags |= ImFontAtlasFlags_NoPowerOfTwoHeight;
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
        error = path.empty() ? "no installed font covers Latin and Cyrillic letters (install fonts-dejavu-core, "
                               "or set DRIVETOWN_FONT to a .ttf file)"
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
