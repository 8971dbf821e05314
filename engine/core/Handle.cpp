/*
 * Hands out numbered slots for live targets and takes them back for reuse. Allocation pairs a slot
 * index with its current generation; release bumps that generation, so handles given out earlier
 * stop matching. One mutex guards the free list and the counters.
 */
#include "engine/core/Handle.h"

#include <cassert>
#include <cstdio>
#include <cstdlib>

namespace engine {

HandleId HandleTable::allocate(void* target) {
    std::lock_guard lock(mutex_);
    uint32_t index;
    if (!free_.empty()) {
        index = free_.back();
        free_.pop_back();
    } else {
        index = next_++;
        uint32_t chunk = index >> kChunkBits;
        if (chunk >= kMaxChunks) {
            std::fprintf(stderr, "drivetown: out of object handles\n");
            std::abort();
        }
        if (!chunks_[chunk].load(std::memory_order_relaxed)) {
            // Release order publishes the initialised slots to the acquire load in resolve().
            chunks_[chunk].store(new Slot[kChunkSize], std::memory_order_release);
        }
    }
    Slot& s = chunks_[index >> kChunkBits].load(std::memory_order_relaxed)[index & (kChunkSize - 1)];
    s.target = target;
    ++live_;
    return {index, s.generation};
}

void HandleTable::release(HandleId id) {
    if (id.index == 0) return;
    std::lock_guard lock(mutex_);
    Slot* chunk = chunks_[id.index >> kChunkBits].load(std::memory_order_relaxed);
    assert(chunk && "released a handle that was never allocated");
    if (!chunk) return;
    Slot& s = chunk[id.index & (kChunkSize - 1)];
    // A stale handle, such as a second release, changes nothing.
    if (s.generation != id.generation) return;
    s.target = nullptr;
    ++s.generation;
    // Zero is skipped on wrap-around, as default-built handles carry it.
    if (s.generation == 0) s.generation = 1;
    free_.push_back(id.index);
    --live_;
}

size_t HandleTable::liveCount() const {
    std::lock_guard lock(mutex_);
    return live_;
}

}  // namespace engine
