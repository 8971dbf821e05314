// How far a scene load has got, shared between the thread that loads and the ones that ask.
// The value only rises: reading and checking, then building, then the build steps, up to
// 0.9 once the scene is ready to be switched in.
#pragma once

#include <atomic>

namespace engine {

struct LoadProgress {
    static constexpr float kReady = 0.9f;

    std::atomic<float> value{0};
    // Set by the owner to stop a load that is no longer wanted; loaders look at it now and then.
    std::atomic<bool> cancelled{false};

    void report(float v) {
        if (v > kReady) v = kReady;
        float old = value.load(std::memory_order_relaxed);
        while (v > old && !value.compare_exchange_weak(old, v, std::memory_order_release)) {}
    }
    // `done` of `total` steps of the phase running from `from` to `to`.
    void reportPart(float from, float to, size_t done, size_t total) {
        report(total == 0 ? to : from + (to - from) * static_cast<float>(done) / static_cast<float>(total));
    }
};

}  // namespace engine
