/*
 * Holds typed values by key and a list of pointers to the changed entries. Setters compare with
 * the old value and pass real changes to markDirty; a save reads the list and then calls
 * clearDirty. Each entry's dirty flag must agree with its place in the list.
 */
#include "engine/prefs/PrefsCache.h"

#include <cmath>
#include <cstring>

namespace engine {

std::optional<int> wholeInt(float f) {
    // The upper bound is exclusive because 2147483647 has no exact float and rounds to 2147483648,
    // which would overflow the cast. NaN fails the range test and so is refused.
    if (!(f >= -2147483648.0f && f < 2147483648.0f) || std::trunc(f) != f) return std::nullopt;
    return static_cast<int>(f);
}

const PrefsValue* PrefsCache::find(std::string_view key) const {
    auto it = entries_.find(key);
    const PrefsValue* v = it == entries_.end() ? nullptr : &it->second.value;
    if (tracking_) noteUse(key, v, true);
    return v;
}

void PrefsCache::noteUse(std::string_view key, const PrefsValue* read, bool isRead) const {
    // Only the first use counts: a key written first is never recorded as a read later.
    if (used_.find(key) != used_.end()) return;
    used_.emplace(std::string(key), true);
    if (isRead && read) firstReads_.push_back({std::string(key), read->type, read->i, read->f});
}

void PrefsCache::setInt(std::string_view key, int value) {
    if (tracking_) noteUse(key, nullptr, false);
    auto it = entries_.find(key);
    // A new entry skips the comparison: its defaults are Int and 0, so setting a new key to 0
    // would otherwise look unchanged and never be saved.
    if (it == entries_.end())
        it = entries_.emplace(std::string(key), Entry{}).first;
    else if (it->second.value.type == PrefsValueType::Int && it->second.value.i == value)
        return;
    it->second.value.type = PrefsValueType::Int;
    it->second.value.i = value;
    markDirty(*it);
}

void PrefsCache::setFloat(std::string_view key, float value) {
    if (std::isnan(value)) return;
    if (tracking_) noteUse(key, nullptr, false);
    auto it = entries_.find(key);
    if (it == entries_.end()) {
        it = entries_.emplace(std::string(key), Entry{}).first;
    } else if (it->second.value.type == PrefsValueType::Float) {
        // Compare bits: 0.0 and -0.0 are different values to keep.
        float old = it->second.value.f;
        if (std::memcmp(&old, &value, sizeof value) == 0) return;
    }
    it->second.value.type = PrefsValueType::Float;
    it->second.value.f = value;
    markDirty(*it);
}

void PrefsCache::putLoaded(std::string key, const PrefsValue& value) {
    entries_.insert_or_assign(std::move(key), Entry{value, false});
}

void PrefsCache::clear() {
    // The dirty list points into the map, so both must be emptied together.
    entries_.clear();
    dirty_.clear();
}

void PrefsCache::markAllDirty() {
    for (auto& item : entries_) markDirty(item);
}

void PrefsCache::markDirty(Item& item) {
    // The flag keeps an entry from being listed twice, however often it changes between saves.
    if (item.second.dirty) return;
    item.second.dirty = true;
    dirty_.push_back(&item);
}

void PrefsCache::clearDirty() {
    // Flags are reset through the list before it is emptied; an entry left flagged would be
    // skipped by markDirty and its later changes lost.
    for (Item* item : dirty_) item->second.dirty = false;
    dirty_.clear();
}

}  // namespace engine
