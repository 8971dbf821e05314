// NavAgent: a component that walks its object over the scene's navmesh to a destination,
// steering around other agents.
//
// Hooks: when it becomes active (its scene starts, its object is shown, it is enabled) it
// joins the scene's crowd at its object's position, snapped to the navmesh, and resumes
// its destination; when it stops being active it leaves the crowd and stands still.
// Each frame, after the behaviours' update, the scene's NavSceneService moves the object:
// its world position to the agent's (plus `baseOffset`) and, while walking, its heading to
// the direction of travel. Moving the object yourself teleports the agent there.
// Without a navmesh in the scene (or off it) the agent stands still and does nothing.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/nav/NavCrowd.h"

namespace engine {

class NavSceneService;
class Registry;

class NavAgent : public Component {
public:
    ~NavAgent() override;

    // Settings; units metres and seconds. Bad values (negative, non-finite) are ignored.
    float speed() const { return params_.speed; }  // top speed, m/s
    void setSpeed(float metresPerSecond);
    float stoppingDistance() const { return params_.stoppingDistance; }
    void setStoppingDistance(float metres);
    float radius() const { return params_.radius; }
    void setRadius(float metres);
    float height() const { return params_.height; }
    void setHeight(float metres);
    float acceleration() const { return params_.acceleration; }  // m/s^2
    void setAcceleration(float metresPerSecondSquared);
    // Height of the object's origin above the navmesh surface (e.g. half a capsule).
    float baseOffset = 0;
    // Turn the object (about +Y) to face where it walks.
    bool updateRotation = true;

    // Walks to the navmesh point nearest `target`. False when no route can be planned now
    // (target or agent off the navmesh, no navmesh); the agent then stands still. Set
    // before the agent is active, it is kept and followed once the agent joins.
    bool setDestination(Vec3 target);
    // The registry's setter of "destination".
    void assignDestination(Vec3 target) { setDestination(target); }
    Vec3 destination() const { return destination_; }
    // Stops and forgets the destination.
    void resetPath();
    // A destination is set and not reached yet.
    bool hasPath() const;
    // The agent has come within its stopping distance of its destination.
    bool arrived() const;
    // m/s; zero while standing or not in the crowd.
    Vec3 velocity() const;
    // True while the agent is active and walking the navmesh.
    bool isOnNavMesh() const;
    // Moves object and agent to `position` at once, keeping the destination.
    void warp(Vec3 position);

    NavAgentId agentId() const { return id_; }

protected:
    void onActivate() override;
    void onDeactivate() override;
    void onDestroy() override;

private:
    friend class NavSceneService;
    NavSceneService* service() const;
    // Joins the scene's crowd once a service exists; true when joined.
    bool ensureJoined();
    Vec3 feet() const;
    void pushParams();

    NavAgentParams params_{
        .radius = 0.5f, .height = 2.0f, .speed = 3.5f, .acceleration = 8.0f, .stoppingDistance = 0.0f};
    bool hasDestination_ = false;
    Vec3 destination_;
    NavAgentId id_ = kNoNavAgent;
    NavSceneService* joined_ = nullptr;
    // Where the service last put the agent's feet, to tell its own moves from teleports.
    Vec3 placed_;
};

void registerNavTypes(Registry& registry);

}  // namespace engine
