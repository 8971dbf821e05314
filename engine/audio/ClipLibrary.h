// The game's sound clips by name, synthesised from the recipes in content/sounds.json when
// the library loads.
//
// The file is an object whose "clips" member maps clip names to recipes (ClipRecipe.h);
// other top-level members belong to other readers of the same file (the engine-sound kit's
// "engines") and are left alone here.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/audio/AudioClip.h"

namespace engine {

class ClipLibrary {
public:
    // content/sounds.json of the source tree.
    static std::string defaultPath();

    // Reads and synthesises every clip of the file at `path`, replacing what was loaded. On
    // any problem loads nothing, returns false and appends every problem to `errors` as
    // "file: /json/pointer: message".
    bool loadFile(const std::string& path, std::vector<std::string>& errors);
    // The same from text already read; `file` names it in messages.
    bool loadText(const std::string& text, const std::string& file, std::vector<std::string>& errors);

    // Checks a file without synthesising (for `drivetown check`); returns its problems.
    static std::vector<std::string> validateFile(const std::string& path);

    // The clip of that name, or null. The clip stays alive while anything holds it.
    std::shared_ptr<const AudioClip> get(std::string_view name) const;
    bool contains(std::string_view name) const { return get(name) != nullptr; }
    std::vector<std::string> names() const;
    size_t size() const { return clips_.size(); }

private:
    std::map<std::string, std::shared_ptr<const AudioClip>, std::less<>> clips_;
};

// Reads the whole file into `text`; false with a message in `errors` if it cannot be read.
bool readRecipeFile(const std::string& path, std::string& text, std::vector<std::string>& errors);

}  // namespace engine
