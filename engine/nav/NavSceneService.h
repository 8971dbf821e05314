// A scene's navigation: its navmesh and the crowd its NavAgents walk in, as a scene service.
// buildSceneNavMesh adds it while the scene is built; NavAgents join it when they become
// active. Each frame, after the behaviours' update, it moves every agent that someone
// else has moved (a teleport), steps the crowd and writes the agents' positions back to
// their objects.
#pragma once

#include <map>
#include <memory>

#include "engine/core/Service.h"
#include "engine/nav/NavCrowd.h"

namespace engine {

class NavAgent;
class NavMesh;

class NavSceneService : public Service {
public:
    explicit NavSceneService(std::shared_ptr<const NavMesh> mesh);
    ~NavSceneService() override;

    const NavMesh& mesh() const { return crowd_.mesh(); }
    NavCrowd& crowd() { return crowd_; }
    const NavCrowd& crowd() const { return crowd_; }

    void update(float dt) override;

private:
    friend class NavAgent;
    NavAgentId join(NavAgent& agent);
    void leave(NavAgent& agent);

    NavCrowd crowd_;
    // Joined agents by crowd id, so they are moved in the order they joined.
    std::map<NavAgentId, NavAgent*> agents_;
};

}  // namespace engine
