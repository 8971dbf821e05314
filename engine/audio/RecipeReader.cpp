/*
 * Pulls typed, range-checked values out of parsed JSON, so a caller can read a whole recipe
 * straight through without stopping at the first mistake. A getter that meets a bad value records
 * an error and hands back the caller's fallback; an absent optional member gives the same fallback
 * with no error, so only ok() tells the two apart. On a value that is not an object the lookups
 * simply find nothing, so object() has to be called first for that mistake to be reported.
 */
#include "engine/audio/RecipeReader.h"

#include <cmath>

#include <fmt/format.h>

namespace engine {

// Works character by character, so the ~ of an escape just written is not escaped again: key
// "a/b~c" under "/x" gives "/x/a~1b~0c".
std::string RecipeReader::child(const std::string& parent, std::string_view key) {
    std::string out = parent + "/";
    for (char c : key) {
        if (c == '~')
            out += "~0";
        else if (c == '/')
            out += "~1";
        else
            out += c;
    }
    return out;
}

std::string RecipeReader::child(const std::string& parent, size_t index) {
    return parent + "/" + std::to_string(index);
}

void RecipeReader::error(const std::string& pointer, const std::string& message) {
    // The root's pointer is the empty string, shown as "/" so the message still names a place.
    errors_.push_back(fmt::format("{}: {}: {}", file_, pointer.empty() ? "/" : pointer, message));
}

bool RecipeReader::object(const nlohmann::json& value, const std::string& pointer,
                          std::initializer_list<std::string_view> allowed) {
    if (!value.is_object()) {
        error(pointer, "expected an object");
        return false;
    }
    for (const auto& [key, member] : value.items()) {
        bool known = false;
        for (std::string_view a : allowed) known = known || key == a;
        if (!known) {
            std::string list;
            for (std::string_view a : allowed) list += (list.empty() ? "" : ", ") + std::string(a);
            error(child(pointer, key), fmt::format("unknown key (expected one of: {})", list));
        }
    }
    // Unknown keys are reported but do not fail the call, so the caller goes on to check the known
    // ones.
    return true;
}

float RecipeReader::number(const nlohmann::json& obj, std::string_view key, const std::string& pointer, float fallback,
                           float min, float max) {
    auto it = obj.find(key);
    if (it == obj.end()) return fallback;
    const std::string at = child(pointer, key);
    if (!it->is_number()) {
        error(at, "expected a number");
        return fallback;
    }
    const double v = it->get<double>();
    // NaN compares false with both bounds, so the range test alone would let it through.
    if (!std::isfinite(v) || v < min || v > max) {
        error(at, fmt::format("{} is out of range [{}, {}]", v, min, max));
        return fallback;
    }
    return float(v);
}

int RecipeReader::integer(const nlohmann::json& obj, std::string_view key, const std::string& pointer, int fallback,
                          int min, int max) {
    auto it = obj.find(key);
    if (it == obj.end()) return fallback;
    const std::string at = child(pointer, key);
    // The stored JSON type decides, not the value: 3.0 is a float and is refused.
    if (!it->is_number_integer()) {
        error(at, "expected a whole number");
        return fallback;
    }
    const int64_t v = it->get<int64_t>();
    if (v < min || v > max) {
        error(at, fmt::format("{} is out of range [{}, {}]", v, min, max));
        return fallback;
    }
    return int(v);
}

bool RecipeReader::boolean(const nlohmann::json& obj, std::string_view key, const std::string& pointer, bool fallback) {
    auto it = obj.find(key);
    if (it == obj.end()) return fallback;
    if (!it->is_boolean()) {
        error(child(pointer, key), "expected true or false");
        return fallback;
    }
    return it->get<bool>();
}

int RecipeReader::choice(const nlohmann::json& obj, std::string_view key, const std::string& pointer, int fallback,
                         std::initializer_list<std::string_view> choices) {
    auto it = obj.find(key);
    if (it == obj.end()) return fallback;
    std::string list;
    for (std::string_view c : choices) list += (list.empty() ? "" : ", ") + std::string(c);
    const std::string at = child(pointer, key);
    if (!it->is_string()) {
        error(at, fmt::format("expected a string, one of: {}", list));
        return fallback;
    }
    const std::string& s = it->get_ref<const std::string&>();
    // The result is the position in the list, so with choices "a", "b" the string "b" gives 1;
    // reordering a list changes what its callers get.
    int i = 0;
    for (std::string_view c : choices) {
        if (s == c) return i;
        ++i;
    }
    error(at, fmt::format("\"{}\" is not one of: {}", s, list));
    return fallback;
}

// Checks presence only: a member set to null passes. The error points at the parent, as the member
// has no place of its own.
bool RecipeReader::require(const nlohmann::json& obj, std::string_view key, const std::string& pointer) {
    if (obj.contains(key)) return true;
    error(pointer, fmt::format("missing required key \"{}\"", key));
    return false;
}

nlohmann::json parseRecipeJson(const std::string& text, RecipeReader& reader) {
    try {
        return nlohmann::json::parse(text);
    } catch (const nlohmann::json::parse_error& e) {
        // The library's message already names the line and column.
        std::string what = e.what();
        // Cuts the library's "[json.exception...] " tag and keeps the readable rest.
        if (what.rfind("[json.exception", 0) == 0) {
            const size_t end = what.find("] ");
            if (end != std::string::npos) what = what.substr(end + 2);
        }
        reader.error("", "not valid JSON: " + what);
        // Discarded rather than null, because the text "null" is itself valid JSON.
        return nlohmann::json(nlohmann::json::value_t::discarded);
    }
}

}  // namespace engine
