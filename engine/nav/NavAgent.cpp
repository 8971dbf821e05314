/*
 * Keeps an agent's settings and destination on the component and mirrors them into the scene's
 * crowd once it has joined. Joining is tried on activation and again by setDestination; until it
 * succeeds, setters only store values and queries answer without a crowd. After that, calls go
 * through joined_ with id_, which stay valid until onDestroy gives them up.
 */
#include "engine/nav/NavAgent.h"

#include "engine/nav/NavGround.h"

#include <cmath>

#include "engine/core/Object.h"
#include "engine/core/Registry.h"
#include "engine/core/Scene.h"
#include "engine/nav/NavSceneService.h"

namespace engine {

namespace {

// NaN and infinity fail either way; 0 passes only when `positive` is false.
bool usable(float v, bool positive) { return std::isfinite(v) && (positive ? v > 0 : v >= 0); }

}  // namespace

NavAgent::~NavAgent() {
    // Normally gone already (onDestroy); this keeps the crowd from holding a dangling agent.
    if (joined_) joined_->leave(*this);
}

NavSceneService* NavAgent::service() const {
    Scene* s = scene();
    return s ? s->service<NavSceneService>() : nullptr;
}

Vec3 NavAgent::feet() const { return object().transform().position() - Vec3{0, baseOffset, 0}; }

bool NavAgent::ensureJoined() {
    if (joined_) return true;
    // Returning false changes nothing, so a later call can try again.
    if (!isActiveAndEnabled() || !scene() || !scene()->running()) return false;
    NavSceneService* s = service();
    if (!s) return false;
    joined_ = s;
    id_ = s->join(*this);
    // The crowd has not seen a destination set before joining, so it is handed over here.
    if (hasDestination_) s->crowd().setDestination(id_, {destination_.x, destination_.y, destination_.z});
    return true;
}

void NavAgent::onActivate() {
    if (joined_)
        joined_->crowd().setEnabled(id_, true);
    else
        ensureJoined();
}

void NavAgent::onDeactivate() {
    // Membership and id are kept; the crowd only flags the agent, and its next update takes it off
    // the mesh.
    if (joined_) joined_->crowd().setEnabled(id_, false);
}

void NavAgent::onDestroy() {
    if (joined_) joined_->leave(*this);
    // Clearing this keeps the destructor from leaving a second time.
    joined_ = nullptr;
    id_ = kNoNavAgent;
}

void NavAgent::pushParams() {
    // The crowd rejects the whole set if one value is bad, so each setter screens its value before
    // storing it.
    if (joined_) joined_->crowd().setParams(id_, params_);
}

void NavAgent::setSpeed(float v) {
    if (!usable(v, false)) return;
    params_.speed = v;
    pushParams();
}

void NavAgent::setStoppingDistance(float v) {
    if (!usable(v, false)) return;
    params_.stoppingDistance = v;
    pushParams();
}

void NavAgent::setRadius(float v) {
    if (!usable(v, true)) return;
    params_.radius = v;
    pushParams();
}

void NavAgent::setHeight(float v) {
    if (!usable(v, true)) return;
    params_.height = v;
    pushParams();
}

void NavAgent::setAcceleration(float v) {
    if (!usable(v, false)) return;
    params_.acceleration = v;
    pushParams();
}

bool NavAgent::setDestination(Vec3 target) {
    if (!isFinite(target)) return false;
    hasDestination_ = true;
    destination_ = target;
    // The target is already stored, so it is kept even when this returns false.
    if (!ensureJoined()) return false;
    return joined_->crowd().setDestination(id_, {target.x, target.y, target.z});
}

void NavAgent::resetPath() {
    // Cleared even when not joined, or a later join would resume the old destination.
    hasDestination_ = false;
    if (joined_) joined_->crowd().clearDestination(id_);
}

// Before joining, a stored destination counts as a path still to walk.
bool NavAgent::hasPath() const { return hasDestination_ && !(joined_ && joined_->crowd().arrived(id_)); }

bool NavAgent::arrived() const { return joined_ && joined_->crowd().arrived(id_); }

Vec3 NavAgent::velocity() const {
    if (!joined_) return {};
    const NavPoint v = joined_->crowd().velocity(id_);
    return {v.x, v.y, v.z};
}

bool NavAgent::isOnNavMesh() const { return joined_ && isActiveAndEnabled() && joined_->crowd().walking(id_); }

void NavAgent::warp(Vec3 position) {
    if (!isFinite(position)) return;
    object().transform().setPosition(position);
    if (!joined_) return;
    const Vec3 feet = position - Vec3{0, baseOffset, 0};
    joined_->crowd().teleport(id_, {feet.x, feet.y, feet.z});
    // Holds if the teleport finds no navmesh or the agent is disabled; the object then stays
    // exactly where it was asked to go.
    placed_ = feet;
    if (joined_->crowd().walking(id_)) {
        // The crowd may have snapped the agent, so the object follows it. With baseOffset 1, a
        // warp to y = 5 puts the feet at 4; if the mesh lies at 3.8, the object ends at 4.8.
        const NavPoint p = joined_->crowd().position(id_);
        placed_ = {p.x, p.y, p.z};
        object().transform().setPosition(placed_ + Vec3{0, baseOffset, 0});
    }
}

void registerNavTypes(Registry& r) {
    registerNavGround(r);
    installSceneNavBuild();
    r.add<NavAgent>("NavAgent")
        .property("speed", &NavAgent::speed, &NavAgent::setSpeed)
        .property("stoppingDistance", &NavAgent::stoppingDistance, &NavAgent::setStoppingDistance)
        .property("radius", &NavAgent::radius, &NavAgent::setRadius)
        .property("height", &NavAgent::height, &NavAgent::setHeight)
        .property("acceleration", &NavAgent::acceleration, &NavAgent::setAcceleration)
        .field("baseOffset", &NavAgent::baseOffset)
        .field("updateRotation", &NavAgent::updateRotation)
        .property("destination", &NavAgent::destination, &NavAgent::assignDestination)
        .op("resetPath", &NavAgent::resetPath)
        .validate([](const Json& j, FieldCheck& c) {
            // Sizes must be positive; speeds and distances may be 0 but not negative.
            const std::string at = c.pointer;
            // Reports values the setters would silently ignore: a radius of 0 fails, a speed of 0
            // passes. Missing and non-numeric entries are skipped here.
            for (auto [name, positive] :
                 {std::pair{"radius", true}, std::pair{"height", true}, std::pair{"speed", false},
                  std::pair{"stoppingDistance", false}, std::pair{"acceleration", false}}) {
                auto it = j.find(name);
                if (it == j.end() || !it->is_number() || usable(it->get<float>(), positive)) continue;
                c.pointer = at + "/" + name;
                c.fail(positive ? "must be above 0" : "must not be negative");
            }
            // The pointer was moved to name the failing field, so it is put back for whatever uses
            // the check next.
            c.pointer = at;
        });
}

}  // namespace engine
