// What the console takes from a line and gives back in its messages: a VALUE parsed as JSON
// no deeper than content files may nest, and pieces of the line echoed in an error cut to a
// readable length, so no line can exhaust the stack or flood the terminal.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace app {

// Characters of a line an error message repeats at most.
inline constexpr size_t kMaxEcho = 200;

// `text` as it is, or its first `chars` characters (whole UTF-8 sequences) and "…".
std::string clip(std::string_view text, size_t chars);
inline std::string echo(std::string_view text) { return clip(text, kMaxEcho); }

// A bad line's message kept readable whatever the line held: each of its lines (a scene's
// problems are one a line) cut like an echo plus room for the words around it, and at most
// kMaxMessageLines of them, then how many more there were.
inline constexpr size_t kMaxMessageLines = 20;
std::string boundMessage(std::string_view message);

// A whole word as an integer; nothing when it is not one or does not fit.
std::optional<long long> parseInteger(const std::string& word);
// A whole word as a number the game can hold: every value a command takes ends up in a
// float, so one past the float range (1e39) is refused rather than turned into infinity.
std::optional<double> parseNumber(const std::string& word);

// `text` as JSON into `out`; an error message when it is not JSON or nests arrays and objects
// deeper than scene files may (JsonTree::kMaxDepth).
std::optional<std::string> parseValue(std::string_view text, nlohmann::json& out);

}  // namespace app
