// Problems found in content files, each reported as "file: /json/pointer: message". Loading
// collects every problem before anything is created, so a designer sees them all at once.
#pragma once

#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "engine/core/FieldTraits.h"

namespace engine {

class ContentProblems {
public:
    // The root of a document prints as "/".
    void add(std::string_view file, std::string_view pointer, std::string_view message);
    // Problems a FieldCheck collected in `file`.
    void addAll(std::string_view file, const std::vector<Problem>& problems);
    void append(const ContentProblems& other);

    bool empty() const { return lines_.empty(); }
    size_t size() const { return lines_.size(); }
    // In the order found; a line found twice (a template used twice) is kept once.
    const std::vector<std::string>& lines() const { return lines_; }

private:
    std::vector<std::string> lines_;
    std::unordered_set<std::string> seen_;
};

// A JSON pointer with one more member or index appended ("~" and "/" escaped).
std::string pointerTo(std::string_view base, std::string_view key);
std::string pointerTo(std::string_view base, size_t index);

}  // namespace engine
