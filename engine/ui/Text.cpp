/*
 * Looks up the translation on each read, leaving `text` untouched, and turns alignment names into
 * fractions.
 */
#include "engine/ui/Text.h"

#include "engine/ui/TextLanguage.h"

namespace engine {

std::string Text::shownText() const {
    const TextLanguage* language = TextLanguage::of(*this);
    return language ? language->shown(text) : text;
}

Vec2 Text::alignmentFactors() const {
    const std::string& a = alignment;
    // Unmatched parts fall to the centre: "upperCenter" gives {0.5, 0}.
    float y = a.rfind("upper", 0) == 0 ? 0.0f : (a.rfind("lower", 0) == 0 ? 1.0f : 0.5f);
    float x = a.ends_with("Left") ? 0.0f : (a.ends_with("Right") ? 1.0f : 0.5f);
    return {x, y};
}

}  // namespace engine
