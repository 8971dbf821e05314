// Reads sound recipes out of JSON while collecting every problem as
// "file: /json/pointer: message", so one pass reports all the mistakes in a file.
// Shared by the clip recipes here and the engine-sound kit's engine recipes.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine {

class RecipeReader {
public:
    explicit RecipeReader(std::string file) : file_(std::move(file)) {}

    // Pointer to a member or element below `parent` (keys escaped as JSON pointers want).
    static std::string child(const std::string& parent, std::string_view key);
    static std::string child(const std::string& parent, size_t index);

    void error(const std::string& pointer, const std::string& message);

    // True if `value` is an object; reports any key not in `allowed`.
    bool object(const nlohmann::json& value, const std::string& pointer,
                std::initializer_list<std::string_view> allowed);

    // Optional member `key` of `obj` as a number in [min, max]; `fallback` if absent or wrong.
    float number(const nlohmann::json& obj, std::string_view key, const std::string& pointer, float fallback, float min,
                 float max);
    // Optional member as an integer in [min, max].
    int integer(const nlohmann::json& obj, std::string_view key, const std::string& pointer, int fallback, int min,
                int max);
    bool boolean(const nlohmann::json& obj, std::string_view key, const std::string& pointer, bool fallback);
    // Optional member as one of `choices`; returns its index, or `fallback` if absent/wrong.
    int choice(const nlohmann::json& obj, std::string_view key, const std::string& pointer, int fallback,
               std::initializer_list<std::string_view> choices);
    // A member that must be there; reports it if missing.
    bool require(const nlohmann::json& obj, std::string_view key, const std::string& pointer);

    const std::string& file() const { return file_; }
    const std::vector<std::string>& errors() const { return errors_; }
    bool ok() const { return errors_.empty(); }

private:
    std::string file_;
    std::vector<std::string> errors_;
};

// Parses `text`; on a syntax error reports it at the root pointer and returns a discarded
// value (check is_discarded()).
nlohmann::json parseRecipeJson(const std::string& text, RecipeReader& reader);

}  // namespace engine
