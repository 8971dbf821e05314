// Agents that walk a navmesh together, steering around each other (DetourCrowd).
//
// Long routes are planned here with the navmesh's own path query and handed to the crowd
// one corner at a time, since the crowd's own path planning has a small shared budget.
// Agent ids stay valid while an agent leaves and rejoins the crowd (disabled, teleported).
// An agent standing at rest with nowhere to go is parked: the crowd skips its own work for
// it, the others still steer round it, and one that walks into it wakes it to be shoved.
// All calls on the thread that owns the crowd.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "engine/nav/NavGeometry.h"

class dtCrowd;
struct dtCrowdAgentParams;

namespace engine {

class NavMesh;

using NavAgentId = uint32_t;
// Never handed out by addAgent.
constexpr NavAgentId kNoNavAgent = 0;
// The most agents one crowd walks at once.
constexpr int kMaxCrowdAgents = 4096;

// Per-agent movement settings. Units: metres, seconds.
struct NavAgentParams {
    float radius = 0.4f;
    float height = 1.8f;
    // Top speed, m/s.
    float speed = 3.5f;
    // m/s^2.
    float acceleration = 8.0f;
    // The agent stops once it is this close to its destination (on the ground plane).
    float stoppingDistance = 0.1f;
};

class NavCrowd {
public:
    // Room for `capacity` agents to begin with; a full crowd doubles its room (up to
    // kMaxCrowdAgents, beyond which agents stand still until a place frees up), carrying
    // every agent over where it is, at its speed, on its way. `maxAgentRadius` bounds the
    // radius used for neighbour searches.
    explicit NavCrowd(std::shared_ptr<const NavMesh> mesh, int capacity = 256, float maxAgentRadius = 1.0f);
    ~NavCrowd();
    NavCrowd(const NavCrowd&) = delete;
    NavCrowd& operator=(const NavCrowd&) = delete;

    // Adds an enabled agent at the navmesh point nearest to `position`. An agent with no
    // navmesh nearby still gets an id but stands still until it is teleported onto the mesh.
    NavAgentId addAgent(const NavPoint& position, const NavAgentParams& params = {});
    void removeAgent(NavAgentId id);
    bool contains(NavAgentId id) const;

    // Negative or non-finite values are ignored.
    void setSpeed(NavAgentId id, float metresPerSecond);
    void setStoppingDistance(NavAgentId id, float metres);
    void setParams(NavAgentId id, const NavAgentParams& params);
    NavAgentParams params(NavAgentId id) const;

    // Plans a route to `goal` and starts walking it. A disabled agent keeps the goal and
    // plans when it is enabled again. Returns false when no route can be planned now (the
    // goal or the agent is off the mesh); the agent then stands still.
    bool setDestination(NavAgentId id, const NavPoint& goal);
    // Stops and forgets the destination.
    void clearDestination(NavAgentId id);
    bool hasDestination(NavAgentId id) const;
    // True once an agent with a destination has come within its stopping distance.
    bool arrived(NavAgentId id) const;

    // A disabled agent leaves the crowd at the next update and stands still where it is;
    // enabling it again rejoins the crowd from that spot and resumes its destination.
    // Toggling within one frame costs nothing: only the state at update counts.
    void setEnabled(NavAgentId id, bool enabled);
    bool enabled(NavAgentId id) const;
    // Moves the agent to the navmesh point nearest `position` at once, keeping its
    // destination (replanned from there).
    void teleport(NavAgentId id, const NavPoint& position);

    // World position (on the navmesh) and velocity in m/s; zero for an unknown id.
    NavPoint position(NavAgentId id) const;
    NavPoint velocity(NavAgentId id) const;
    // True while the agent is in the crowd (enabled, on the mesh, and a place was free).
    bool walking(NavAgentId id) const;
    // The three above in one look-up: position and velocity are set only while walking.
    struct Walk {
        bool walking = false;
        NavPoint position;
        NavPoint velocity;
    };
    Walk walk(NavAgentId id) const;

    // Applies enable changes, feeds the next corners of each route and advances the crowd
    // by `dt` seconds. A non-positive or non-finite `dt` only applies the changes.
    void update(float dt);

    int agentCount() const { return static_cast<int>(agents_.size()); }
    // Agents the crowd has room for now.
    int capacity() const { return capacity_; }
    const NavMesh& mesh() const { return *mesh_; }

private:
    struct Agent {
        NavAgentParams params;
        bool enabled = true;
        // Index in the crowd, -1 while out of it.
        int slot = -1;
        // Set when the agent could not be placed at `position`; cleared by a teleport.
        bool offMesh = false;
        NavPoint position;
        bool hasGoal = false;
        NavPoint goal;
        // Waypoints of the planned route; `hop` is the one the crowd is walking towards.
        std::vector<NavPoint> route;
        size_t hop = 0;
        bool needsPlan = false;
        bool arrived = false;
        // Seconds until a failed hop may be replanned.
        float replanCooldown = 0;
        // The crowd has a target for it: it steers round others. Standing agents skip
        // the avoidance sampling (others still steer round them).
        bool steering = false;
    };

    Agent* find(NavAgentId id);
    const Agent* find(NavAgentId id) const;
    void join(Agent& agent);
    void leave(Agent& agent);
    void plan(Agent& agent);
    void requestHop(Agent& agent);
    void steer(Agent& agent, float dt);
    dtCrowdAgentParams crowdParams(const Agent& agent) const;
    void pushParams(const Agent& agent);
    // Takes the agent's target away in the crowd.
    void stopSteering(Agent& agent);
    void setSteering(Agent& agent, bool steering);
    // A fresh Detour crowd with room for `capacity` agents, or null.
    dtCrowd* makeCrowd(int capacity) const;
    // Doubles the room, moving the agents over; false when it cannot grow.
    bool grow();
    // Parks the agents that came to rest with no target and touch no one, and wakes those
    // a walking agent has walked into.
    void settleParking();
    void wake(int slot);

    std::shared_ptr<const NavMesh> mesh_;
    dtCrowd* crowd_ = nullptr;
    int capacity_ = 0;
    float maxAgentRadius_ = 0;
    NavAgentId nextId_ = 1;
    // Ordered by id, so updates run in the same order on every run.
    std::map<NavAgentId, Agent> agents_;
    // Updates with a positive step so far, to take turns at the corridor shortcuts.
    unsigned updates_ = 0;
    // By crowd slot: whether the agent there is parked.
    std::vector<char> parked_;
};

}  // namespace engine
