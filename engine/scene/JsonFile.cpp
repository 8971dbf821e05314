/*
 * Reads content files into memory and parses them, turning failures into problem entries rather
 * than exceptions. readJsonFile chains readTextFile and parseJsonText, and a null or false result
 * comes with an entry in the problem list.
 */
#include "engine/scene/JsonFile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>

namespace engine {

namespace {

// Line and column (both from 1) of the byte where the parser stopped.
std::pair<size_t, size_t> lineAndColumn(std::string_view text, size_t byte) {
    size_t line = 1, column = 1;
    size_t end = std::min(byte > 0 ? byte - 1 : 0, text.size());
    for (size_t i = 0; i < end; ++i) {
        if (text[i] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
    return {line, column};
}

// The parser's own words without its "[json.exception...] parse error at line..: " prefix.
std::string parserReason(const std::string& what) {
    std::string s = what;
    // The first ": " ends the library's position prefix, which would repeat the line and column
    // already in our message.
    size_t colon = s.find(": ");
    if (s.rfind("[json.exception", 0) == 0 && colon != std::string::npos) s = s.substr(colon + 2);
    if (s.rfind("syntax error while parsing ", 0) == 0) s = s.substr(std::strlen("syntax error while parsing "));
    return s;
}

}  // namespace

std::string malformedMessage(std::string_view text, size_t byte, const std::string& parserWhat) {
    auto [line, column] = lineAndColumn(text, byte);
    return "malformed JSON at line " + std::to_string(line) + ", column " + std::to_string(column) + ": " +
           parserReason(parserWhat);
}

bool fileExists(const std::string& file) {
    std::error_code ec;
    return std::filesystem::is_regular_file(file, ec);
}

std::unique_ptr<nlohmann::json> parseJsonText(const std::string& text, const std::string& file,
                                              ContentProblems& problems) {
    try {
        return std::make_unique<nlohmann::json>(nlohmann::json::parse(text));
    } catch (const nlohmann::json::parse_error& e) {
        problems.add(file, "", malformedMessage(text, e.byte, e.what()));
    } catch (const std::exception& e) {
        problems.add(file, "", std::string("malformed JSON: ") + e.what());
    }
    return nullptr;
}

bool readTextFile(const std::string& file, std::string& text, ContentProblems& problems) {
    if (!fileExists(file)) {
        problems.add(file, "", "file not found");
        return false;
    }
    std::ifstream in(file, std::ios::binary);
    text.clear();
    if (in) {
        in.seekg(0, std::ios::end);
        auto size = in.tellg();
        in.seekg(0, std::ios::beg);
        // tellg gives -1 on failure, which must not reach resize. An empty file skips the read and
        // succeeds with empty text, leaving the parser to reject it.
        if (size > 0) {
            text.resize(static_cast<size_t>(size));
            in.read(text.data(), size);
        }
    }
    // Catches a failed open, a failed seek and a read that came up short.
    if (!in) {
        problems.add(file, "", std::string("cannot read the file: ") + std::strerror(errno));
        return false;
    }
    return true;
}

std::unique_ptr<nlohmann::json> readJsonFile(const std::string& file, ContentProblems& problems) {
    std::string text;
    if (!readTextFile(file, text, problems)) return nullptr;
    return parseJsonText(text, file, problems);
}

}  // namespace engine
