// Assets the game makes itself: texture patterns that tile and are not flat, and the shapes
// file that builds named meshes from parts and lofts and names every bad entry.
#include "engine/render/ShapeFile.h"
#include "engine/render/TexturePatterns.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

namespace engine {
namespace {

// Colour steps between neighbouring columns (or rows, `across` false), summed down the
// line: for the pair across the tile's wrap, and the largest for a pair inside it.
struct Steps {
    double seam = 0, inside = 0;
};

// Differences are absolute and cover red, green and blue; alpha is left out, so a change there
// goes unseen. `px` must hold size * size * 4 bytes, which the caller checks first because nothing
// is checked here.
Steps stepsOf(const std::vector<std::uint8_t>& px, int size, bool across) {
    auto at = [&](int a, int b, int c) {
        // `a` counts the lines being compared and `b` walks along one, so swapping them turns a
        // column comparison into a row comparison.
        int x = across ? a : b, y = across ? b : a;
        return static_cast<int>(px[(static_cast<std::size_t>(y) * size + x) * 4 + c]);
    };
    auto line = [&](int a0, int a1) {
        double sum = 0;
        for (int b = 0; b < size; ++b)
            for (int c = 0; c < 3; ++c) sum += std::abs(at(a1, b, c) - at(a0, b, c));
        return sum;
    };
    Steps s;
    // When the tile repeats, its last line lies next to its first, so this pair is the step seen
    // at the wrap.
    s.seam = line(size - 1, 0);
    for (int a = 0; a + 1 < size; ++a) s.inside = std::max(s.inside, line(a, a + 1));
    return s;
}

TEST(TexturePatterns, EveryPatternTilesHasDetailAndRepeats) {
    constexpr int kSize = 64;
    for (std::string_view name : texturePatternNames()) {
        SCOPED_TRACE(std::string(name));
        std::vector<std::uint8_t> px = texturePatternPixels(name, kSize);
        ASSERT_EQ(px.size(), std::size_t(kSize) * kSize * 4);
        std::set<std::uint32_t> colours;
        // Packs each pixel into one number, red highest, so the set's size is the count of
        // distinct colours.
        for (std::size_t i = 0; i < px.size(); i += 4) colours.insert(px[i] << 16 | px[i + 1] << 8 | px[i + 2]);
        EXPECT_GT(colours.size(), 1u);
        // Across the wrap the pattern steps no more than it does somewhere inside.
        for (bool across : {true, false}) {
            Steps s = stepsOf(px, kSize, across);
            // The allowance is a quarter over the largest inner step plus 3 * 4 * 64 = 768, an
            // average of 4 levels per channel along the line. The fixed part keeps a pattern with
            // very small inner steps from failing over a tiny difference.
            EXPECT_LE(s.seam, s.inside * 1.25 + 3 * 4 * kSize) << (across ? "left to right" : "bottom to top");
        }
        // The same name and size must give the same bytes on every call.
        EXPECT_EQ(px, texturePatternPixels(name, kSize));
    }
    EXPECT_TRUE(texturePatternPixels("marble", kSize).empty());
    // A known pattern is still refused when the size is too small: 64 works above, 4 gives no
    // pixels.
    EXPECT_TRUE(texturePatternPixels("asphalt", 4).empty());
    EXPECT_FALSE(isTexturePattern("marble"));
}

TEST(ShapeFile, BuildsPartsAndLoftsAndNamesEveryBadEntry) {
    std::vector<std::string> errors;
    auto doc = nlohmann::json::parse(R"({
        "two-boxes": {"parts": [{"box": [1, 1, 1]}, {"box": [1, 1, 1], "at": [3, 0, 0], "turn": [0, 90, 0]}]},
        "rounded": {"parts": [{"box": [2, 1, 1], "corner": 0.2}, {"cylinder": [0.2, 1], "segments": 8}, {"sphere": 0.5}]},
        "hull": {"loft": {"sections": [[-1, 0.5, 0.4, 0, 1], [1, 0.5, 0.4, 0, 1]], "arches": [[0, 0, 0.3]]}},
        "backwards": {"loft": {"sections": [[1, 0.5, 0.5, 0, 1], [0, 0.5, 0.5, 0, 1]]}},
        "empty": {"parts": []},
        "twoKinds": {"parts": [{"box": [1, 1, 1], "sphere": 1}]},
        "unknownKey": {"parts": [{"cone": 1}]},
        "badNumbers": {"parts": [{"cylinder": [0, 1]}]}
    })");
    std::vector<NamedMesh> shapes = parseShapes(doc, "shapes.json", errors);
    std::set<std::string> names;
    for (const NamedMesh& s : shapes) names.insert(s.name);
    // A bad entry is left out without stopping the good ones around it.
    EXPECT_EQ(names, (std::set<std::string>{"hull", "rounded", "two-boxes"}));
    for (const NamedMesh& s : shapes) {
        if (s.name != "two-boxes") continue;
        // A box has 12 triangles, so two make 24. The second is centred at x = 3 and a quarter
        // turn leaves its width at 1, so the mesh ends at 3 + 0.5 = 3.5.
        EXPECT_EQ(s.mesh.triangleCount(), 24u);
        EXPECT_NEAR(s.mesh.bounds().max.x, 3.5f, 1e-4f);
    }
    // The parser keeps object keys sorted, so errors follow entry names, not the order in the
    // text. `unknownKey` gives two lines: its key is refused, and the part is then left with no
    // kind at all.
    EXPECT_EQ(errors,
              (std::vector<std::string>{
                  "shapes.json: /backwards/loft/sections/1: sections must go forward in z",
                  "shapes.json: /badNumbers/parts/0/cylinder: expected [radius, length] above 0",
                  "shapes.json: /empty/parts: expected a list of parts",
                  "shapes.json: /twoKinds/parts/0: a part is exactly one of box, cylinder, sphere, wheel, loft",
                  "shapes.json: /unknownKey/parts/0/cone: unknown part key (a part is one of box, cylinder, sphere, "
                  "wheel, loft, with at, turn, scale, corner, segments)",
                  "shapes.json: /unknownKey/parts/0: a part is exactly one of box, cylinder, sphere, wheel, loft",
              }));
}

}  // namespace
}  // namespace engine
