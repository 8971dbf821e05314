#include "kits/vehicle/AIDriver.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Object.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsWorld.h"
#include "kits/vehicle/CarController.h"

namespace kits::vehicle {

using engine::Vec3;

namespace {

Vec3 flat(Vec3 v) { return {v.x, 0, v.z}; }
float flatDistance(Vec3 a, Vec3 b) { return engine::length(flat(a - b)); }

// Seconds of pressing on without moving before the driver backs off, and how long it backs.
constexpr float kStuckSeconds = 1.5f;
constexpr float kRecoverSeconds = 1.5f;
// Slowest it creeps past a car that blocks the way, m/s; the gap it keeps behind one, and
// how far to the side it aims to get past, metres.
constexpr float kCrawl = 2.0f;
constexpr float kGap = 6.0f;
constexpr float kSideStep = 3.0f;
// The range of commitment, from a car with weak brakes to one with brakes to spare.
constexpr float kLeastCommitment = 0.75f;
constexpr float kMostCommitment = 1.4f;

}  // namespace

size_t AIDriver::Path::wrap(long i) const {
    long n = static_cast<long>(points.size());
    return static_cast<size_t>(((i % n) + n) % n);
}

const Vec3& AIDriver::Path::at(long i) const { return points[wrap(i)]; }

CarController* AIDriver::drivenCar() const {
    if (CarController* named = car.get()) return named;
    return object().getComponentInParent<CarController>();
}

AIDriver::Path AIDriver::path() const {
    if (waypoints_.update(waypoints.get())) {
        const Path p{waypoints_.points(), bendRadius_, legOut_};
        bendRadius_.assign(p.size(), -1.0f);
        legOut_.assign(p.size(), 0.0f);
        for (long j = 0; j < static_cast<long>(p.size()); ++j) {
            Vec3 in = flat(p.at(j) - p.at(j - 1)), out = flat(p.at(j + 1) - p.at(j));
            float lin = engine::length(in), lout = engine::length(out);
            legOut_[p.wrap(j)] = lout;
            if (lin <= 0.01f || lout <= 0.01f) continue;
            float turn = std::acos(std::clamp(engine::dot(in, out) / (lin * lout), -1.0f, 1.0f));
            // The arc that meets both legs at their middles.
            if (turn > 0.02f)
                bendRadius_[p.wrap(j)] = 0.5f * std::min(lin, lout) / std::tan(0.5f * std::min(turn, 3.0f));
        }
    }
    return {waypoints_.points(), bendRadius_, legOut_};
}

int AIDriver::laps() const {
    size_t n = path().size();
    return n ? passed / static_cast<int>(n) : 0;
}

void AIDriver::start() {
    targetWaypoint = -1;
    passed = 0;
}

void AIDriver::pickFirstWaypoint(const Path& p, Vec3 position) {
    long best = 0;
    float bestDistance = INFINITY;
    for (long i = 0; i < static_cast<long>(p.size()); ++i) {
        float d = flatDistance(position, p.at(i));
        if (d < bestDistance) bestDistance = d, best = i;
    }
    targetWaypoint = static_cast<int>(best);
    // Waypoints it already stands beyond are not driven back to, nor counted.
    advance(p, position);
    passed = 0;
}

void AIDriver::advance(const Path& p, Vec3 position) {
    for (size_t guard = 0; guard + 1 < p.size(); ++guard) {
        Vec3 at = p.at(targetWaypoint), before = p.at(targetWaypoint - 1);
        // Reached, or beyond the line through the waypoint across the way in.
        bool reached =
            flatDistance(position, at) < waypointRadius || engine::dot(flat(position - at), flat(at - before)) > 0;
        if (!reached) return;
        targetWaypoint = static_cast<int>((targetWaypoint + 1) % static_cast<long>(p.size()));
        ++passed;
    }
}

Vec3 AIDriver::aimPoint(const Path& p, Vec3 position, float distance) const {
    Vec3 from = flat(position);
    long i = targetWaypoint;
    for (size_t guard = 0; guard < p.size(); ++guard, ++i) {
        Vec3 to = flat(p.at(i));
        float leg = engine::length(to - from);
        if (leg >= distance) return from + (to - from) * (distance / leg);
        distance -= leg;
        from = to;
    }
    return from;
}

float AIDriver::commitment(const CarController& car) {
    return std::clamp(car.brakeReserve(), kLeastCommitment, kMostCommitment);
}

float AIDriver::plannedSpeed(const Path& p, Vec3 position, const CarController& car) const {
    float top = car.maxSpeed() / 3.6f;
    float dare = commitment(car);
    float grip = cornerGrip * dare;
    // Braking planned on a share of the car's best that grows with the daring.
    float decel = std::max(std::min(0.7f + 0.15f * dare, 0.95f) * car.brakingDeceleration(), 1.0f);
    float horizon = top * top / (2 * decel) + 30.0f;
    float limit = top;
    float ahead = flatDistance(position, p.at(targetWaypoint));
    long j = targetWaypoint;
    for (size_t k = 0; k < p.size() && ahead < horizon; ++k, ++j) {
        const size_t at = p.wrap(j);
        if (float radius = p.bendRadius[at]; radius >= 0) {
            float bend = std::sqrt(grip * radius);
            limit = std::min(limit, std::sqrt(bend * bend + 2 * decel * ahead));
        }
        ahead += p.legOut[at];
    }
    return limit;
}

void AIDriver::fixedUpdate() {
    CarController* c = drivenCar();
    if (!c) return;
    Path p = path();
    engine::PhysicsBody* body = c->chassis();
    if (!c->canControl || !body || p.size() < 2) {
        c->setDriverInput({});
        stuckSeconds_ = recoverSeconds_ = 0;
        return;
    }
    float dt = time().fixedDeltaTime;
    Vec3 position = body->position();
    engine::Quat rotation = body->rotation();
    Vec3 forward = rotation * Vec3::forward();
    if (targetWaypoint < 0 || targetWaypoint >= static_cast<int>(p.size())) pickFirstWaypoint(p, position);
    advance(p, position);

    float speed = c->speedKmh() / 3.6f;
    float target = plannedSpeed(p, position, *c);
    Vec3 aim = aimPoint(p, position, std::max(lookAhead, std::fabs(speed) * 0.7f) * commitment(*c));

    // A car ahead, as far as it takes to stop: keep a gap that closes with its speed, and
    // aim a car's width to the freer side of it to get past.
    if (engine::PhysicsWorld* world = c->physicsWorld()) {
        float decel = std::max(0.8f * c->brakingDeceleration(), 1.0f);
        float watch = std::max(avoidDistance, speed * speed / (2 * decel) + 10.0f);
        engine::QueryFilter filter;
        filter.mask = engine::PhysicsGroup::Dynamic;
        filter.ignore = body;
        if (auto hit = world->sphereCast(position + Vec3{0, 0.3f, 0}, 1.0f, forward, watch, filter)) {
            float theirs = std::max(hit->body ? engine::dot(hit->body->linearVelocity(), forward) : 0.0f, 0.0f);
            float room = std::max(hit->distance - kGap, 0.0f);
            target = std::min(target, std::max(kCrawl, std::sqrt(theirs * theirs + 2 * decel * room)));
            Vec3 side = rotation.conjugate() * (hit->point - position);
            aim += (rotation * Vec3::right()) * (side.x >= 0 ? -kSideStep : kSideStep);
        }
    }

    // Pure pursuit: the arc through the aim point gives the wheel angle.
    Vec3 local = rotation.conjugate() * (aim - position);
    float alpha = std::atan2(local.x, local.z);
    float reach = std::max(std::sqrt(local.x * local.x + local.z * local.z), 1.0f);
    float wheelAngle = std::atan(2.0f * std::sin(alpha) / reach * c->wheelbase) * engine::kRadToDeg;
    float lock = c->steerLockAt(std::fabs(speed) * 3.6f);
    float steer = lock > 0.1f ? std::clamp(wheelAngle / lock, -1.0f, 1.0f) : 0.0f;

    if (recoverSeconds_ > 0) {
        recoverSeconds_ -= dt;
        c->setDriverInput({.throttle = 0, .brake = 1, .steer = -lastSteer_, .handbrake = 0, .brakeReverses = true});
        return;
    }
    lastSteer_ = steer;

    DriveInput in;
    in.steer = steer;
    in.brakeReverses = false;
    float error = target - speed;
    if (error > 0)
        in.throttle = std::clamp(0.2f + 0.5f * error, 0.0f, 1.0f);
    else if (error < -0.5f)
        in.brake = std::clamp(-error / 4.0f, 0.0f, 1.0f);
    c->setDriverInput(in);

    // Pressing on without getting anywhere: back off for a moment.
    stuckSeconds_ = (in.throttle > 0.3f && std::fabs(speed) < 0.5f) ? stuckSeconds_ + dt : 0.0f;
    if (stuckSeconds_ > kStuckSeconds) {
        stuckSeconds_ = 0;
        recoverSeconds_ = kRecoverSeconds;
    }
}

}  // namespace kits::vehicle
