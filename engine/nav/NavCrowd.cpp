#include "engine/nav/NavCrowd.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include <recastnavigation/DetourCommon.h>
#include <recastnavigation/DetourCrowd.h>

#include "engine/nav/NavMesh.h"

namespace engine {

namespace {

// Longest hop handed to the crowd, metres: its own planner then always finishes at once.
constexpr float kMaxHop = 16.0f;
// Seconds between replans of an agent whose hop the crowd could not follow.
constexpr float kReplanInterval = 1.0f;
// Slower than this (m/s) an agent with nowhere to go is at rest and may be parked.
constexpr float kRestSpeed = 1e-3f;
// A walker on its way this close (metres) to a parked agent wakes it to be pushed; agents
// overlapping by more than kOverlapSlack are pushing each other and stay awake.
constexpr float kPressSlack = 0.1f;
constexpr float kOverlapSlack = 0.01f;
// An agent this close to its destination (metres) has arrived, whatever its stopping
// distance: the crowd eases in and would take ever longer to close the last centimetres.
constexpr float kArrivalTolerance = 0.05f;
// Each agent looks for a shortcut along its corridor (a raycast over the mesh) on one update
// in this many, in turn: the routes handed over are straight already, and a shortcut found a
// few frames late costs a few centimetres of walking.
constexpr unsigned kShortcutEvery = 4;

float distanceXZ(const NavPoint& a, const float* b) { return std::hypot(a.x - b[0], a.z - b[2]); }

bool finite(const NavPoint& p) { return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z); }

// Where an agent may be snapped to the mesh from: a few radii around, a body height up/down.
NavPoint snapExtents(const NavAgentParams& p) {
    const float side = std::max(2.0f, p.radius * 4);
    return {side, std::max(4.0f, p.height * 2), side};
}

// Splits long straight legs so no hop exceeds kMaxHop.
std::vector<NavPoint> splitLegs(const std::vector<NavPoint>& points) {
    std::vector<NavPoint> out;
    for (size_t i = 0; i < points.size(); ++i) {
        if (i > 0) {
            const NavPoint& a = points[i - 1];
            const NavPoint& b = points[i];
            const int pieces = static_cast<int>(std::ceil(std::hypot(b.x - a.x, b.z - a.z) / kMaxHop));
            for (int k = 1; k < pieces; ++k) {
                const float t = float(k) / pieces;
                out.push_back({a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t});
            }
        }
        out.push_back(points[i]);
    }
    return out;
}

}  // namespace

NavCrowd::NavCrowd(std::shared_ptr<const NavMesh> mesh, int capacity, float maxAgentRadius)
    : mesh_(std::move(mesh)),
      capacity_(std::clamp(capacity, 1, kMaxCrowdAgents)),
      maxAgentRadius_(std::max(0.1f, maxAgentRadius)) {
    assert(mesh_ && "NavCrowd needs a navmesh");
    crowd_ = makeCrowd(capacity_);
    assert(crowd_ && "DetourCrowd could not be initialised");
    parked_.assign(static_cast<size_t>(capacity_), 0);
}

dtCrowd* NavCrowd::makeCrowd(int capacity) const {
    dtCrowd* crowd = dtAllocCrowd();
    if (!crowd || !crowd->init(capacity, maxAgentRadius_, mesh_->detourMesh())) {
        dtFreeCrowd(crowd);
        return nullptr;
    }
    // One avoidance setting for everyone: a medium-quality adaptive sampling.
    dtObstacleAvoidanceParams avoid = *crowd->getObstacleAvoidanceParams(0);
    avoid.velBias = 0.5f;
    avoid.adaptiveDivs = 5;
    avoid.adaptiveRings = 2;
    avoid.adaptiveDepth = 1;
    crowd->setObstacleAvoidanceParams(0, &avoid);
    return crowd;
}

bool NavCrowd::grow() {
    if (capacity_ >= kMaxCrowdAgents) return false;
    const int capacity = std::min(capacity_ * 2, kMaxCrowdAgents);
    dtCrowd* bigger = makeCrowd(capacity);
    if (!bigger) return false;
    dtCrowd* old = crowd_;
    crowd_ = bigger;
    capacity_ = capacity;
    // Everyone walks again in the new crowd; those at rest are parked at the next update.
    parked_.assign(static_cast<size_t>(capacity_), 0);
    // In id order, so the new slots are the same on every run.
    for (auto& [id, agent] : agents_) {
        if (agent.slot < 0) continue;
        const dtCrowdAgent* was = old->getAgent(agent.slot);
        agent.position = {was->npos[0], was->npos[1], was->npos[2]};
        const bool onItsWay = agent.hasGoal && !agent.arrived && !agent.route.empty();
        agent.steering = onItsWay;
        const dtCrowdAgentParams p = crowdParams(agent);
        agent.slot = crowd_->addAgent(was->npos, &p);
        if (agent.slot < 0) continue;  // cannot happen: the new crowd has more room
        dtCrowdAgent* now = crowd_->getEditableAgent(agent.slot);
        dtVcopy(now->vel, was->vel);
        dtVcopy(now->dvel, was->dvel);
        dtVcopy(now->nvel, was->nvel);
        if (onItsWay) requestHop(agent);
    }
    dtFreeCrowd(old);
    return true;
}

NavCrowd::~NavCrowd() { dtFreeCrowd(crowd_); }

NavCrowd::Agent* NavCrowd::find(NavAgentId id) {
    auto it = agents_.find(id);
    return it == agents_.end() ? nullptr : &it->second;
}

const NavCrowd::Agent* NavCrowd::find(NavAgentId id) const {
    auto it = agents_.find(id);
    return it == agents_.end() ? nullptr : &it->second;
}

NavAgentId NavCrowd::addAgent(const NavPoint& position, const NavAgentParams& params) {
    const NavAgentId id = nextId_++;
    Agent& agent = agents_[id];
    agent.params = params;
    agent.position = position;
    agent.offMesh = !finite(position);
    join(agent);
    return id;
}

void NavCrowd::removeAgent(NavAgentId id) {
    if (Agent* agent = find(id)) {
        leave(*agent);
        agents_.erase(id);
    }
}

bool NavCrowd::contains(NavAgentId id) const { return find(id) != nullptr; }

void NavCrowd::join(Agent& agent) {
    if (!crowd_ || agent.slot >= 0 || agent.offMesh || !agent.enabled) return;
    const std::optional<NavPoint> snapped = mesh_->findNearest(agent.position, snapExtents(agent.params));
    if (!snapped) {
        agent.offMesh = true;
        return;
    }
    agent.steering = false;  // no target in the crowd yet
    const dtCrowdAgentParams p = crowdParams(agent);
    const float pos[3] = {snapped->x, snapped->y, snapped->z};
    agent.slot = crowd_->addAgent(pos, &p);
    if (agent.slot < 0 && grow()) agent.slot = crowd_->addAgent(pos, &p);
    if (agent.slot < 0) return;  // no room even so: retried at the next update
    parked_[static_cast<size_t>(agent.slot)] = 0;
    agent.position = *snapped;
    if (agent.hasGoal && !agent.arrived) agent.needsPlan = true;
}

void NavCrowd::leave(Agent& agent) {
    if (!crowd_ || agent.slot < 0) return;
    const float* npos = crowd_->getAgent(agent.slot)->npos;
    agent.position = {npos[0], npos[1], npos[2]};
    crowd_->removeAgent(agent.slot);
    parked_[static_cast<size_t>(agent.slot)] = 0;
    agent.slot = -1;
}

dtCrowdAgentParams NavCrowd::crowdParams(const Agent& agent) const {
    const NavAgentParams& a = agent.params;
    dtCrowdAgentParams p{};
    p.radius = std::min(a.radius, maxAgentRadius_);
    p.height = a.height;
    p.maxAcceleration = a.acceleration;
    p.maxSpeed = a.speed;
    p.collisionQueryRange = p.radius * 12;
    p.pathOptimizationRange = p.radius * 30;
    p.separationWeight = 2.0f;
    // DT_CROWD_OPTIMIZE_VIS is given in turn by update().
    p.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_TOPO | DT_CROWD_SEPARATION;
    if (agent.steering) p.updateFlags |= DT_CROWD_OBSTACLE_AVOIDANCE;
    p.obstacleAvoidanceType = 0;
    p.queryFilterType = 0;
    return p;
}

void NavCrowd::pushParams(const Agent& agent) {
    if (!crowd_ || agent.slot < 0) return;
    const dtCrowdAgentParams p = crowdParams(agent);
    crowd_->updateAgentParameters(agent.slot, &p);
}

void NavCrowd::setSteering(Agent& agent, bool steering) {
    if (agent.steering == steering) return;
    agent.steering = steering;
    pushParams(agent);
}

void NavCrowd::stopSteering(Agent& agent) {
    crowd_->resetMoveTarget(agent.slot);
    setSteering(agent, false);
}

void NavCrowd::setSpeed(NavAgentId id, float metresPerSecond) {
    Agent* agent = find(id);
    if (!agent || !std::isfinite(metresPerSecond) || metresPerSecond < 0) return;
    agent->params.speed = metresPerSecond;
    pushParams(*agent);
}

void NavCrowd::setStoppingDistance(NavAgentId id, float metres) {
    Agent* agent = find(id);
    if (!agent || !std::isfinite(metres) || metres < 0) return;
    agent->params.stoppingDistance = metres;
}

void NavCrowd::setParams(NavAgentId id, const NavAgentParams& params) {
    Agent* agent = find(id);
    if (!agent) return;
    auto valid = [](float v, bool positive) { return std::isfinite(v) && (positive ? v > 0 : v >= 0); };
    if (!valid(params.radius, true) || !valid(params.height, true) || !valid(params.speed, false) ||
        !valid(params.acceleration, false) || !valid(params.stoppingDistance, false))
        return;
    agent->params = params;
    pushParams(*agent);
}

NavAgentParams NavCrowd::params(NavAgentId id) const {
    const Agent* agent = find(id);
    return agent ? agent->params : NavAgentParams{};
}

bool NavCrowd::setDestination(NavAgentId id, const NavPoint& goal) {
    Agent* agent = find(id);
    if (!agent || !finite(goal)) return false;
    agent->hasGoal = true;
    agent->goal = goal;
    agent->arrived = false;
    agent->route.clear();
    if (agent->slot < 0) {
        agent->needsPlan = true;
        return mesh_->findNearest(goal, snapExtents(agent->params)).has_value();
    }
    plan(*agent);
    return !agent->route.empty();
}

void NavCrowd::clearDestination(NavAgentId id) {
    Agent* agent = find(id);
    if (!agent) return;
    agent->hasGoal = false;
    agent->arrived = false;
    agent->needsPlan = false;
    agent->route.clear();
    if (crowd_ && agent->slot >= 0) stopSteering(*agent);
}

bool NavCrowd::hasDestination(NavAgentId id) const {
    const Agent* agent = find(id);
    return agent && agent->hasGoal;
}

bool NavCrowd::arrived(NavAgentId id) const {
    const Agent* agent = find(id);
    return agent && agent->hasGoal && agent->arrived;
}

void NavCrowd::plan(Agent& agent) {
    agent.needsPlan = false;
    agent.replanCooldown = kReplanInterval;
    const float* npos = crowd_->getAgent(agent.slot)->npos;
    agent.position = {npos[0], npos[1], npos[2]};
    const NavPoint extents = snapExtents(agent.params);
    NavPath path = mesh_->findPath(agent.position, agent.goal, extents);
    agent.route = splitLegs(path.points);
    agent.hop = agent.route.size() > 1 ? 1 : 0;
    if (agent.route.empty()) {
        stopSteering(agent);
        return;
    }
    requestHop(agent);
}

void NavCrowd::requestHop(Agent& agent) {
    const NavPoint& target = agent.route[agent.hop];
    const float pos[3] = {target.x, target.y, target.z};
    const float extents[3] = {0.5f, agent.params.height, 0.5f};
    dtPolyRef ref = 0;
    float snapped[3];
    crowd_->getNavMeshQuery()->findNearestPoly(pos, extents, crowd_->getFilter(0), &ref, snapped);
    if (ref) {
        wake(agent.slot);
        crowd_->requestMoveTarget(agent.slot, ref, snapped);
        setSteering(agent, true);
    } else {
        stopSteering(agent);
    }
}

void NavCrowd::steer(Agent& agent, float dt) {
    agent.replanCooldown -= dt;
    if (agent.needsPlan) plan(agent);
    if (!agent.hasGoal || agent.arrived || agent.route.empty()) return;
    const dtCrowdAgent* ag = crowd_->getAgent(agent.slot);
    const NavPoint& last = agent.route.back();
    if (distanceXZ(last, ag->npos) <= std::max(agent.params.stoppingDistance, kArrivalTolerance) &&
        std::fabs(last.y - ag->npos[1]) <= agent.params.height) {
        agent.arrived = true;
        stopSteering(agent);
        return;
    }
    // Move on to the next corner before the crowd starts braking for this one.
    const float handover = std::max(agent.params.radius * 3, 1.0f);
    bool advanced = false;
    while (agent.hop + 1 < agent.route.size() && distanceXZ(agent.route[agent.hop], ag->npos) < handover) {
        ++agent.hop;
        advanced = true;
    }
    if (advanced) {
        requestHop(agent);
    } else if (ag->targetState == DT_CROWDAGENT_TARGET_FAILED || ag->targetState == DT_CROWDAGENT_TARGET_NONE) {
        // Pushed off the route or the hop was rejected: plan again from here, now and then.
        if (agent.replanCooldown <= 0) plan(agent);
    }
}

void NavCrowd::setEnabled(NavAgentId id, bool enabled) {
    if (Agent* agent = find(id)) agent->enabled = enabled;
}

bool NavCrowd::enabled(NavAgentId id) const {
    const Agent* agent = find(id);
    return agent && agent->enabled;
}

void NavCrowd::teleport(NavAgentId id, const NavPoint& position) {
    Agent* agent = find(id);
    if (!agent || !finite(position)) return;
    leave(*agent);
    agent->position = position;
    agent->offMesh = false;
    if (agent->hasGoal) {
        agent->arrived = false;
        agent->needsPlan = true;
        agent->route.clear();
    }
    join(*agent);
}

NavPoint NavCrowd::position(NavAgentId id) const {
    const Agent* agent = find(id);
    if (!agent) return {};
    if (crowd_ && agent->slot >= 0) {
        const float* p = crowd_->getAgent(agent->slot)->npos;
        return {p[0], p[1], p[2]};
    }
    return agent->position;
}

NavPoint NavCrowd::velocity(NavAgentId id) const {
    const Agent* agent = find(id);
    if (!agent || !agent->enabled || !crowd_ || agent->slot < 0) return {};
    const float* v = crowd_->getAgent(agent->slot)->vel;
    return {v[0], v[1], v[2]};
}

bool NavCrowd::walking(NavAgentId id) const {
    const Agent* agent = find(id);
    return agent && agent->enabled && agent->slot >= 0;
}

NavCrowd::Walk NavCrowd::walk(NavAgentId id) const {
    const Agent* agent = find(id);
    if (!agent || !agent->enabled || !crowd_ || agent->slot < 0) return {};
    const dtCrowdAgent* ag = crowd_->getAgent(agent->slot);
    return {true, {ag->npos[0], ag->npos[1], ag->npos[2]}, {ag->vel[0], ag->vel[1], ag->vel[2]}};
}

void NavCrowd::wake(int slot) {
    if (parked_[static_cast<size_t>(slot)] == 0) return;
    parked_[static_cast<size_t>(slot)] = 0;
    crowd_->getEditableAgent(slot)->state = DT_CROWDAGENT_STATE_WALKING;
}

void NavCrowd::settleParking() {
    constexpr char kWalking = 0, kParked = 1, kWokenNow = 2;
    // Within `slack` metres of touching (negative: overlapping by more than that).
    auto near = [](const dtCrowdAgent& a, const dtCrowdAgent& b, float slack) {
        const float reach = a.params.radius + b.params.radius + slack;
        return dtVdist2DSqr(a.npos, b.npos) < reach * reach;
    };
    // Walking agents wake the parked ones they press on (the crowd has already kept them
    // apart by then: a walker on its way wakes those it comes within a hand of); those stay
    // awake this frame.
    std::vector<int> woken;
    for (auto& [id, agent] : agents_) {
        if (agent.slot < 0 || parked_[static_cast<size_t>(agent.slot)] != kWalking) continue;
        const dtCrowdAgent* ag = crowd_->getAgent(agent.slot);
        const float slack = agent.steering ? kPressSlack : -kOverlapSlack;
        for (int j = 0; j < ag->nneis; ++j) {
            const int other = ag->neis[j].idx;
            if (parked_[static_cast<size_t>(other)] != kParked || !near(*ag, *crowd_->getAgent(other), slack)) continue;
            wake(other);
            parked_[static_cast<size_t>(other)] = kWokenNow;
            woken.push_back(other);
        }
    }
    // Then those at rest with nowhere to go and no one against them are parked.
    for (auto& [id, agent] : agents_) {
        if (agent.slot < 0 || agent.steering || parked_[static_cast<size_t>(agent.slot)] != kWalking) continue;
        dtCrowdAgent* ag = crowd_->getEditableAgent(agent.slot);
        if (ag->state != DT_CROWDAGENT_STATE_WALKING || dtVlenSqr(ag->vel) > kRestSpeed * kRestSpeed) continue;
        bool touching = false;
        for (int j = 0; j < ag->nneis && !touching; ++j)
            touching = near(*ag, *crowd_->getAgent(ag->neis[j].idx), -kOverlapSlack);
        if (touching) continue;
        // The crowd moves, steers and plans only walking agents; the others still meet it.
        ag->state = DT_CROWDAGENT_STATE_INVALID;
        dtVset(ag->vel, 0, 0, 0);
        dtVset(ag->dvel, 0, 0, 0);
        dtVset(ag->nvel, 0, 0, 0);
        parked_[static_cast<size_t>(agent.slot)] = kParked;
    }
    for (int slot : woken) parked_[static_cast<size_t>(slot)] = kWalking;
}

void NavCrowd::update(float dt) {
    if (!crowd_) return;
    for (auto& [id, agent] : agents_) {
        if (!agent.enabled)
            leave(agent);
        else
            join(agent);
    }
    if (!std::isfinite(dt) || dt <= 0) return;
    ++updates_;
    for (auto& [id, agent] : agents_) {
        if (agent.slot < 0) continue;
        steer(agent, dt);
        unsigned char& flags = crowd_->getEditableAgent(agent.slot)->params.updateFlags;
        if ((updates_ + static_cast<unsigned>(agent.slot)) % kShortcutEvery == 0)
            flags |= DT_CROWD_OPTIMIZE_VIS;
        else
            flags &= static_cast<unsigned char>(~DT_CROWD_OPTIMIZE_VIS);
    }
    crowd_->update(dt, nullptr);
    settleParking();
}

}  // namespace engine
