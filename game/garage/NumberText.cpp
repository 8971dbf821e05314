#include "game/garage/NumberText.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string_view>

namespace game {

namespace {

// A float needs at most 9 significant digits to read back; fewer digits than that never
// switch to an exponent while the decimal point stays within them.
constexpr int kRoundTripDigits = 9;

}  // namespace

std::string generalNumber(float value) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value < 0 ? "-Infinity" : "Infinity";

    // Shortest round-trip digits, as "d.ddde±x".
    char buf[48];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific);
    std::string_view sci(buf, ec == std::errc() ? static_cast<size_t>(end - buf) : 0);
    if (sci.empty()) return "0";

    std::string out;
    if (sci.front() == '-') {
        out += '-';
        sci.remove_prefix(1);
    }
    size_t e = sci.find('e');
    std::string digits;
    for (char c : sci.substr(0, e))
        if (c != '.') digits += c;
    int exponent = std::atoi(std::string(sci.substr(e + 1)).c_str());
    if (value == 0) return out + "0";

    // Number of digits before the decimal point.
    int point = exponent + 1;
    int maxDigits = std::max(static_cast<int>(digits.size()), kRoundTripDigits);
    if (point > maxDigits || point < -3) {
        out += digits[0];
        if (digits.size() > 1) out += "." + digits.substr(1);
        int shown = point - 1;
        out += shown < 0 ? "E-" : "E+";
        std::string ex = std::to_string(std::abs(shown));
        if (ex.size() < 2) ex.insert(0, "0");
        return out + ex;
    }
    if (point <= 0) return out + "0." + std::string(static_cast<size_t>(-point), '0') + digits;
    if (static_cast<int>(digits.size()) <= point)
        return out + digits + std::string(static_cast<size_t>(point) - digits.size(), '0');
    return out + digits.substr(0, static_cast<size_t>(point)) + "." + digits.substr(static_cast<size_t>(point));
}

}  // namespace game
