/*
 * Collects problem lines in the order found while dropping repeats, and builds the JSON pointers
 * that they carry. The vector keeps the order and the set answers whether a line was seen, so both
 * must grow together.
 */
#include "engine/scene/ContentProblems.h"

namespace engine {

void ContentProblems::add(std::string_view file, std::string_view pointer, std::string_view message) {
    std::string line;
    // The 5 covers two ": " separators and the "/" printed for an empty pointer.
    line.reserve(file.size() + pointer.size() + message.size() + 5);
    line.append(file).append(": ").append(pointer.empty() ? "/" : pointer).append(": ").append(message);
    if (seen_.insert(line).second) lines_.push_back(std::move(line));
}

void ContentProblems::addAll(std::string_view file, const std::vector<Problem>& problems) {
    for (auto& p : problems) add(file, p.pointer, p.message);
}

void ContentProblems::append(const ContentProblems& other) {
    for (auto& line : other.lines_)
        if (seen_.insert(line).second) lines_.push_back(line);
}

std::string pointerTo(std::string_view base, std::string_view key) {
    std::string p;
    p.reserve(base.size() + key.size() + 1);
    p.append(base).push_back('/');
    // Most keys need no escaping; otherwise "a/b" under "/x" becomes "/x/a~1b".
    if (key.find_first_of("~/") == std::string_view::npos) return p.append(key);
    for (char ch : key) {
        if (ch == '~')
            p += "~0";
        else if (ch == '/')
            p += "~1";
        else
            p += ch;
    }
    return p;
}

std::string pointerTo(std::string_view base, size_t index) {
    std::string p(base);
    p += '/';
    p += std::to_string(index);
    return p;
}

}  // namespace engine
