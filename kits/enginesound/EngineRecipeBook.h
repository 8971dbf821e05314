// The engine models' sound recipes by name, from the "engines" section of
// content/sounds.json (the clip library reads the "clips" section of the same file).
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "kits/enginesound/EngineRecipe.h"

namespace kits::enginesound {

class EngineRecipeBook {
public:
    // Reads every engine recipe of the file, replacing what was loaded. On any problem loads
    // nothing, returns false and appends each problem as "file: /json/pointer: message".
    bool loadFile(const std::string& path, std::vector<std::string>& errors);
    bool loadText(const std::string& text, const std::string& file, std::vector<std::string>& errors);
    // Checks a file (for `drivetown check`); returns its problems.
    static std::vector<std::string> validateFile(const std::string& path);

    // The recipe of that name, or null.
    const EngineRecipe* find(std::string_view name) const;
    std::vector<std::string> names() const;
    size_t size() const { return recipes_.size(); }

    // The book of the shipped content, loaded on first use. A broken file is a content
    // error that `drivetown check` reports; here it leaves the book empty.
    static const EngineRecipeBook& shipped();

private:
    std::map<std::string, EngineRecipe, std::less<>> recipes_;
};

}  // namespace kits::enginesound
