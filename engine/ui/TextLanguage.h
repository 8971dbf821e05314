// The language the player reads: every text the game shows passes through shown(). Scene
// data and the game write their texts in Russian, the game's own language, and Russian shows
// them as they are. Another language is a table in content/text/<code>.json keyed by the
// Russian text, so scene files stay as they are and a text reads the same wherever it
// appears:
//
//   { "ГАРАЖ": "GARAGE", "ЗАГРУЗКА   {}%": "LOADING   {}%" }
//
// A key holding "{}" is a pattern for texts made of fixed words and one number (a load's
// percentage, a speed, a lap "2/3"): "{}" stands for the figures, which the entry's "{}"
// repeats. Texts
// with no letter in them (numbers, prices, "×") need no entry; a text with no entry shows
// as it is, and `drivetown check` reports it.
#pragma once

#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/Service.h"

namespace engine {

class TextLanguage : public Service {
public:
    // Reads the table for `code`; false with every problem when the file is bad (then the
    // texts stay Russian).
    bool load(const std::string& path, const std::string& code, std::vector<std::string>& problems);
    // Back to Russian: every text shows as written.
    void reset();
    // "ru" until a table is loaded.
    const std::string& code() const { return code_; }

    // The text as the player sees it.
    std::string shown(const std::string& source) const;
    // Whether the table has an entry (exact or pattern) for `source`, or it needs none.
    bool covers(const std::string& source) const;

    // True when `text` holds a Latin or Cyrillic letter (only such texts need an entry).
    static bool hasLetters(const std::string& text);
    // True when `text` holds a Cyrillic letter.
    static bool hasCyrillic(const std::string& text);

    // Finds the language service of the running game, if any; null outside one.
    static const TextLanguage* of(const class Component& c);

private:
    const std::string* exact(const std::string& source) const;
    // The pattern entry matching `source`, with the number it matched.
    bool matchPattern(const std::string& source, std::string& out) const;

    std::string code_ = "ru";
    std::unordered_map<std::string, std::string> exact_;
    struct Pattern {
        std::string prefix, suffix, shownPrefix, shownSuffix;
    };
    std::vector<Pattern> patterns_;
};

}  // namespace engine
