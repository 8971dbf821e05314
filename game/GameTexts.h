// Texts the behaviours put together at run time (a word and a number), one sample of each
// with where it comes from, so `drivetown check` can tell that every language has a pattern
// for it. A behaviour that composes a new kind of text adds its sample here.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace game {

// (where, sample text) pairs.
std::vector<std::pair<std::string, std::string>> composedTextSamples();

}  // namespace game
