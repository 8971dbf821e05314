/*
 * Keeps a table of touching body pairs and queues an event when a pair enters or leaves it. Each
 * update stamps the pairs Bullet still reports with the current tick, adds new ones, then ends
 * those left with an old stamp. Events pile up until take() collects them.
 */
#include "engine/physics/ContactTracker.h"

#include <algorithm>

#include <btBulletCollisionCommon.h>

#include "engine/physics/BulletMath.h"
#include "engine/physics/PhysicsBody.h"

namespace engine {
namespace {

ContactSide sideOf(const PhysicsBody& body, int child) {
    ContactSide side;
    side.body = body.user();
    // A negative child means the body has no child shapes; the body's own user pointer then stands
    // for the collider, as it does for a child without one.
    void* childUser = child >= 0 ? body.childUser(child) : nullptr;
    side.collider = childUser ? childUser : body.user();
    side.child = child;
    side.isTrigger = body.isTrigger();
    return side;
}

}  // namespace

void ContactTracker::raise(ContactKind kind, const Pair& pair, Vec3 point, Vec3 normal) {
    if (pair.trigger) {
        if (kind == ContactKind::CollisionEnter) kind = ContactKind::TriggerEnter;
        if (kind == ContactKind::CollisionExit) kind = ContactKind::TriggerExit;
    }
    ContactEvent event;
    event.kind = kind;
    event.a = pair.sideA;
    event.b = pair.sideB;
    event.point = point;
    event.normal = normal;
    events_.push_back(event);
}

void ContactTracker::update(btDispatcher& dispatcher) {
    ++tick_;
    int count = dispatcher.getNumManifolds();
    for (int i = 0; i < count; ++i) {
        btPersistentManifold* manifold = dispatcher.getManifoldByIndexInternal(i);
        int points = manifold->getNumContacts();
        if (points == 0) continue;
        const PhysicsBody* a = PhysicsBody::from(manifold->getBody0());
        const PhysicsBody* b = PhysicsBody::from(manifold->getBody1());
        if (!a || !b) continue;
        // Ordering the ids gives bodies 9 and 4 the key {4, 9} whichever way round Bullet lists
        // them.
        Key key = a->id() < b->id() ? Key{a->id(), b->id()} : Key{b->id(), a->id()};
        auto it = pairs_.find(key);
        if (it != pairs_.end()) {
            it->second.lastTick = tick_;
            continue;
        }
        for (int p = 0; p < points; ++p) {
            const btManifoldPoint& pt = manifold->getContactPoint(p);
            // One point close enough is sufficient: the pair enters once, with that point's
            // position and normal, and the rest are skipped.
            if (pt.getDistance() >= kTouchDistance) continue;
            Pair pair{a,
                      b,
                      sideOf(*a, a->childCount() > 0 ? pt.m_index0 : -1),
                      sideOf(*b, b->childCount() > 0 ? pt.m_index1 : -1),
                      a->isTrigger() || b->isTrigger(),
                      tick_};
            pairs_.emplace(key, pair);
            raise(ContactKind::CollisionEnter, pair, fromBullet(pt.getPositionWorldOnB()),
                  fromBullet(pt.m_normalWorldOnB));
            break;
        }
    }
    // Pairs not seen this tick have parted.
    uint64_t tick = tick_;
    // A pair stamped 7 ends at tick 8 if no manifold with points refreshed it.
    endWhere([tick](const Pair& pair) { return pair.lastTick != tick; });
}

void ContactTracker::removeBody(const PhysicsBody& body) {
    // Pairs hold raw body pointers, so this must run before the body is destroyed.
    endWhere([&body](const Pair& pair) { return pair.a == &body || pair.b == &body; });
}

void ContactTracker::endWhere(const std::function<bool(const Pair&)>& ends) {
    // In a fixed order (by body ids), so that runs repeat exactly.
    std::vector<Key> ended;
    // Keys are gathered first because erasing inside this loop would invalidate its iterator.
    for (const auto& [key, pair] : pairs_)
        if (ends(pair)) ended.push_back(key);
    std::sort(ended.begin(), ended.end(),
              [](const Key& l, const Key& r) { return l.low != r.low ? l.low < r.low : l.high < r.high; });
    for (const Key& key : ended) {
        auto it = pairs_.find(key);
        // Raised before the erase, which destroys the pair it reads; an exit carries a zero point
        // and normal.
        raise(ContactKind::CollisionExit, it->second, {}, {});
        pairs_.erase(it);
    }
}

std::vector<ContactEvent> ContactTracker::take() {
    std::vector<ContactEvent> out;
    out.swap(events_);
    return out;
}

}  // namespace engine
