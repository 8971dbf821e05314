// Splits a console script line into words: blanks separate words, a double-quoted word may
// hold blanks (and \" or \\ inside), a line starting with '#' is a comment.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace app {

struct LexedLine {
    std::vector<std::string> words;
    // Offset in the line where each word starts (for "rest of the line" arguments).
    std::vector<size_t> starts;
};

// An error message on an unterminated quote; an empty word list for blank and comment lines.
struct LexResult {
    LexedLine line;
    std::optional<std::string> error;
};

LexResult lexLine(std::string_view text);

}  // namespace app
