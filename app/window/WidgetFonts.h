// The widgets' font: found through fontconfig, any installed outline font that covers Latin
// and Cyrillic, DejaVu Sans (Debian's fonts-dejavu-core) first, with the Latin and Cyrillic
// glyphs rasterised at a few pixel sizes into one Dear ImGui font atlas, so a label at any
// size is drawn from the nearest size up rather than stretched from one. Building the atlas
// needs no GL: the glyphs can be checked without a window.
#pragma once

#include <array>
#include <string>

struct ImFont;
struct ImFontAtlas;

namespace app {

class WidgetFonts {
public:
    // Pixel sizes rasterised, smallest first.
    static constexpr std::array<float, 3> kSizes{18, 36, 72};

    // $DRIVETOWN_FONT when set, else fontconfig's best font covering Latin and Cyrillic
    // (DejaVu Sans when installed); empty when there is none.
    static std::string findFontFile();

    // Adds the sizes to `atlas` and builds it. False and a message when there is no font or
    // it cannot be read (then the atlas holds ImGui's own Latin-only font; the window
    // refuses to start with it, as Russian labels would show as "?").
    bool build(ImFontAtlas& atlas, std::string& error);

    // The font to draw `pixels`-high text with: the smallest size at least that tall, else
    // the largest. Null before build().
    ImFont* forSize(float pixels) const;

private:
    std::array<ImFont*, kSizes.size()> fonts_{};
};

}  // namespace app
