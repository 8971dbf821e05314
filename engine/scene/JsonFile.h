// Reads a JSON content file. A file that cannot be read or parsed gives one problem naming
// the line and column where parsing stopped.
#pragma once

#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/scene/ContentProblems.h"

namespace engine {

// The parsed document, or null with a problem in `problems`. `file` is used for opening and
// in messages.
std::unique_ptr<nlohmann::json> readJsonFile(const std::string& file, ContentProblems& problems);
// The same for text already read.
std::unique_ptr<nlohmann::json> parseJsonText(const std::string& text, const std::string& file,
                                              ContentProblems& problems);

bool fileExists(const std::string& file);
// The whole file, or false with a problem.
bool readTextFile(const std::string& file, std::string& text, ContentProblems& problems);
// "malformed JSON at line L, column C: reason" for a parser's error at byte `byte`.
std::string malformedMessage(std::string_view text, size_t byte, const std::string& parserWhat);

}  // namespace engine
