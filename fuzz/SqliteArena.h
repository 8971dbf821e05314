// SQLite's memory for a fuzzing process, outside the sanitizer's allocator. The store's code is
// what is fuzzed; SQLite is the system's uninstrumented library, and its every allocation
// through the sanitizer (each connection's 128 KB lookaside buffer included) cost a third of
// the time per input. Blocks come from power-of-two classes refilled from mapped pages and are
// reused, never returned; one fuzzing thread uses SQLite, so no lock is taken.
#pragma once

#include <sqlite3.h>

#include <sys/mman.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace fuzz {

class SqliteArena {
public:
    // Installs the arena as SQLite's allocator; call before SQLite's first use.
    static void install() {
        static const sqlite3_mem_methods methods = {&alloc,   &release, &resize,   &sizeOf,
                                                    &roundUp, &init,    &shutdown, nullptr};
        sqlite3_config(SQLITE_CONFIG_MALLOC, &methods);
    }

private:
    // Each block starts with its class, so that free and realloc know its size.
    static constexpr std::size_t kHeader = 16;
    static constexpr int kMinShift = 5;   // 32-byte blocks, header included
    static constexpr int kMaxShift = 30;  // SQLite asks for nothing near 1 GB here
    static constexpr std::size_t kRefill = std::size_t{1} << 20;

    struct FreeBlock {
        FreeBlock* next;
    };
    static FreeBlock*& freeList(int shift) {
        static FreeBlock* lists[kMaxShift + 1] = {};
        return lists[shift];
    }

    static int shiftFor(std::size_t bytes) {
        int shift = kMinShift;
        while ((std::size_t{1} << shift) < bytes + kHeader) ++shift;
        return shift;
    }

    static void* grab(std::size_t bytes) {
        void* p = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (p == MAP_FAILED) std::abort();
        return p;
    }

    static void* alloc(int n) {
        if (n <= 0) return nullptr;
        const int shift = shiftFor(static_cast<std::size_t>(n));
        if (shift > kMaxShift) return nullptr;
        const std::size_t block = std::size_t{1} << shift;
        FreeBlock*& list = freeList(shift);
        if (!list) {
            // Carve a fresh mapping into blocks of this class.
            const std::size_t span = block > kRefill ? block : kRefill;
            auto* base = static_cast<std::uint8_t*>(grab(span));
            for (std::size_t off = span; off >= block; off -= block) {
                auto* b = reinterpret_cast<FreeBlock*>(base + off - block);
                b->next = list;
                list = b;
            }
        }
        FreeBlock* b = list;
        list = b->next;
        auto* bytes = reinterpret_cast<std::uint8_t*>(b);
        std::memcpy(bytes, &shift, sizeof shift);
        return bytes + kHeader;
    }

    static int shiftOf(void* p) {
        int shift = 0;
        std::memcpy(&shift, static_cast<std::uint8_t*>(p) - kHeader, sizeof shift);
        return shift;
    }

    static void release(void* p) {
        if (!p) return;
        const int shift = shiftOf(p);
        auto* b = reinterpret_cast<FreeBlock*>(static_cast<std::uint8_t*>(p) - kHeader);
        b->next = freeList(shift);
        freeList(shift) = b;
    }

    static void* resize(void* p, int n) {
        if (!p) return alloc(n);
        const std::size_t have = (std::size_t{1} << shiftOf(p)) - kHeader;
        if (n > 0 && static_cast<std::size_t>(n) <= have) return p;
        void* q = alloc(n);
        if (!q) return nullptr;
        std::memcpy(q, p, have);
        release(p);
        return q;
    }

    static int sizeOf(void* p) { return p ? static_cast<int>((std::size_t{1} << shiftOf(p)) - kHeader) : 0; }
    static int roundUp(int n) {
        return static_cast<int>((std::size_t{1} << shiftFor(static_cast<std::size_t>(n))) - kHeader);
    }
    static int init(void*) { return SQLITE_OK; }
    static void shutdown(void*) {}
};

}  // namespace fuzz
