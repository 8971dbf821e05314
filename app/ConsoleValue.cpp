/*
 * Turns words of a console line into numbers or JSON and cuts text to a length fit for messages.
 * parseInteger and parseNumber return nothing on failure and leave the wording to the caller,
 * while parseValue returns the error text itself and delivers its result through out. Malformed
 * JSON is caught here rather than thrown at the command. clip() does the cutting for both echo()
 * and boundMessage(), which applies it line by line.
 */
#include "app/ConsoleValue.h"

#include <charconv>
#include <cmath>

#include "engine/scene/JsonTree.h"

namespace app {

std::string clip(std::string_view text, size_t chars) {
    // A character takes at least one byte, so text with no more bytes than chars must fit and
    // needs no counting.
    if (text.size() <= chars) return std::string(text);
    size_t end = 0;
    // Each round takes one lead byte and then its continuation bytes, so a cut cannot split a
    // character. With chars at 2, "añb" stops after three bytes and gives "añ…".
    for (size_t n = 0; end < text.size() && n < chars; ++n) {
        ++end;
        // Continuation bytes belong to the character just counted.
        while (end < text.size() && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) ++end;
    }
    // More bytes than chars need not mean more characters: "éé" is four bytes, and with chars at 3
    // it comes back whole, without the ellipsis.
    if (end >= text.size()) return std::string(text);
    return std::string(text.substr(0, end)) + "…";
}

std::string boundMessage(std::string_view message) {
    std::string out;
    size_t lines = 0, start = 0;
    // The <= lets an empty message, or the empty piece after a final line break, count as a line;
    // start passes size() only after the last piece.
    while (start <= message.size()) {
        size_t end = message.find('\n', start);
        if (end == std::string_view::npos) end = message.size();
        if (lines < kMaxMessageLines) {
            if (lines > 0) out += '\n';
            out += clip(message.substr(start, end - start), kMaxEcho + 80);
        }
        // Lines over the limit are still counted though not copied, so a message of 25 lines shows
        // 20 and then reports 5 more.
        ++lines;
        start = end + 1;
    }
    if (lines > kMaxMessageLines) out += "\n… " + std::to_string(lines - kMaxMessageLines) + " more lines";
    return out;
}

std::optional<long long> parseInteger(const std::string& word) {
    long long v = 0;
    auto [p, ec] = std::from_chars(word.data(), word.data() + word.size(), v);
    // The whole word must be used up, so "12x" is refused. So are an empty word, a leading plus
    // sign and a value too large for long long.
    if (ec != std::errc() || p != word.data() + word.size()) return std::nullopt;
    return v;
}

std::optional<double> parseNumber(const std::string& word) {
    // An array or object is never a number; not building one keeps a deep one cheap.
    if (word.empty() || word[0] == '[' || word[0] == '{') return std::nullopt;
    try {
        nlohmann::json j = nlohmann::json::parse(word);
        // The float cast is only a range test; the caller gets the full double. JSON's grammar
        // applies, so ".5" and "007" are refused.
        if (j.is_number() && std::isfinite(static_cast<float>(j.get<double>()))) return j.get<double>();
    } catch (const nlohmann::json::exception&) {}
    return std::nullopt;
}

std::optional<std::string> parseValue(std::string_view text, nlohmann::json& out) {
    constexpr int kMaxDepth = engine::JsonTree::kMaxDepth;
    bool tooDeep = false;
    // Called as each value is read; nesting past the limit stops the parse there, before a
    // tree is built that later code would have to walk recursively.
    auto guard = [&](int depth, nlohmann::json::parse_event_t event, nlohmann::json&) {
        // The outermost array or object is reported at depth 0, so exactly kMaxDepth levels pass.
        // If the limit were 2, [[1]] would parse and [[[1]]] would stop at its third bracket.
        if (depth >= kMaxDepth && (event == nlohmann::json::parse_event_t::object_start ||
                                   event == nlohmann::json::parse_event_t::array_start)) {
            tooDeep = true;
            // This type is not a JSON exception, so it passes the first handler below and is not
            // reported as bad syntax.
            throw std::length_error("nested too deep");
        }
        return true;
    };
    try {
        out = nlohmann::json::parse(text, guard);
    } catch (const nlohmann::json::exception&) {
        return "value is not JSON: " + echo(text);
    } catch (const std::length_error&) {}
    if (tooDeep) {
        // The throw skipped the assignment to out, so an older value could still be there; it is
        // cleared. After a syntax error out is left as it was.
        out = nullptr;
        return "value nested deeper than " + std::to_string(kMaxDepth) + " levels";
    }
    return std::nullopt;
}

}  // namespace app
