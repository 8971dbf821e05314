// Reading a whole number the way the speed test's target field is read: optional white
// space around it, an optional '+' or '-', then decimal digits only, within the 32-bit
// signed range. Anything else (empty text, a decimal point, a second sign, digits of other
// scripts, a value past the range) is no number.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace game {

std::optional<int32_t> parseWholeNumber(std::string_view text);

}  // namespace game
