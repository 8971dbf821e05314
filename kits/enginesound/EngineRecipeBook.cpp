/*
 * Loads engine recipes from JSON text into a map keyed by engine name and looks them up there.
 * Loading and validating share one parser, which collects problems in a RecipeReader; loading then
 * keeps the parsed map if the reader has no errors, while validation throws the map away and
 * returns the problems.
 */
#include "kits/enginesound/EngineRecipeBook.h"

#include "engine/audio/ClipLibrary.h"
#include "engine/audio/RecipeReader.h"

namespace kits::enginesound {

namespace {

std::map<std::string, EngineRecipe, std::less<>> parseEngines(const std::string& text, engine::RecipeReader& reader) {
    std::map<std::string, EngineRecipe, std::less<>> out;
    const nlohmann::json doc = engine::parseRecipeJson(text, reader);
    if (doc.is_discarded()) return out;
    if (!doc.is_object()) {
        reader.error("", "expected an object with an \"engines\" member");
        return out;
    }
    // This check must precede the lookup below, since operator[] on a const JSON object has no
    // defined result for a missing key.
    if (!reader.require(doc, "engines", "")) return out;
    const nlohmann::json& engines = doc["engines"];
    if (!engines.is_object()) {
        reader.error("/engines", "expected an object of engine names to recipes");
        return out;
    }
    for (const auto& [name, value] : engines.items()) {
        const std::string at = engine::RecipeReader::child("/engines", name);
        if (name.empty()) reader.error(at, "an engine needs a name");
        out[name] = parseEngineRecipe(name, value, at, reader);
    }
    return out;
}

}  // namespace

bool EngineRecipeBook::loadFile(const std::string& path, std::vector<std::string>& errors) {
    std::string text;
    if (!engine::readRecipeFile(path, text, errors)) return false;
    return loadText(text, path, errors);
}

bool EngineRecipeBook::loadText(const std::string& text, const std::string& file, std::vector<std::string>& errors) {
    engine::RecipeReader reader(file);
    auto parsed = parseEngines(text, reader);
    if (!reader.ok()) {
        errors.insert(errors.end(), reader.errors().begin(), reader.errors().end());
        return false;
    }
    // Reached only without errors, so a failed reload leaves the earlier recipes in place.
    // Replacing the map invalidates pointers that find() returned before.
    recipes_ = std::move(parsed);
    return true;
}

std::vector<std::string> EngineRecipeBook::validateFile(const std::string& path) {
    std::vector<std::string> errors;
    std::string text;
    if (!engine::readRecipeFile(path, text, errors)) return errors;
    engine::RecipeReader reader(path);
    parseEngines(text, reader);
    return reader.errors();
}

// std::less<> lets the map compare a string_view directly, without building a std::string.
const EngineRecipe* EngineRecipeBook::find(std::string_view name) const {
    auto it = recipes_.find(name);
    return it == recipes_.end() ? nullptr : &it->second;
}

std::vector<std::string> EngineRecipeBook::names() const {
    std::vector<std::string> out;
    for (const auto& [name, r] : recipes_) out.push_back(name);
    return out;
}

const EngineRecipeBook& EngineRecipeBook::shipped() {
    // A function-local static is built once, even with concurrent first callers; the load errors
    // are dropped here.
    static const EngineRecipeBook book = [] {
        EngineRecipeBook b;
        std::vector<std::string> errors;
        b.loadFile(engine::ClipLibrary::defaultPath(), errors);
        return b;
    }();
    return book;
}

}  // namespace kits::enginesound
