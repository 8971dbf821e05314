// Work done on every loaded scene right after its objects are built and before it runs
// (the navigation module builds the navmesh from the static colliders here). Steps run in
// the order added, on the thread that builds the scene: a loader thread for asynchronous
// loads. A step sees a scene that is not running: it may read components and add scene
// services, but no hook has fired yet.
#pragma once

#include <functional>

namespace engine {

class Scene;

class SceneBuildSteps {
public:
    using Step = std::function<void(Scene&)>;
    // Returns an id for remove().
    static int add(Step step);
    static void remove(int id);
    static void run(Scene& scene);
};

}  // namespace engine
