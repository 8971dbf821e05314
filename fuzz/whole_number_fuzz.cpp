// The speed test's target field: parseWholeNumber must never crash and must agree with a
// plain reading of the same rule (blanks around, one optional sign, ASCII digits, 32-bit range).
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string_view>

#include "game/freeroam/WholeNumber.h"

namespace {

bool blank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

std::optional<int32_t> reference(std::string_view s) {
    while (!s.empty() && blank(s.front())) s.remove_prefix(1);
    while (!s.empty() && blank(s.back())) s.remove_suffix(1);
    bool negative = false;
    if (!s.empty() && (s.front() == '+' || s.front() == '-')) {
        negative = s.front() == '-';
        s.remove_prefix(1);
    }
    if (s.empty()) return std::nullopt;
    for (char c : s)
        if (c < '0' || c > '9') return std::nullopt;
    // Leading zeros never change the value; more than ten digits after them is out of range.
    while (s.size() > 1 && s.front() == '0') s.remove_prefix(1);
    if (s.size() > 10) return std::nullopt;
    int64_t v = 0;
    for (char c : s) v = v * 10 + (c - '0');
    if (negative) v = -v;
    if (v < INT32_MIN || v > INT32_MAX) return std::nullopt;
    return static_cast<int32_t>(v);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    if (game::parseWholeNumber(text) != reference(text)) std::abort();
    return 0;
}
