/*
 * Splits, counts and shortens UTF-8 text by whole characters. characters() validates through
 * sequenceAt and drops bad bytes; length() and dropLast() only tell continuation bytes from the
 * rest, so they rely on valid input.
 */
#include "engine/ui/Utf8.h"

#include <cstdint>

namespace engine::utf8 {

namespace {

// Length of the valid sequence starting at text[i], or 0 when it is not one.
size_t sequenceAt(std::string_view text, size_t i) {
    auto byte = [&](size_t k) { return static_cast<uint8_t>(text[k]); };
    uint8_t b = byte(i);
    size_t n;
    uint32_t cp;
    if (b < 0x80) return 1;
    // 0xC0 and 0xC1 could only begin overlong forms, and bytes above 0xF4 only values past
    // U+10FFFF.
    if (b >= 0xC2 && b <= 0xDF)
        n = 2, cp = b & 0x1F;
    else if (b >= 0xE0 && b <= 0xEF)
        n = 3, cp = b & 0x0F;
    else if (b >= 0xF0 && b <= 0xF4)
        n = 4, cp = b & 0x07;
    else
        return 0;
    if (i + n > text.size()) return 0;
    for (size_t k = 1; k < n; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80) return 0;
        // Each continuation byte adds six bits: 0xD0 0x96 gives 0x10, then 0x416.
        cp = (cp << 6) | (byte(i + k) & 0x3F);
    }
    // Overlong forms, surrogates and values past U+10FFFF are not characters.
    if ((n == 3 && cp < 0x800) || (n == 4 && cp < 0x10000) || (cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF) return 0;
    return n;
}

}  // namespace

std::vector<std::string_view> characters(std::string_view text) {
    std::vector<std::string_view> out;
    for (size_t i = 0; i < text.size();) {
        size_t n = sequenceAt(text, i);
        if (n == 0) {
            // Skipping a single byte lets a valid character right after a broken one still be
            // found.
            ++i;
            continue;
        }
        out.push_back(text.substr(i, n));
        i += n;
    }
    return out;
}

size_t length(std::string_view text) {
    size_t count = 0;
    for (char c : text)
        if ((static_cast<uint8_t>(c) & 0xC0) != 0x80) ++count;
    return count;
}

std::string dropLast(std::string_view text) {
    size_t end = text.size();
    while (end > 0 && (static_cast<uint8_t>(text[end - 1]) & 0xC0) == 0x80) --end;
    // `end` now sits just past the lead byte, which goes too; empty text stays empty.
    return std::string(text.substr(0, end > 0 ? end - 1 : 0));
}

}  // namespace engine::utf8
