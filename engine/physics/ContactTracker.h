// Turns Bullet's contact manifolds into enter/exit events by comparing the touching pairs
// of each internal tick with the previous tick's.
//
// Hysteresis: a pair starts touching when one of its contact points is closer than
// kTouchDistance and goes on touching for as long as its manifold keeps any point (Bullet
// keeps points up to a few centimetres apart). A plain per-tick distance test would flicker
// for a body resting on the ground. The threshold is not "distance < 0": Bullet's solver
// stops a falling body at distance 0 (speculative contacts), so a resting body may never
// overlap at all.
#pragma once

#include <cstdint>
#include <functional>
#include <unordered_map>
#include <vector>

#include "engine/physics/PhysicsTypes.h"

class btDispatcher;

namespace engine {

class ContactTracker {
public:
    // Metres: contact points closer than this make a pair start touching.
    static constexpr float kTouchDistance = 1e-3f;

    // Called once per internal tick, after Bullet's narrow phase and solve.
    void update(btDispatcher& dispatcher);
    // Ends every pair of `body` now (exit events), as when it leaves the world.
    void removeBody(const PhysicsBody& body);
    // Events raised since the last call, oldest first.
    std::vector<ContactEvent> take();
    size_t pairCount() const { return pairs_.size(); }

private:
    struct Key {
        uint64_t low, high;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        size_t operator()(const Key& k) const { return std::hash<uint64_t>{}(k.low * 0x9E3779B97F4A7C15ull ^ k.high); }
    };
    struct Pair {
        const PhysicsBody* a;
        const PhysicsBody* b;
        // As reported at enter, so the exit names the same colliders even if a compound was
        // rebuilt in between.
        ContactSide sideA, sideB;
        bool trigger;
        uint64_t lastTick;
    };

    void raise(ContactKind kind, const Pair& pair, Vec3 point, Vec3 normal);
    void endWhere(const std::function<bool(const Pair&)>& ends);

    std::unordered_map<Key, Pair, KeyHash> pairs_;
    std::vector<ContactEvent> events_;
    uint64_t tick_ = 0;
};

}  // namespace engine
