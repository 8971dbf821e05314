// A parsed scene or template file, kept compactly: every value is a node in one array and
// every string in a few large blocks, so reading 5,000 objects makes a handful of
// allocations instead of one per key, and freeing the file is as cheap. Duplicate keys and
// nesting too deep to walk are reported as problems of the file (with line and column), as
// is malformed JSON. Field values are handed to the registry as nlohmann::json, made from
// their nodes on demand (JsonRef::toJson).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/scene/ContentProblems.h"

namespace engine {

class JsonTree;
class JsonRange;

// A value in a JsonTree (cheap to copy). A default JsonRef is "missing".
class JsonRef {
public:
    enum class Type : uint8_t { Missing, Null, Bool, Int, Unsigned, Float, String, Array, Object };

    JsonRef() = default;
    JsonRef(const JsonTree* tree, uint32_t index) : tree_(tree), index_(index) {}

    Type type() const;
    bool missing() const { return type() == Type::Missing; }
    bool isObject() const { return type() == Type::Object; }
    bool isArray() const { return type() == Type::Array; }
    bool isString() const { return type() == Type::String; }
    bool isBool() const { return type() == Type::Bool; }
    bool isNumber() const;

    // Members of an object or elements of an array, in file order.
    JsonRange children() const;
    uint32_t size() const;
    // An object's member (the first of that name), or missing.
    JsonRef operator[](std::string_view key) const;
    // An array's element (by walking; use children() to visit them all).
    JsonRef at(uint32_t i) const;
    // The member name of this value inside its object.
    std::string_view key() const;

    std::string_view str() const;
    bool boolean() const;
    double number() const;

    // The same value as nlohmann::json, for the registry's field checks and assignments.
    nlohmann::json toJson() const;

private:
    friend class JsonTree;
    friend class JsonRange;
    const JsonTree* tree_ = nullptr;
    uint32_t index_ = 0;
};

class JsonRange {
public:
    class Iterator {
    public:
        explicit Iterator(JsonRef at) : at_(at) {}
        JsonRef operator*() const { return at_; }
        Iterator& operator++();
        bool operator!=(const Iterator& o) const { return at_.index_ != o.at_.index_; }

    private:
        JsonRef at_;
    };
    explicit JsonRange(JsonRef first) : first_(first) {}
    Iterator begin() const { return Iterator(first_); }
    Iterator end() const;

private:
    JsonRef first_;
};

class JsonTree {
public:
    // Deeper nesting of arrays and objects than this is refused.
    static constexpr int kMaxDepth = 512;

    // The tree of `text`, or null with one problem naming line and column. `file` names
    // the text in messages.
    // `progress`, when given, is told the share of the text parsed so far (0..1, estimated
    // from the count of separators) every thousand values or so.
    static std::unique_ptr<JsonTree> parse(std::string_view text, const std::string& file, ContentProblems& problems,
                                           const std::function<void(float)>& progress = {});
    static std::unique_ptr<JsonTree> read(const std::string& file, ContentProblems& problems);

    JsonRef root() const { return JsonRef(this, nodes_.empty() ? kNone : 0); }

private:
    friend class JsonRef;
    friend class JsonRange;
    friend struct TreeBuilder;
    static constexpr uint32_t kNone = UINT32_MAX;

    struct Node {
        JsonRef::Type type = JsonRef::Type::Null;
        bool flag = false;
        uint32_t size = 0;
        uint32_t first = kNone;  // first child
        uint32_t last = kNone;   // last child, while building
        uint32_t next = kNone;   // next sibling
        uint32_t parent = kNone;
        std::string_view key;
        std::string_view text;
        union {
            int64_t i;
            uint64_t u;
            double d;
        } n{0};
    };
    std::string_view keep(std::string_view s);
    // The JSON pointer of a node (for problems found while parsing).
    std::string pointerOf(uint32_t index) const;

    std::vector<Node> nodes_;
    std::vector<std::unique_ptr<char[]>> blocks_;
    size_t blockUsed_ = 0, blockSize_ = 0;
};

}  // namespace engine
