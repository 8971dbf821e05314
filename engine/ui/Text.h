// Text: a line or block of text drawn in the widget's rectangle (UTF-8; the front end's
// font covers Cyrillic). fontSize is in canvas units; alignment places the text inside
// the rectangle: one of upperLeft, upperCenter, upperRight, middleLeft, middleCenter,
// middleRight, lowerLeft, lowerCenter, lowerRight.
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class Text : public Component {
public:
    std::string text;
    Color color{0.196f, 0.196f, 0.196f, 1};
    int fontSize = 14;
    std::string alignment = "upperLeft";

    // The text in the player's language (see TextLanguage), as drawn and as the console
    // reads it; setText() writes the source text.
    std::string shownText() const;
    void setText(std::string t) { text = std::move(t); }

    // Where the text block sits in the rectangle, as fractions of the free space:
    // x 0 left .. 1 right, y 0 top .. 1 bottom (screen order).
    Vec2 alignmentFactors() const;
};

}  // namespace engine
