/*
 * Gathers the texts that content files show and reports those a language table does not cover. For
 * each language but "ru" it loads the table, parses the files one by one and walks each JSON tree,
 * handing every text found, with its JSON pointer, to a callback that appends to one list of
 * problems.
 */
#include "app/TextCoverage.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/scene/ContentDir.h"
#include "engine/settings/Settings.h"
#include "engine/ui/TextLanguage.h"
#include "game/GameTexts.h"

namespace app {

namespace fs = std::filesystem;
using Json = nlohmann::json;

namespace {

// Sorted because directory order is unspecified, which keeps the problem list in a stable order. A
// folder that cannot be opened gives an empty list, not an exception.
std::vector<std::string> jsonFilesIn(const std::string& dir) {
    std::vector<std::string> out;
    std::error_code ec;
    for (auto& e : fs::directory_iterator(dir, ec))
        if (e.path().extension() == ".json") out.push_back(e.path().string());
    std::sort(out.begin(), out.end());
    return out;
}

// Calls `f(pointer, text)` for every shown text in a scene or template document: a Text's
// text and a Dropdown's options, wherever the component sits.
template <class F>
void forEachShownText(const Json& j, const std::string& pointer, F&& f) {
    if (j.is_object()) {
        auto type = j.find("type");
        if (type != j.end() && type->is_string()) {
            if (*type == "Text" && j.contains("text") && j["text"].is_string())
                f(pointer + "/text", j["text"].get<std::string>());
            if (*type == "Dropdown" && j.contains("options") && j["options"].is_array())
                for (size_t i = 0; i < j["options"].size(); ++i)
                    if (j["options"][i].is_string())
                        f(pointer + "/options/" + std::to_string(i), j["options"][i].get<std::string>());
        }
        // Descends into every member, whatever the type, and extends the pointer on the way:
        // {"a":[{"type":"Text","text":"Hi"}]} reports "Hi" at /a/0/text.
        for (auto& [k, v] : j.items()) forEachShownText(v, pointer + "/" + k, f);
    } else if (j.is_array()) {
        for (size_t i = 0; i < j.size(); ++i) forEachShownText(j[i], pointer + "/" + std::to_string(i), f);
    }
}

}  // namespace

std::vector<std::string> checkTextCoverage(const std::vector<std::string>& given) {
    const engine::ContentDir content = engine::ContentDir::standard();
    std::vector<std::string> files = given;
    // Noted before `files` is filled, as the composed texts further down are checked only when the
    // caller named no files.
    const bool everything = files.empty();
    if (everything) {
        files = jsonFilesIn(content.root + "/scenes");
        for (auto& t : jsonFilesIn(content.templates())) files.push_back(t);
    }
    std::vector<std::string> problems;
    for (std::string_view code : engine::kLanguages) {
        if (code == "ru") continue;
        const std::string table = content.textTable(std::string(code));
        engine::TextLanguage language;
        // Without its table a language is skipped, or every text would be reported as missing.
        if (!language.load(table, std::string(code), problems)) continue;
        auto missing = [&](const std::string& where, const std::string& text) {
            // Dumping the text as JSON quotes and escapes it, so a text with a line break still
            // gives a one-line message.
            if (!language.covers(text))
                problems.push_back(where + ": the text " + Json(text).dump() + " has no entry in " + table);
        };
        for (const std::string& file : files) {
            const std::string name = fs::path(file).filename().string();
            if (name == "build.json" || name == "materials.json" || name == "sounds.json") continue;
            std::ifstream in(file, std::ios::binary);
            std::stringstream text;
            text << in.rdbuf();
            // The `false` turns parse exceptions off: bad JSON, or the empty text of a file that
            // did not open, comes back as a discarded value.
            Json doc = Json::parse(text.str(), nullptr, false);
            // An unreadable file is the content check's to report.
            if (doc.is_discarded()) continue;
            forEachShownText(
                doc, "", [&](const std::string& pointer, const std::string& t) { missing(file + ": " + pointer, t); });
        }
        if (everything)
            for (const auto& [where, text] : game::composedTextSamples()) missing(where, text);
    }
    return problems;
}

}  // namespace app
