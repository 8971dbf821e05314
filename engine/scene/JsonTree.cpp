/*
 * Turns JSON text into a flat array of linked nodes and gives read access to it through small
 * index handles. The parser drives TreeBuilder with events; it appends nodes in file order, so the
 * root is node 0, and copies strings into blocks owned by the tree. JsonTree::parse hands the tree
 * out only if no problem at all was found. A JsonRef holds a bare pointer to the tree and the
 * views it returns point into the tree's blocks, so the tree must outlive them.
 */
#include "engine/scene/JsonTree.h"

#include <algorithm>
#include <cstring>
#include <unordered_set>

#include "engine/scene/JsonFile.h"

namespace engine {

using Type = JsonRef::Type;

// Builds the tree from the parser's events (nlohmann's SAX interface).
struct TreeBuilder {
    using number_integer_t = int64_t;
    using number_unsigned_t = uint64_t;
    using number_float_t = double;
    using string_t = std::string;
    using binary_t = nlohmann::json::binary_t;

    JsonTree& tree;
    std::string_view text;
    const std::string& file;
    ContentProblems& problems;
    // Holds node indices, not pointers, because the node array may move as it grows. The innermost
    // container is last.
    std::vector<uint32_t> open;  // containers being filled
    // Member names of big objects being filled (small ones are scanned).
    std::vector<std::unordered_set<std::string_view>> bigKeys;
    // Set by key() and consumed by the next add(), so array elements and the root get an empty
    // name.
    std::string_view pendingKey;
    bool stopped = false;
    const std::function<void(float)>* progress = nullptr;
    double expectedNodes = 1;

    uint32_t add(Type type) {
        auto& nodes = tree.nodes_;
        uint32_t index = static_cast<uint32_t>(nodes.size());
        JsonTree::Node n;
        n.type = type;
        n.key = pendingKey;
        pendingKey = {};
        if (!open.empty()) {
            uint32_t p = open.back();
            n.parent = p;
            // The first child hangs from the parent and later ones from the previous sibling;
            // `last` makes appending constant time.
            if (nodes[p].first == JsonTree::kNone)
                nodes[p].first = index;
            else
                nodes[nodes[p].last].next = index;
            nodes[p].last = index;
            ++nodes[p].size;
        }
        nodes.push_back(n);
        // Fires at nodes 1023, 2047 and so on. With 4096 nodes expected, the first report is about
        // 0.25. The cap matters because the expected count is an estimate.
        if (progress && *progress && (index & 1023) == 1023)
            (*progress)(static_cast<float>(std::min(1.0, index / expectedNodes)));
        return index;
    }
    bool openContainer(Type type) {
        // 512 open containers are accepted and a 513th is refused. The limit also bounds the
        // recursion in JsonRef::toJson.
        if (open.size() >= static_cast<size_t>(JsonTree::kMaxDepth)) {
            uint32_t at = open.back();
            problems.add(file, tree.pointerOf(at),
                         "values nested deeper than " + std::to_string(JsonTree::kMaxDepth) + " levels");
            stopped = true;
            return false;
        }
        open.push_back(add(type));
        if (type == Type::Object) bigKeys.emplace_back();
        return true;
    }

    bool null() { return add(Type::Null), true; }
    bool boolean(bool v) {
        tree.nodes_[add(Type::Bool)].flag = v;
        return true;
    }
    bool number_integer(int64_t v) {
        // The parser sends negative integers here and non-negative ones to number_unsigned, so
        // values above the int64_t range keep their exact value.
        tree.nodes_[add(Type::Int)].n.i = v;
        return true;
    }
    bool number_unsigned(uint64_t v) {
        tree.nodes_[add(Type::Unsigned)].n.u = v;
        return true;
    }
    bool number_float(double v, const std::string&) {
        tree.nodes_[add(Type::Float)].n.d = v;
        return true;
    }
    bool string(std::string& v) {
        // The parser reuses its string buffer, so the characters must be copied before the event
        // returns.
        std::string_view kept = tree.keep(v);
        tree.nodes_[add(Type::String)].text = kept;
        return true;
    }
    bool binary(binary_t&) { return false; }
    bool start_object(size_t) { return openContainer(Type::Object); }
    bool key(std::string& k) {
        uint32_t object = open.back();
        auto& nodes = tree.nodes_;
        bool duplicate = false;
        auto& big = bigKeys.back();
        // Comparing with a few siblings is cheaper than filling a set. At the 17th key the 16
        // existing names are loaded into the set, and later keys need one lookup each.
        if (nodes[object].size < 16) {
            for (uint32_t c = nodes[object].first; c != JsonTree::kNone && !duplicate; c = nodes[c].next)
                duplicate = nodes[c].key == k;
        } else {
            if (big.empty())
                for (uint32_t c = nodes[object].first; c != JsonTree::kNone; c = nodes[c].next)
                    big.insert(nodes[c].key);
            duplicate = big.count(k) > 0;
        }
        // Parsing goes on after a duplicate so that further ones are reported too, but the entry
        // makes parse() refuse the tree in the end.
        if (duplicate) problems.add(file, tree.pointerOf(object), "duplicate key \"" + k + "\"");
        pendingKey = tree.keep(k);
        // The set stores views, so it must take the kept copy and not the parser's buffer.
        if (!big.empty()) big.insert(pendingKey);
        return true;
    }
    bool end_object() {
        open.pop_back();
        bigKeys.pop_back();
        return true;
    }
    bool start_array(size_t) { return openContainer(Type::Array); }
    bool end_array() {
        open.pop_back();
        return true;
    }
    bool parse_error(size_t position, const std::string&, const nlohmann::json::exception& e) {
        problems.add(file, "", malformedMessage(text, position, e.what()));
        stopped = true;
        // Returning false makes the parser stop without throwing.
        return false;
    }
};

std::unique_ptr<JsonTree> JsonTree::parse(std::string_view text, const std::string& file, ContentProblems& problems,
                                          const std::function<void(float)>& progress) {
    auto tree = std::make_unique<JsonTree>();
    // Roughly one node per 12 bytes of scene text; strings never outgrow the text.
    tree->nodes_.reserve(text.size() / 12 + 16);
    // Kept apart from the caller's list, so problems from other files do not make this parse fail.
    ContentProblems found;
    TreeBuilder builder{*tree, text, file, found, {}, {}, {}, false};
    if (progress) {
        // Nearly every value follows a comma or opens a container.
        size_t separators = 1;
        // "[1,2]" counts 1 + 2 = 3, matching its three nodes. Commas and brackets inside strings
        // are counted too, so the estimate can run high.
        for (char ch : text) separators += (ch == ',') | (ch == '[') | (ch == '{');
        builder.progress = &progress;
        builder.expectedNodes = static_cast<double>(separators);
    }
    bool ok = false;
    try {
        ok = nlohmann::json::sax_parse(text, &builder) && !builder.stopped;
    } catch (const std::exception& e) {
        found.add(file, "", std::string("malformed JSON: ") + e.what());
    }
    if (!ok || !found.empty() || tree->nodes_.empty()) {
        // Makes sure that a null result carries at least one message.
        if (found.empty()) found.add(file, "", "malformed JSON");
        problems.append(found);
        return nullptr;
    }
    return tree;
}

std::unique_ptr<JsonTree> JsonTree::read(const std::string& file, ContentProblems& problems) {
    std::string text;
    if (!readTextFile(file, text, problems)) return nullptr;
    return parse(text, file, problems);
}

std::string_view JsonTree::keep(std::string_view s) {
    // Also guards the first call: with no block allocated yet, a zero-length string would pass the
    // size test and reach blocks_.back() on an empty vector.
    if (s.empty()) return {};
    // Existing blocks are never resized or moved, so earlier views stay valid. The unused tail of
    // the old block is given up, and a string longer than 64 KiB gets a block of its own size.
    if (blockUsed_ + s.size() > blockSize_) {
        blockSize_ = std::max<size_t>(64 * 1024, s.size());
        blocks_.push_back(std::make_unique<char[]>(blockSize_));
        blockUsed_ = 0;
    }
    char* at = blocks_.back().get() + blockUsed_;
    std::memcpy(at, s.data(), s.size());
    blockUsed_ += s.size();
    return {at, s.size()};
}

std::string JsonTree::pointerOf(uint32_t index) const {
    std::vector<std::string> parts;
    // Climbs to the root collecting names, then joins them in reverse. The second element of the
    // root's member "a" gives "/a/1"; the root itself gives an empty pointer.
    for (uint32_t i = index; i != kNone && nodes_[i].parent != kNone; i = nodes_[i].parent) {
        const Node& parent = nodes_[nodes_[i].parent];
        if (parent.type == Type::Object) {
            parts.push_back(std::string(nodes_[i].key));
        } else {
            size_t n = 0;
            // Elements do not store their position, so it is counted from the first sibling. The
            // node must already be linked to its parent, or the walk would not meet it.
            for (uint32_t c = parent.first; c != i; c = nodes_[c].next) ++n;
            parts.push_back(std::to_string(n));
        }
    }
    std::string p;
    for (auto it = parts.rbegin(); it != parts.rend(); ++it) p = pointerTo(p, *it);
    return p;
}

// ---- JsonRef

JsonRef::Type JsonRef::type() const {
    // The other accessors test the type through here before touching a node, so a default or
    // past-the-end reference reads as missing instead of dereferencing null.
    if (!tree_ || index_ == JsonTree::kNone) return Type::Missing;
    return tree_->nodes_[index_].type;
}

bool JsonRef::isNumber() const {
    Type t = type();
    return t == Type::Int || t == Type::Unsigned || t == Type::Float;
}

JsonRange::Iterator& JsonRange::Iterator::operator++() {
    at_.index_ = at_.tree_->nodes_[at_.index_].next;
    return *this;
}

// The end is the kNone index, the same value that closes a sibling chain, so iteration needs no
// count.
JsonRange::Iterator JsonRange::end() const { return Iterator(JsonRef(first_.tree_, JsonTree::kNone)); }

JsonRange JsonRef::children() const {
    Type t = type();
    // For scalars and missing values begin equals end, so callers can loop without checking the
    // type first.
    if (t != Type::Object && t != Type::Array) return JsonRange(JsonRef(tree_, JsonTree::kNone));
    return JsonRange(JsonRef(tree_, tree_->nodes_[index_].first));
}

uint32_t JsonRef::size() const {
    Type t = type();
    return (t == Type::Object || t == Type::Array) ? tree_->nodes_[index_].size : 0;
}

// Scans the members one by one. A failed lookup gives a missing reference, which can itself be
// indexed, so chained lookups need no checks in between.
JsonRef JsonRef::operator[](std::string_view key) const {
    if (!isObject()) return {};
    for (JsonRef c : children())
        if (c.key() == key) return c;
    return {};
}

JsonRef JsonRef::at(uint32_t i) const {
    for (JsonRef c : children())
        if (i-- == 0) return c;
    return {};
}

std::string_view JsonRef::key() const { return missing() ? std::string_view() : tree_->nodes_[index_].key; }
std::string_view JsonRef::str() const { return isString() ? tree_->nodes_[index_].text : std::string_view(); }
bool JsonRef::boolean() const { return isBool() && tree_->nodes_[index_].flag; }

// Integers beyond 2^53 may be rounded here; toJson keeps them exact. Anything that is not a number
// reads as 0.
double JsonRef::number() const {
    switch (type()) {
        case Type::Int:
            return static_cast<double>(tree_->nodes_[index_].n.i);
        case Type::Unsigned:
            return static_cast<double>(tree_->nodes_[index_].n.u);
        case Type::Float:
            return tree_->nodes_[index_].n.d;
        default:
            return 0;
    }
}

nlohmann::json JsonRef::toJson() const {
    // Null only for a missing value, whose case returns before n is used.
    const auto* n = missing() ? nullptr : &tree_->nodes_[index_];
    switch (type()) {
        case Type::Missing:
        // Missing and null both become JSON null, so a caller that must tell them apart has to
        // test missing() first.
        case Type::Null:
            return nullptr;
        case Type::Bool:
            return n->flag;
        case Type::Int:
            return n->n.i;
        case Type::Unsigned:
            return n->n.u;
        case Type::Float:
            return n->n.d;
        case Type::String:
            return std::string(n->text);
        case Type::Array: {
            nlohmann::json a = nlohmann::json::array();
            a.get_ref<nlohmann::json::array_t&>().reserve(n->size);
            for (JsonRef c : children()) a.push_back(c.toJson());
            return a;
        }
        case Type::Object: {
            nlohmann::json o = nlohmann::json::object();
            // nlohmann's default object sorts by key, so the file order seen by children() is lost
            // in this copy.
            for (JsonRef c : children()) o[std::string(c.key())] = c.toJson();
            return o;
        }
    }
    return nullptr;
}

}  // namespace engine
