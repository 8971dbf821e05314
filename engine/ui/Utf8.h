// UTF-8 helpers for text typed into widgets: typed text counts and cuts whole characters,
// and bytes that are not valid UTF-8 are dropped so every widget text stays printable.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace engine::utf8 {

// The valid characters of `text`, each as its byte sequence; invalid bytes are skipped.
std::vector<std::string_view> characters(std::string_view text);
// Number of characters in `text` (which must be valid UTF-8).
size_t length(std::string_view text);
// `text` without its last character.
std::string dropLast(std::string_view text);

}  // namespace engine::utf8
