/*
 * Turns recipe text into finished clips in two passes. parseClips reads the recipes and gathers
 * problems in a RecipeReader; only when there are none does loadText empty the map and synthesise
 * the new clips. loadFile puts a file read in front of that, while validateFile stops after
 * parsing. Lookups then hand out shared ownership of the stored clips.
 */
#include "engine/audio/ClipLibrary.h"

#include <fstream>
#include <sstream>

#include "engine/audio/ClipRecipe.h"
#include "engine/audio/ClipSynth.h"
#include "engine/audio/RecipeReader.h"
#include "engine/scene/ContentDir.h"

namespace engine {

namespace {

// Parses the "clips" section; the recipes are valid only if the reader gained no errors.
std::vector<ClipRecipe> parseClips(const std::string& text, RecipeReader& reader) {
    std::vector<ClipRecipe> recipes;
    const nlohmann::json doc = parseRecipeJson(text, reader);
    if (doc.is_discarded()) return recipes;
    if (!doc.is_object()) {
        reader.error("", "expected an object with a \"clips\" member");
        return recipes;
    }
    if (!reader.require(doc, "clips", "")) return recipes;
    const nlohmann::json& clips = doc["clips"];
    if (!clips.is_object()) {
        reader.error("/clips", "expected an object of clip names to recipes");
        return recipes;
    }
    for (const auto& [name, value] : clips.items()) {
        const std::string at = RecipeReader::child("/clips", name);
        if (name.empty()) reader.error(at, "a clip needs a name");
        // A faulty recipe is pushed too and the loop goes on, so one run reports the problems of
        // all clips; callers drop the list when the reader holds errors.
        recipes.push_back(parseClipRecipe(name, value, at, reader));
    }
    return recipes;
}

// A fixed seed per name keeps each clip's noise the same from run to run (FNV-1a).
uint32_t seedFor(const std::string& name) {
    uint32_t h = 2166136261u;
    // The bytes must be unsigned: where char is signed, 0xC3 would widen to 0xFFFFFFC3 and give
    // the clip another seed, so other noise.
    for (unsigned char c : name) h = (h ^ c) * 16777619u;
    return h;
}

}  // namespace

std::string ClipLibrary::defaultPath() { return ContentDir::standard().sounds(); }

bool readRecipeFile(const std::string& path, std::string& text, std::vector<std::string>& errors) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        errors.push_back(path + ": /: cannot open the file");
        return false;
    }
    std::ostringstream buf;
    buf << in.rdbuf();
    text = buf.str();
    return true;
}

bool ClipLibrary::loadFile(const std::string& path, std::vector<std::string>& errors) {
    std::string text;
    if (!readRecipeFile(path, text, errors)) return false;
    return loadText(text, path, errors);
}

bool ClipLibrary::loadText(const std::string& text, const std::string& file, std::vector<std::string>& errors) {
    RecipeReader reader(file);
    const std::vector<ClipRecipe> recipes = parseClips(text, reader);
    if (!reader.ok()) {
        errors.insert(errors.end(), reader.errors().begin(), reader.errors().end());
        return false;
    }
    // The old clips go only once the whole text has parsed. A voice still playing one keeps it
    // alive through its own shared_ptr.
    clips_.clear();
    for (const ClipRecipe& r : recipes)
        clips_[r.name] = std::make_shared<const AudioClip>(synthesiseClip(r, seedFor(r.name)));
    return true;
}

std::vector<std::string> ClipLibrary::validateFile(const std::string& path) {
    std::vector<std::string> errors;
    std::string text;
    if (!readRecipeFile(path, text, errors)) return errors;
    RecipeReader reader(path);
    parseClips(text, reader);
    return reader.errors();
}

std::shared_ptr<const AudioClip> ClipLibrary::get(std::string_view name) const {
    // The map's std::less<> compares string_view keys directly, so a lookup builds no temporary
    // string.
    auto it = clips_.find(name);
    return it == clips_.end() ? nullptr : it->second;
}

std::vector<std::string> ClipLibrary::names() const {
    std::vector<std::string> out;
    for (const auto& [name, clip] : clips_) out.push_back(name);
    return out;
}

}  // namespace engine
