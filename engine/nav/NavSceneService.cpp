#include "engine/nav/NavSceneService.h"

#include <cmath>

#include "engine/core/Object.h"
#include "engine/nav/NavAgent.h"
#include "engine/nav/NavMesh.h"

namespace engine {

namespace {

// Farther than this (metres) from where the service put it, an object was moved by
// someone else and its agent follows.
constexpr float kTeleportThreshold = 0.01f;
// Below this speed (m/s) an agent keeps its heading.
constexpr float kTurnSpeed = 0.1f;

Vec3 toVec3(const NavPoint& p) { return {p.x, p.y, p.z}; }

}  // namespace

NavSceneService::NavSceneService(std::shared_ptr<const NavMesh> mesh) : crowd_(std::move(mesh)) {}

NavSceneService::~NavSceneService() {
    for (auto& [id, agent] : agents_) agent->joined_ = nullptr;
}

NavAgentId NavSceneService::join(NavAgent& agent) {
    const Vec3 feet = agent.feet();
    const NavAgentId id = crowd_.addAgent({feet.x, feet.y, feet.z}, agent.params_);
    agents_[id] = &agent;
    agent.placed_ = feet;
    return id;
}

void NavSceneService::leave(NavAgent& agent) {
    crowd_.removeAgent(agent.id_);
    agents_.erase(agent.id_);
}

void NavSceneService::update(float dt) {
    for (auto& [id, agent] : agents_) {
        if (!agent->isActiveAndEnabled()) continue;
        const Vec3 feet = agent->feet();
        if (distance(feet, agent->placed_) > kTeleportThreshold) {
            crowd_.teleport(id, {feet.x, feet.y, feet.z});
            agent->placed_ = feet;
        }
    }
    crowd_.update(dt);
    for (auto& [id, agent] : agents_) {
        if (!agent->isActiveAndEnabled()) continue;
        const NavCrowd::Walk walk = crowd_.walk(id);
        if (!walk.walking) continue;
        const Vec3 feet = toVec3(walk.position);
        Transform& t = agent->object().transform();
        // Standing where it was put: the object is there already (and stays unchanged).
        if (feet != agent->placed_) {
            t.setPosition(feet + Vec3{0, agent->baseOffset, 0});
            agent->placed_ = feet;
        }
        const NavPoint& v = walk.velocity;
        if (agent->updateRotation && std::hypot(v.x, v.z) > kTurnSpeed)
            t.setRotation(Quat::fromEuler({0, std::atan2(v.x, v.z) * kRadToDeg, 0}));
    }
}

}  // namespace engine
