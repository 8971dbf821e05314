// The store's values in memory: every key with its type and value, and the keys changed since
// the last save. Reads and writes of the game are answered here alone; the database sees only
// what a commit hands it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace engine {

// What a key holds.
enum class PrefsValueType : std::uint8_t { Absent, Int, Float };

struct PrefsValue {
    PrefsValueType type = PrefsValueType::Int;
    int i = 0;
    float f = 0.0f;
};

// A float that holds a whole int exactly; none for fractions, NaN and values past the range.
std::optional<int> wholeInt(float f);

class PrefsCache {
public:
    struct Entry {
        PrefsValue value;
        bool dirty = false;
    };
    struct KeyHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    using Map = std::unordered_map<std::string, Entry, KeyHash, std::equal_to<>>;
    using Item = Map::value_type;

    // A key's value as the run first found it (see trackFirstReads).
    struct StoredValue {
        std::string key;
        PrefsValueType type = PrefsValueType::Int;
        int i = 0;
        float f = 0.0f;
    };

    // The key's value, null when absent. Notes the read when tracking.
    const PrefsValue* find(std::string_view key) const;

    // Writes that leave the key's type and value as they were change nothing; others mark the
    // key dirty. A NaN is not a value to keep (the database would turn it into NULL): ignored.
    void setInt(std::string_view key, int value);
    void setFloat(std::string_view key, float value);

    // A value read from the database: held, not dirty.
    void putLoaded(std::string key, const PrefsValue& value);
    // Forgets every key (a load that failed half-way).
    void clear();
    // Marks every key dirty: the file they were in is gone and a new one needs them all.
    void markAllDirty();

    // The keys changed since the last save, in the order they first changed. Node pointers stay
    // valid while the map rehashes, so they are kept by address.
    const std::vector<Item*>& dirty() const { return dirty_; }
    // After a save: nothing is dirty.
    void clearDirty();
    std::size_t size() const { return entries_.size(); }

    // While tracking, the first use of each key is noted; a first use that is a read of a
    // present key is kept with the value it found (a key written before any read needs no
    // starting value).
    void trackFirstReads(bool on) { tracking_ = on; }
    const std::vector<StoredValue>& firstReads() const { return firstReads_; }

private:
    // `read` is what a read found: null for a write or an absent key.
    void noteUse(std::string_view key, const PrefsValue* read, bool isRead) const;
    void markDirty(Item& item);

    Map entries_;
    std::vector<Item*> dirty_;
    bool tracking_ = false;
    mutable std::unordered_map<std::string, bool, KeyHash, std::equal_to<>> used_;
    mutable std::vector<StoredValue> firstReads_;
};

}  // namespace engine
