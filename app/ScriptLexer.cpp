/*
 * Cuts one line into words in a single left-to-right pass, noting beside each word the offset
 * where it began. Nothing is kept between calls.
 */
#include "app/ScriptLexer.h"

namespace app {

namespace {
bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
}  // namespace

LexResult lexLine(std::string_view text) {
    LexResult r;
    size_t i = 0;
    while (i < text.size() && isBlank(text[i])) ++i;
    // Only a '#' that is the first non-blank character makes a comment; in `say #1` it is part of
    // the word `#1`.
    if (i == text.size() || text[i] == '#') return r;
    while (i < text.size()) {
        while (i < text.size() && isBlank(text[i])) ++i;
        if (i == text.size()) break;
        // For a quoted word this is the offset of the opening quote, not of its first character.
        r.line.starts.push_back(i);
        std::string word;
        if (text[i] == '"') {
            ++i;
            bool closed = false;
            while (i < text.size()) {
                char c = text[i++];
                // A backslash before any other character stays in the word.
                if (c == '\\' && i < text.size() && (text[i] == '"' || text[i] == '\\')) {
                    word += text[i++];
                } else if (c == '"') {
                    closed = true;
                    break;
                } else {
                    word += c;
                }
            }
            if (!closed) {
                r.error = "unterminated quoted word";
                return r;
            }
        } else {
            while (i < text.size() && !isBlank(text[i])) word += text[i++];
        }
        r.line.words.push_back(std::move(word));
    }
    return r;
}

}  // namespace app
