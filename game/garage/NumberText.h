// Numbers as the garage shows them: the general format for floats, the shortest digits that
// read back as the same float, no fixed decimals and no separators ("301", "301.5", "0.1").
// Very large or very small values switch to an exponent ("1E+10", "1E-05").
#pragma once

#include <string>

namespace game {

std::string generalNumber(float value);

}  // namespace game
