/*
 * Trims blanks, takes one optional sign and then accumulates digits, checking the range after each
 * one, so bad input of whatever kind ends in an empty optional.
 */
#include "game/freeroam/WholeNumber.h"

namespace game {

namespace {

bool isBlank(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

}  // namespace

std::optional<int32_t> parseWholeNumber(std::string_view text) {
    size_t begin = 0, end = text.size();
    while (begin < end && isBlank(text[begin])) ++begin;
    while (end > begin && isBlank(text[end - 1])) --end;
    if (begin == end) return std::nullopt;

    bool negative = false;
    if (text[begin] == '+' || text[begin] == '-') {
        negative = text[begin] == '-';
        ++begin;
    }
    // A sign with nothing after it, such as "-", is no number.
    if (begin == end) return std::nullopt;

    // Magnitude in 64 bits; it stops growing past the range, so any number of digits is safe.
    constexpr int64_t kLimit = int64_t{INT32_MAX} + 1;
    int64_t magnitude = 0;
    for (size_t i = begin; i < end; ++i) {
        char c = text[i];
        if (c < '0' || c > '9') return std::nullopt;
        magnitude = magnitude * 10 + (c - '0');
        if (magnitude > kLimit) return std::nullopt;
    }
    int64_t value = negative ? -magnitude : magnitude;
    // The limit lets 2147483648 through because its negative is INT32_MIN; without a minus sign it
    // is one too large and is refused here.
    if (value > INT32_MAX) return std::nullopt;
    return static_cast<int32_t>(value);
}

}  // namespace game
