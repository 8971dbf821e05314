// Generation-checked handles: weak references to objects and components that read as empty
// once their target is destroyed. Slots live in chunks that never move, so a worker thread
// building a scene can allocate while the main thread resolves.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <type_traits>
#include <vector>

namespace engine {

class Object;
class Component;

struct HandleId {
    uint32_t index = 0;  // 0 is the empty handle
    uint32_t generation = 0;
    bool operator==(const HandleId&) const = default;
};

class HandleTable {
public:
    // Inline: every Ref read passes here. Deliberately never destroyed, since handles may
    // be released by static destructors.
    static HandleTable& instance() {
        static HandleTable* const table = new HandleTable();
        return *table;
    }

    // Thread-safe; the pointer must stay valid until release().
    HandleId allocate(void* target);
    // Main thread only: every handle to the slot reads as empty from now on.
    void release(HandleId id);
    void* resolve(HandleId id) const {
        if (id.index == 0) return nullptr;
        const Slot* chunk = chunks_[id.index >> kChunkBits].load(std::memory_order_acquire);
        if (!chunk) return nullptr;
        const Slot& s = chunk[id.index & (kChunkSize - 1)];
        return s.generation == id.generation ? s.target : nullptr;
    }
    size_t liveCount() const;

private:
    static constexpr uint32_t kChunkBits = 12;
    static constexpr uint32_t kChunkSize = 1u << kChunkBits;
    static constexpr uint32_t kMaxChunks = 4096;  // 16.7 million live handles
    struct Slot {
        void* target = nullptr;
        uint32_t generation = 1;
    };
    HandleTable() = default;
    std::array<std::atomic<Slot*>, kMaxChunks> chunks_{};
    std::vector<uint32_t> free_;
    uint32_t next_ = 1;
    size_t live_ = 0;
    mutable std::mutex mutex_;
};

// A weak reference. Acting through an empty Ref does nothing at the call sites that check it.
// It keeps the pointer it was given and hands it out only while the handle still resolves,
// so reading one needs no complete type (headers may hold refs to forward-declared classes).
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) { *this = target; }

    Ref& operator=(T* target) {
        target_ = target;
        if (!target) {
            id_ = {};
        } else if constexpr (std::is_same_v<Object, T>) {
            id_ = target->handleId();
        } else {
            // Spelled through T so that it is looked up when the ref is used (clang checks
            // non-dependent member access where the template is written).
            using Base = std::conditional_t<std::is_same_v<Object, T>, Object, Component>;
            id_ = static_cast<const Base*>(target)->handleId();
        }
        return *this;
    }

    T* get() const { return HandleTable::instance().resolve(id_) ? target_ : nullptr; }
    T* operator->() const { return get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Ref& o) const { return id_ == o.id_; }
    HandleId id() const { return id_; }

private:
    HandleId id_{};
    T* target_ = nullptr;
};

}  // namespace engine
