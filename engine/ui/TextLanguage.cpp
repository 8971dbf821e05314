/*
 * Translates widget texts through a table from source text to shown text. load() sorts a JSON
 * file's entries into exact texts and patterns with one number slot; shown() tries the exact map
 * first, then the patterns, and covers() uses the same two lookups to tell whether an entry
 * exists. With both tables empty, as at the start and after reset(), shown() returns its input.
 */
#include "engine/ui/TextLanguage.h"

#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/core/Component.h"
#include "engine/core/Runtime.h"

namespace engine {

namespace {

constexpr const char* kSlot = "{}";

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Figures as the game writes them: an optional sign, then runs of digits joined by single
// separators ("57", "-3.5", "2/3", "1:05.20").
bool isNumber(std::string_view s) {
    size_t i = 0;
    if (i < s.size() && (s[i] == '-' || s[i] == '+')) ++i;
    // A digit must follow the sign, so "" and "-" are not numbers.
    if (i == s.size() || !isDigit(s[i])) return false;
    for (; i < s.size(); ++i) {
        if (isDigit(s[i])) continue;
        const bool separator = s[i] == '.' || s[i] == ',' || s[i] == '/' || s[i] == ':';
        // A separator needs a digit right after it: "1:05.20" passes, "5." and "1//2" fail.
        if (!separator || i + 1 == s.size() || !isDigit(s[i + 1])) return false;
    }
    return true;
}

}  // namespace

// The new table is built in locals and moved into the members only when no entry failed, so a
// failed load leaves the current code and tables as they were.
bool TextLanguage::load(const std::string& path, const std::string& code, std::vector<std::string>& problems) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        problems.push_back(path + ": cannot read the text table");
        return false;
    }
    std::stringstream text;
    text << in.rdbuf();
    // The last argument turns exceptions off: malformed JSON comes back as a discarded value and
    // is reported as a problem.
    auto j = nlohmann::json::parse(text.str(), nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        problems.push_back(path + ": expected a JSON object of texts");
        return false;
    }
    std::unordered_map<std::string, std::string> exact;
    std::vector<Pattern> patterns;
    // The caller's list may already hold problems, so only growth from here counts as failure.
    const size_t before = problems.size();
    for (auto& [key, value] : j.items()) {
        const std::string where = path + ": /" + key + ": ";
        if (!value.is_string()) {
            problems.push_back(where + "expected a string");
            continue;
        }
        const std::string shown = value.get<std::string>();
        const size_t slot = key.find(kSlot);
        if (slot == std::string::npos) {
            exact.emplace(key, shown);
            continue;
        }
        const size_t shownSlot = shown.find(kSlot);
        if (key.find(kSlot, slot + 2) != std::string::npos || shownSlot == std::string::npos ||
            shown.find(kSlot, shownSlot + 2) != std::string::npos) {
            problems.push_back(where + "a pattern and its text each hold \"{}\" once");
            continue;
        }
        // The slot's two characters are cut out: "A {}%" shown as "B {}%" gives "A ", "%", "B ",
        // "%".
        patterns.push_back(
            {key.substr(0, slot), key.substr(slot + 2), shown.substr(0, shownSlot), shown.substr(shownSlot + 2)});
    }
    if (problems.size() != before) return false;
    code_ = code;
    exact_ = std::move(exact);
    patterns_ = std::move(patterns);
    return true;
}

void TextLanguage::reset() {
    code_ = "ru";
    exact_.clear();
    patterns_.clear();
}

const std::string* TextLanguage::exact(const std::string& source) const {
    auto it = exact_.find(source);
    return it == exact_.end() ? nullptr : &it->second;
}

bool TextLanguage::matchPattern(const std::string& source, std::string& out) const {
    // The first fitting pattern wins. nlohmann::json's default object is sorted, so that means
    // first by key, not first in the file.
    for (const Pattern& p : patterns_) {
        // Keeps prefix and suffix from overlapping: with "ab" and "bc", the source "abc" would
        // match both and the number's length, 3 - 4, would wrap around.
        if (source.size() < p.prefix.size() + p.suffix.size()) continue;
        if (source.compare(0, p.prefix.size(), p.prefix) != 0) continue;
        if (source.compare(source.size() - p.suffix.size(), p.suffix.size(), p.suffix) != 0) continue;
        std::string_view number(source.data() + p.prefix.size(), source.size() - p.prefix.size() - p.suffix.size());
        if (!isNumber(number)) continue;
        out = p.shownPrefix;
        out += number;
        out += p.shownSuffix;
        return true;
    }
    return false;
}

std::string TextLanguage::shown(const std::string& source) const {
    if (exact_.empty() && patterns_.empty()) return source;
    // An exact entry overrides a pattern that also fits.
    if (const std::string* s = exact(source)) return *s;
    std::string out;
    if (matchPattern(source, out)) return out;
    return source;
}

bool TextLanguage::covers(const std::string& source) const {
    if (!hasLetters(source) || exact(source)) return true;
    std::string out;
    return matchPattern(source, out);
}

bool TextLanguage::hasLetters(const std::string& text) {
    for (unsigned char c : text)
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) return true;
    return hasCyrillic(text);
}

// Continuation bytes are 0x80..0xBF, so they can't be taken for these lead bytes and no decoding
// is needed.
bool TextLanguage::hasCyrillic(const std::string& text) {
    // U+0400..U+04FF: lead bytes 0xD0..0xD3.
    for (unsigned char c : text)
        if (c >= 0xD0 && c <= 0xD3) return true;
    return false;
}

const TextLanguage* TextLanguage::of(const Component& c) {
    Runtime* rt = c.runtime();
    return rt ? rt->service<TextLanguage>() : nullptr;
}

}  // namespace engine
